// One table of orientation tags that every picture loader must answer alike: a photo stored
// 400 x 300 in four colours, one to each quarter, tagged with each orientation, and the colour
// each quarter of the upright picture shows. The expected quarters are written out, not worked
// out, so that no rule is checked against itself.
#pragma once
#include <array>
#include <cstdint>

#include "platform/types.h"

namespace plinvar::orientation_cases {

constexpr Rgb Red = Rgb_Of(255, 0, 0), Green = Rgb_Of(0, 255, 0), Blue = Rgb_Of(0, 0, 255),
              Yellow = Rgb_Of(255, 255, 0);
constexpr std::int32_t Stored_Width = 400, Stored_Height = 300;

// A stored picture of width x height: red top-left, green top-right, blue bottom-left, yellow
// bottom-right.
constexpr Rgb Quarter_Color(std::int32_t x, std::int32_t y, std::int32_t width,
                            std::int32_t height) {
  const bool right = x >= width / 2, bottom = y >= height / 2;
  return bottom ? (right ? Yellow : Blue) : (right ? Green : Red);
}
constexpr Rgb Stored_Color(std::int32_t x, std::int32_t y) {
  return Quarter_Color(x, y, Stored_Width, Stored_Height);
}

struct Orientation_Case {
  const char* name;
  std::int64_t tag;
  std::int32_t width, height;  // upright
  std::array<Rgb, 4> quarters;  // top-left, top-right, bottom-left, bottom-right
};

inline constexpr Orientation_Case Cases[] = {
    {"1 upright", 1, 400, 300, {Red, Green, Blue, Yellow}},
    {"2 mirrored left to right", 2, 400, 300, {Green, Red, Yellow, Blue}},
    {"3 turned half round", 3, 400, 300, {Yellow, Blue, Green, Red}},
    {"4 mirrored top to bottom", 4, 400, 300, {Blue, Yellow, Red, Green}},
    {"5 mirrored along the main diagonal", 5, 300, 400, {Red, Blue, Green, Yellow}},
    {"6 turned a quarter clockwise", 6, 300, 400, {Blue, Red, Yellow, Green}},
    {"7 mirrored along the other diagonal", 7, 300, 400, {Yellow, Green, Blue, Red}},
    {"8 turned a quarter anticlockwise", 8, 300, 400, {Green, Yellow, Red, Blue}},
};

// The colour at the middle of each quarter of an upright picture of width x height.
template <typename Color_At>
std::array<Rgb, 4> Quarters_Of(std::int32_t width, std::int32_t height, Color_At at) {
  const std::int32_t left = width / 4, right = width * 3 / 4;
  const std::int32_t top = height / 4, bottom = height * 3 / 4;
  return {at(left, top), at(right, top), at(left, bottom), at(right, bottom)};
}

}  // namespace plinvar::orientation_cases
