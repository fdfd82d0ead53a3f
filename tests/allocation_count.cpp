// The test program's replacement of the global allocation functions: plain malloc and free, and
// a count while a test asks for one.
#include "tests/Allocation_Count.h"

#include <cstdlib>
#include <new>

namespace plinvar::testing {
std::atomic<bool> Allocation_Count::on{false};
std::atomic<long> Allocation_Count::count{0};
}  // namespace plinvar::testing

using plinvar::testing::Allocation_Count;

void* operator new(std::size_t size) {
  if (Allocation_Count::on.load(std::memory_order_relaxed)) ++Allocation_Count::count;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
