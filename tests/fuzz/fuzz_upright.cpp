// The geometry of an upright copy: any orientation tag, stored size, part wanted and strip
// height. The stored rectangle chosen for a top-left part lies inside the stored picture and
// turns into exactly that part, and its strips put each pixel of the part once, at the place
// the stored pixel shows.
#include <cstring>
#include <vector>

#include "fuzz_target.h"
#include "platform/picture_header.h"

using namespace plinvar;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  if (size < 7) return 0;
  const int orientation = data[0] % 10;  // 0 and 9 stand for tags outside 1 to 8
  const Picture_Size stored = {1 + data[1] % 97, 1 + data[2] % 89};
  const int turned = Orientation_Turns(Picture_Orientation(orientation));
  const Picture_Size upright = turned ? Picture_Size{stored.height, stored.width} : stored;
  const Picture_Size part = {1 + data[3] % upright.width, 1 + data[4] % upright.height};
  const int rows = 1 + data[5] % 20;
  const int tag = Picture_Orientation(orientation);

  const Pixel_Rect from = Upright_Source_Rect(tag, part, stored);
  FUZZ_CHECK(from.x >= 0 && from.y >= 0 && from.width >= 1 && from.height >= 1);
  FUZZ_CHECK(from.x + from.width <= stored.width && from.y + from.height <= stored.height);
  FUZZ_CHECK(std::int64_t{from.width} * from.height == std::int64_t{part.width} * part.height);

  // Each stored pixel carries its own place; the part starts unwritten.
  constexpr std::uint32_t Unwritten = 0xFFFFFFFFu;
  std::vector<std::uint32_t> to(std::size_t(part.width) * part.height, Unwritten);
  std::vector<std::uint32_t> strip;
  for (int y = 0; y < from.height; y += rows) {
    const Pixel_Rect rect = {from.x, from.y + y, from.width, std::min(rows, from.height - y)};
    strip.assign(std::size_t(rect.width) * rect.height, 0);
    for (int r = 0; r < rect.height; ++r)
      for (int c = 0; c < rect.width; ++c)
        strip[std::size_t(r) * rect.width + c] = std::uint32_t(rect.y + r) << 16 | (rect.x + c);
    Upright_Strip_Put(orientation, rect, stored, strip.data(), to.data(), part);
  }
  for (int y = 0; y < part.height; ++y)
    for (int x = 0; x < part.width; ++x) {
      const std::uint32_t got = to[std::size_t(y) * part.width + x];
      FUZZ_CHECK(got != Unwritten);
      const Pixel_Place p = Stored_Place(tag, {x, y}, stored);
      FUZZ_CHECK(got == (std::uint32_t(p.y) << 16 | std::uint32_t(p.x)));
      FUZZ_CHECK(Upright_Place(tag, p, stored) == (Pixel_Place{x, y}));
    }

  // A strip anywhere, even outside the stored picture, writes nowhere outside the part.
  const Pixel_Rect stray = {int(data[6] % 200) - 100, int(data[5] % 200) - 100, 1 + data[3] % 50,
                            1 + data[4] % 50};
  strip.assign(std::size_t(stray.width) * stray.height, 7);
  Upright_Strip_Put(orientation, stray, stored, strip.data(), to.data(), part);
  return 0;
}
