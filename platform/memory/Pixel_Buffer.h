// A 32-bit pixel buffer: the memory backend's bitmaps, screens and desktop.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/graphics.h"
#include "platform/types.h"

namespace plinvar::memory {

struct Pixel_Buffer {
  std::int32_t width = 0, height = 0;
  std::vector<Rgb> pixels;
  // The buffer stands for a drawing handle, and a handle carries its stretch mode; a buffer
  // made anew (a resized bitmap) starts in the platform's default mode, as a new handle does.
  std::int32_t stretch_mode = Blackonwhite;

  void Reset(std::int32_t w, std::int32_t h, Rgb fill) {
    width = std::max(w, 0);
    height = std::max(h, 0);
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
  }
  // New size, keeping the old content at the top left and filling the rest.
  void Resize_Keep(std::int32_t w, std::int32_t h, Rgb fill) {
    Pixel_Buffer bigger;
    bigger.Reset(w, h, fill);
    bigger.Copy_From(*this, 0, 0, width, height, 0, 0);
    *this = std::move(bigger);
  }
  void Fill(Rgb color) { std::fill(pixels.begin(), pixels.end(), color); }
  Rgb At(std::int32_t x, std::int32_t y) const {
    return pixels[static_cast<std::size_t>(y) * width + x];
  }
  void Set(std::int32_t x, std::int32_t y, Rgb color) {
    pixels[static_cast<std::size_t>(y) * width + x] = color;
  }
  // Copies a w x h rectangle of the source at (sx, sy) to (x, y), clipped to both buffers.
  void Copy_From(const Pixel_Buffer& source, std::int32_t x, std::int32_t y, std::int32_t w,
                 std::int32_t h, std::int32_t sx, std::int32_t sy);
};

// Scales the source's rectangle onto the destination's as GDI's StretchBlt does in the
// destination's stretch mode, clipped to both buffers.
void Stretch_Copy(Pixel_Buffer& to, std::int32_t x, std::int32_t y, std::int32_t width,
                  std::int32_t height, const Pixel_Buffer& from, std::int32_t source_x,
                  std::int32_t source_y, std::int32_t source_width, std::int32_t source_height);

inline Dc Dc_Of(Pixel_Buffer& buffer) { return Dc{reinterpret_cast<std::uintptr_t>(&buffer)}; }
inline Pixel_Buffer* Buffer_Of(Dc dc) { return reinterpret_cast<Pixel_Buffer*>(dc.value); }

}  // namespace plinvar::memory
