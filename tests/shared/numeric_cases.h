// The nearest-integer rule as a table both builds run: natively on the host's C library and
// under Wine on the mingw-w64 runtime, whose rounding calls are not the host's.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "base/Numeric.h"

namespace plinvar::test {

struct Nearest_Case {
  double value;
  std::int32_t nearest;
};

// Halves go to the even neighbour; the ends of the 32-bit range saturate.
inline constexpr Nearest_Case Nearest_Cases[] = {
    {0.5, 0},
    {1.5, 2},
    {2.5, 2},
    {-0.5, 0},
    {-1.5, -2},
    {37.5, 38},
    {0.49, 0},
    {0.51, 1},
    {-25.6, -26},
    {819.2, 819},
    {64.0, 64},
    {2047.5, 2048},
    {2147483646.5, 2147483646},
    {2147483646.6, INT32_MAX},
    {2147483647.0, INT32_MAX},
    {2147483647.5, INT32_MAX},
    {-2147483647.5, INT32_MIN},
    {-2147483648.0, INT32_MIN},
    {-2147483648.5, INT32_MIN},
    {1e12, INT32_MAX},
    {-1e12, INT32_MIN},
};

inline void Expect_Nearest_Cases() {
  for (const auto& c : Nearest_Cases) EXPECT_EQ(Int32_Nearest(c.value), c.nearest) << c.value;
}

}  // namespace plinvar::test
