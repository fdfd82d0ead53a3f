// Plain values that cross the seam: handles, drawing handles, colours, rectangles.
// The core never sees a Windows type; a handle is a number that only a backend interprets.
#pragma once
#include <cstdint>

namespace plinvar {

// A window handle. Zero means "no window".
using Handle = std::uintptr_t;

// A drawing handle (a device context on Windows, a pixel buffer in memory).
struct Dc {
  std::uintptr_t value = 0;
  friend bool operator==(Dc, Dc) = default;
};

// Colour as the platform stores it: 0x00BBGGRR.
using Rgb = std::uint32_t;
constexpr Rgb Rgb_Of(int red, int green, int blue) {
  return static_cast<Rgb>(red) | (static_cast<Rgb>(green) << 8) | (static_cast<Rgb>(blue) << 16);
}

struct Rect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace plinvar
