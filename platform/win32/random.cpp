// The clock behind the generator: QueryPerformanceCounter, fine enough that two reseeds in a
// row read different values. The draws themselves are the portable generator's.
#include <windows.h>

#include "platform/win32/Win32_Random.h"

namespace plinvar::win32 {
namespace {
std::uint64_t Counter_Now() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<std::uint64_t>(now.QuadPart);
}
}  // namespace

Win32_Random::Win32_Random() : generator_(Counter_Now()) {}

void Win32_Random::Reseed_From_Clock() { generator_.Mix(Counter_Now()); }

}  // namespace plinvar::win32
