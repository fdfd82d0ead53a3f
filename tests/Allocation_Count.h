// A count of the test program's allocations, for tests that pin a path down as free of them.
#pragma once
#include <atomic>

namespace plinvar::testing {

// Every operator new of the program goes through one counter; it counts only while `on`.
struct Allocation_Count {
  static std::atomic<bool> on;
  static std::atomic<long> count;
};

}  // namespace plinvar::testing
