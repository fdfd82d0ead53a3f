// Picture files of the four kinds made by the tests themselves: bmp written by hand (with the
// broken and crafted ones, in tests/shared/picture_bytes.h), gif and jpg through the system's
// own encoders (WIC), placeable wmf recorded with GDI; and the pixels a picture box of the
// win32 backend holds.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/types.h"
#include "platform/window.h"
#include "tests/shared/picture_bytes.h"

namespace plinvar::testing {

// The bytes of a file of each kind (a bmp's in tests/shared/picture_bytes.h). A gif holds at
// most 256 colours; a jpg is as close to its pixels as the encoder's best quality gets.
std::string Gif_Bytes(int width, int height, const Paint& paint);
std::string Jpg_Bytes(int width, int height, const Paint& paint);
// A placeable metafile whose natural size at 96 dpi is width x height pixels: its left half in
// one colour, its right half in the other.
std::string Wmf_Bytes(int width, int height, Rgb left, Rgb right);

// What a picture box of the win32 backend holds where drawing goes now, row by row.
struct Box_Pixels {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;
  Rgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};
Box_Pixels Pixels_Of(Surface& box);

// Each channel within the tolerance.
bool Near(Rgb a, Rgb b, int tolerance);

}  // namespace plinvar::testing
