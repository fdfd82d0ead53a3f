// The one clipped copy every memory drawing call goes through.
#include <algorithm>
#include <cstring>

#include "platform/memory/Pixel_Buffer.h"

namespace plinvar::memory {

// The two buffers' rows must not overlap, since memcpy does not allow it.
void Pixel_Buffer::Copy_From(const Pixel_Buffer& source, std::int32_t x, std::int32_t y,
                             std::int32_t w, std::int32_t h, std::int32_t sx, std::int32_t sy) {
  // Each cut on one side moves the other by the same amount to keep pixels paired: x = -2, w = 5,
  // sx = 0 becomes x = 0, w = 3, sx = 2.
  if (x < 0) { w += x; sx -= x; x = 0; }
  if (y < 0) { h += y; sy -= y; y = 0; }
  if (sx < 0) { w += sx; x -= sx; sx = 0; }
  if (sy < 0) { h += sy; y -= sy; sy = 0; }
  w = std::min({w, width - x, source.width - sx});
  h = std::min({h, height - y, source.height - sy});
  // Must come before the pointers are formed, as x or sx may lie beyond its buffer here.
  if (w <= 0 || h <= 0) return;
  const Rgb* from = source.pixels.data() + static_cast<std::size_t>(sy) * source.width + sx;
  Rgb* to = pixels.data() + static_cast<std::size_t>(y) * width + x;
  const std::size_t bytes = static_cast<std::size_t>(w) * sizeof(Rgb);
  for (std::int32_t row = 0; row < h; ++row, from += source.width, to += width)
    std::memcpy(to, from, bytes);
}

}  // namespace plinvar::memory
