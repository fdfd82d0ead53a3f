/*
 * Checks the numeric helpers at the values where a plausible rewrite would differ: ties, the ends
 * of the 16-bit range, NaN, overflow and malformed text. A value out of 16-bit range is handled in
 * three ways, by throwing, by an empty result or by clamping, and each has its own expectations.
 * Text is read either strictly as a whole or leniently from its start. The tests share no state
 * and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/Numeric.h"
#include "shared/numeric_cases.h"

namespace plinvar {
namespace {

TEST(Numeric, NearestIntegerTakesHalvesToTheEvenNeighbour) {
  test::Expect_Nearest_Cases();
  // A tie below zero: rounding halves away from zero would give -3.
  EXPECT_EQ(Round_Even(-2.5), -2.0);
}

TEST(Numeric, SixteenBitValuesFailOnOverflow) {
  EXPECT_EQ(Int16_Checked(32767), 32767);
  EXPECT_EQ(Int16_Checked(-32768), -32768);
  EXPECT_THROW(Int16_Checked(32768), Overflow_Error);
  EXPECT_THROW(Int16_Checked(-32769), Overflow_Error);
  EXPECT_EQ(Int16_Of(-32768.0), std::optional<std::int16_t>(-32768));
  EXPECT_EQ(Int16_Of(32768.0), std::nullopt);
  // NaN is neither below nor above the range, so a check for values beyond the bounds alone would
  // let it through.
  EXPECT_EQ(Int16_Of(std::nan("")), std::nullopt);
}

TEST(Numeric, SingleStoresTheDoubleResultInSinglePrecision) {
  // The literal is the exact value of the float nearest to 0.01, so plain equality holds.
  EXPECT_EQ(static_cast<double>(Single(0.01)), 0.00999999977648258209228515625);
  EXPECT_EQ(Single(0.1 + 0.2), 0.3f);
}

TEST(Numeric, NumberParseAcceptsDecimalRealsOnly) {
  const struct { const char* text; std::optional<double> value; } cases[] = {
      {" 1", 1.0},       {"1.7", 1.7},      {"-0.2", -0.2},   {"  -5  ", -5.0},
      {"+3", 3.0},       {".5", 0.5},       {"5.", 5.0},      {"1e3", 1000.0},
      {"40000", 40000.0}, {"", std::nullopt}, {" ", std::nullopt}, {"abc", std::nullopt},
      {"1a", std::nullopt}, {"1 2", std::nullopt}, {"-", std::nullopt}, {".", std::nullopt},
      {"1e", std::nullopt}, {"1e999", std::nullopt}, {"0x10", std::nullopt},
  };
  // Blanks in front are allowed, but the rest must be one complete number; "1e999" is refused
  // because it overflows.
  for (const auto& c : cases) EXPECT_EQ(Number_Parse(c.text), c.value) << '"' << c.text << '"';
}

TEST(Numeric, NumberLeadReadsTheNumberAtTheStartAndZeroWithoutOne) {
  const struct { const char* text; double value; } cases[] = {
      {"5", 5.0},        {"12", 12.0},      {" 3", 3.0},         {"03", 3.0},
      {"7 tracks", 7.0}, {"2:01:00:00", 2.0}, {"-4x", -4.0},     {"1.5e", 1.5},
      {"1e2:", 100.0},   {"", 0.0},         {"  ", 0.0},         {"Error:263", 0.0},
      {"x5", 0.0},       {"-", 0.0},        {".", 0.0},          {"+", 0.0},
  };
  for (const auto& c : cases) EXPECT_EQ(Number_Lead(c.text), c.value) << '"' << c.text << '"';
  // Unlike the strict parse, overflow here gives infinity, not an empty result.
  EXPECT_TRUE(std::isinf(Number_Lead("1e999 left")));
}

TEST(Numeric, Int16ClampedHoldsTheNearestOfItsBounds) {
  const struct {
    double value;
    std::int16_t held;
  } cases[] = {
      {0, 0},        {2280, 2280},     {32767, 32767},   {32768, 32767},  {45000, 32767},
      {1e12, 32767}, {-32768, -32768}, {-32769, -32768}, {-1e12, -32768}, {std::nan(""), 0},
  };
  // NaN has no nearest bound and gives 0.
  for (const auto& c : cases) EXPECT_EQ(Int16_Clamped(c.value), c.held) << c.value;
}

TEST(Numeric, DpiScaledTakesTheLayoutsPixelsToTheScreensHalvesToEven) {
  const struct {
    double pixels;
    std::int32_t dpi, scaled;
  } cases[] = {
      {549, 96, 549},  {549, 144, 824}, {349, 144, 524}, {13, 144, 20},  {13, 120, 16},
      {29, 144, 44},   {25, 144, 38},   {27, 144, 40},   {300, 120, 375}, {9, 120, 11},
      {13, 192, 26},   {0, 144, 0},     {-3, 144, -4},   {100, 72, 75},  {1, 144, 2},
  };
  // The scale is dpi / 96: 27 at 144 is 40.5 and goes to 40, while 25 is 37.5 and goes to 38.
  for (const auto& c : cases)
    EXPECT_EQ(Dpi_Scaled(c.pixels, c.dpi), c.scaled) << c.pixels << " at " << c.dpi;
}

}  // namespace
}  // namespace plinvar
