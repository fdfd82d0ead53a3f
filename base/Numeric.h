// The number rules every part of the program shares: 16-bit values that fail on overflow,
// nearest-integer conversion with halves to the even neighbour, floor for settings read from
// text, and single-precision values computed in double and stored back.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace plinvar {

struct Overflow_Error : std::overflow_error {
  Overflow_Error() : std::overflow_error("16-bit overflow") {}
};

// The value as a 16-bit signed integer; throws when it does not fit.
inline std::int16_t Int16_Checked(long long value) {
  if (value < INT16_MIN || value > INT16_MAX) throw Overflow_Error();
  return static_cast<std::int16_t>(value);
}

// The value as a 16-bit signed integer, or nothing when it does not fit.
inline std::optional<std::int16_t> Int16_Of(double value) {
  if (!(value >= INT16_MIN && value <= INT16_MAX)) return std::nullopt;
  return static_cast<std::int16_t>(value);
}

// Nearest integer, halves to the even neighbour (the default rounding of the FPU).
inline double Round_Even(double value) { return std::nearbyint(value); }

// A real converted to a 32-bit integer by the nearest-integer rule. Values beyond the 32-bit
// range saturate; no place or size of this program comes near them. lrint rounds as nearbyint
// does, but where nearbyint saves, changes and restores the FPU's control word and clears its
// flags on every call (the mingw-w64 runtime's does), lrint only converts: the shimmer rounds
// twice for each of its thousands of blocks a frame.
inline std::int32_t Int32_Nearest(double value) {
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return static_cast<std::int32_t>(std::lrint(value));
}

// Sizes are laid out for a screen of 96 dots per inch (100 %); on a screen of another DPI a size
// of that layout is scaled by dpi / 96 to the nearest pixel, halves to even.
inline constexpr std::int32_t Layout_Dpi = 96;
inline std::int32_t Dpi_Scaled(double pixels, std::int32_t dpi) {
  return Int32_Nearest(pixels * dpi / Layout_Dpi);
}

// Stores a value computed in double precision back in single precision.
inline float Single(double value) { return static_cast<float>(value); }

// Reads a decimal real: optional blanks, an optional sign, digits with an optional fraction,
// an optional exponent, optional blanks. Nothing else is a number.
std::optional<double> Number_Parse(std::string_view text);

// The decimal real at the start of a text, after optional blanks, whatever follows it; 0 when the
// text does not begin with one. May be infinite when the number is beyond double range.
double Number_Lead(std::string_view text);

// A whole value held in 16 bits: the nearest of -32768 and 32767 when it lies beyond them.
inline std::int16_t Int16_Clamped(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<std::int16_t>(std::clamp(value, double{INT16_MIN}, double{INT16_MAX}));
}

}  // namespace plinvar
