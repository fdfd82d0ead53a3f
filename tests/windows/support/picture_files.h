// Picture files of the four kinds made by the tests themselves: bmp written by hand, gif and
// jpg through the system's own encoders (WIC), placeable wmf recorded with GDI; broken ones
// made from them; and the pixels a picture box of the win32 backend holds.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/types.h"
#include "platform/window.h"

namespace plinvar::testing {

using Paint = std::function<Rgb(int x, int y)>;
inline Paint Solid_Paint(Rgb color) {
  return [color](int, int) { return color; };
}

// The bytes of a file of each kind. A gif holds at most 256 colours; a jpg is as close to its
// pixels as the encoder's best quality gets.
std::string Bmp_Bytes(int width, int height, const Paint& paint);
std::string Gif_Bytes(int width, int height, const Paint& paint);
std::string Jpg_Bytes(int width, int height, const Paint& paint);
// A placeable metafile whose natural size at 96 dpi is width x height pixels: its left half in
// one colour, its right half in the other.
std::string Wmf_Bytes(int width, int height, Rgb left, Rgb right);

// Broken files.
std::string Bmp_Claiming(int width, int height);  // a header and no pixels
std::string Gif_Without_Image();
std::string Wmf_With_Broken_Header();
// A copy of a jpg (gif) whose header claims another size.
std::string Jpg_Claiming(std::string jpg, int width, int height);
std::string Gif_Claiming(std::string gif, int width, int height);

// The TIFF block of an EXIF segment whose IFD0 holds one entry, the orientation tag (274) as a
// SHORT, in little-endian ("II") or big-endian ("MM") order. Byte 4 on holds IFD0's offset
// (8), byte 8 on the entry count (1), byte 10 on the entry: tag, type, count, value.
std::string Exif_Orientation_Tiff(int orientation, bool big_endian);
// A copy of a jpg with an APP1 "Exif" segment holding the TIFF block right after its start.
std::string Jpg_With_Exif(const std::string& jpg, const std::string& tiff);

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
