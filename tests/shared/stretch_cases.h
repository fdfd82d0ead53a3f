// One table of COLORONCOLOR scaled copies that both graphics backends must answer alike: the
// memory one in the native tests, GDI under Wine. Each case scales a source whose every pixel
// has its own colour and compares every destination pixel with the source pixel expected there.
// The sizes are those the picture staging meets (and the small ones that pin the rule down).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/types.h"

namespace plinvar::stretch_cases {

struct Stretch_Case {
  const char* name;
  std::int32_t source_width, source_height, width, height;
  // Spelt out for the small cases: the source column of each destination column, the source
  // row of each destination row. Empty: only the rule below.
  std::vector<std::int32_t> columns, rows;
};

inline const std::vector<Stretch_Case> Cases = {
    {"grown by a half", 2, 2, 3, 3, {0, 0, 1}, {0, 0, 1}},
    {"grown from one pixel", 1, 1, 4, 4, {0, 0, 0, 0}, {0, 0, 0, 0}},
    // Shrinking, a column keeps the last of its source columns, a row the first of its rows.
    {"shrunk by a third", 3, 3, 2, 2, {1, 2}, {0, 2}},
    {"shrunk to every other", 4, 4, 2, 2, {1, 3}, {0, 2}},
    // One pixel wide or high, the last source column or row is left out first.
    {"shrunk to one pixel", 5, 5, 1, 1, {3}, {0}},
    {"same size", 7, 5, 7, 5, {0, 1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 4}},
    {"grown one way, shrunk the other", 3, 5, 5, 2, {0, 0, 1, 2, 2}, {0, 3}},
    // The staging's sizes on a 1024 x 768 screen, and a photograph on a 1920 x 1080 one.
    {"640 x 480 fitted", 640, 480, 1024, 768, {}, {}},
    {"300 x 400 fitted", 300, 400, 576, 768, {}, {}},
    {"800 x 800 fitted", 800, 800, 768, 768, {}, {}},
    {"1280 x 1024 fitted", 1280, 1024, 1024, 819, {}, {}},
    {"800 x 200 fitted", 800, 200, 1024, 256, {}, {}},
    {"the empty grey box fitted", 29, 29, 768, 768, {}, {}},
    {"3 x 1000 fitted", 3, 1000, 2, 768, {}, {}},
    {"5 x 3000 fitted to one column", 5, 3000, 1, 768, {}, {}},
    {"1000 x 3 fitted", 1000, 3, 1024, 3, {}, {}},
    {"37 x 101 grown and shrunk", 37, 101, 100, 100, {}, {}},
    {"4000 x 3000 fitted to 1920 wide", 4000, 3000, 1920, 1440, {}, {}},
};

// Every pixel of the source its own colour (for sources up to 4096 x 4096).
inline Rgb Source_Color(std::int32_t x, std::int32_t y) {
  return Rgb_Of(x & 0xFF, y & 0xFF, ((x >> 8) & 0x0F) << 4 | ((y >> 8) & 0x0F));
}

// The rule, told by the pixels' centres. Growing, a destination pixel takes the source pixel
// under its centre; shrinking, a destination pixel gathers the source pixels whose centres
// fall on it and keeps the last one along a row, the first one down a column. A centre exactly
// on a boundary belongs to the pixel before it. For each destination position: its source.
inline std::vector<std::int32_t> Axis_Sources(std::int64_t source, std::int64_t destination,
                                              bool keep_last) {
  if (destination == 1 && source > 1) --source;
  // The pixel that holds the position numerator / denominator: ceil of it, less one.
  const auto holder = [](std::int64_t numerator, std::int64_t denominator) {
    return (numerator + denominator - 1) / denominator - 1;
  };
  std::vector<std::int32_t> sources(static_cast<std::size_t>(destination), -1);
  if (destination >= source) {
    for (std::int64_t d = 0; d < destination; ++d)
      sources[static_cast<std::size_t>(d)] =
          static_cast<std::int32_t>(holder((2 * d + 1) * source, 2 * destination));
    return sources;
  }
  for (std::int64_t s = 0; s < source; ++s) {
    auto& kept = sources[static_cast<std::size_t>(holder((2 * s + 1) * destination, 2 * source))];
    if (keep_last || kept < 0) kept = static_cast<std::int32_t>(s);
  }
  return sources;
}

inline std::vector<std::int32_t> Column_Sources(const Stretch_Case& c) {
  return Axis_Sources(c.source_width, c.width, true);
}
inline std::vector<std::int32_t> Row_Sources(const Stretch_Case& c) {
  return Axis_Sources(c.source_height, c.height, false);
}

}  // namespace plinvar::stretch_cases
