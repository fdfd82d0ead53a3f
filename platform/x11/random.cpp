// The clock behind the generator: CLOCK_MONOTONIC in nanoseconds.
#include <ctime>

#include "platform/x11/X11_Random.h"

namespace plinvar::x11 {
namespace {
std::uint64_t Nanoseconds_Now() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec);
}
}  // namespace

X11_Random::X11_Random() : generator_(Nanoseconds_Now()) {}

void X11_Random::Reseed_From_Clock() { generator_.Mix(Nanoseconds_Now()); }

}  // namespace plinvar::x11
