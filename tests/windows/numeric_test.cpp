// The shared nearest-integer table on the mingw-w64 runtime the module is built with.
#include <gtest/gtest.h>

#include "shared/numeric_cases.h"

namespace plinvar::test {
namespace {

TEST(Numeric, NearestIntegerTakesHalvesToTheEvenNeighbourOnTheModulesRuntime) {
  Expect_Nearest_Cases();
}

}  // namespace
}  // namespace plinvar::test
