// What a picture file's first bytes say before any decoder sees them: its kind by content, its
// stored size, a photo's orientation, and what a decoder must hold to show it; from that the
// memory showing it costs, which every loader compares with one bound. Also the geometry of
// turning a stored photo upright strip by strip. The only reader of untrusted picture bytes.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/pictures.h"

namespace plinvar {

enum class Picture_Kind : std::uint8_t { Unknown, Bmp, Gif, Jpg, Wmf };

// A jpg's frame as a decoder finds it: past stray bytes between segments, at the first frame
// header before the first scan.
struct Jpeg_Frame {
  std::uint8_t marker = 0;  // its SOFn
  std::int32_t width = 0, height = 0;
  int components = 0;
  std::array<std::uint8_t, 10> h{}, v{};  // each component's sampling factors
  bool progressive = false;
  // The first scan holds fewer components than the frame: the decoder keeps every
  // coefficient until the last scan, as for a progressive frame.
  bool multi_scan = false;
  friend bool operator==(const Jpeg_Frame&, const Jpeg_Frame&) = default;
};

struct Picture_Header {
  Picture_Kind kind = Picture_Kind::Unknown;
  // The header cannot be that of a picture a decoder shows (cut short, out of its own bounds,
  // a kind of its format no decoder here takes): refused as a broken file is.
  bool broken = false;
  Picture_Size stored;  // as the pixels are stored; 0 x 0 for a metafile (the loader says)
  int orientation = 1;  // a jpg's EXIF orientation (Picture_Orientation)
  std::int64_t file_bytes = 0;
  // What the decoder holds besides the file while it works: the whole decoded picture, and
  // for a progressive or multi-scan jpg every coefficient, for a gif every frame.
  std::int64_t decoder_bytes = 0;
  std::optional<Jpeg_Frame> frame;  // a jpg's
  int gif_frames = 0;
};

Picture_Header Picture_Header_Read(const unsigned char* bytes, std::size_t size);
inline Picture_Header Picture_Header_Read(std::string_view bytes) {
  return Picture_Header_Read(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// The pieces of the reader, for its tests and fuzzers.
// A jpg's frame; nothing when a decoder would find none (cut short, a scan or the end before
// any frame, a second start, an unknown marker, a frame header out of its bounds).
std::optional<Jpeg_Frame> Jpeg_Frame_Read(const unsigned char* bytes, std::size_t size);
// The TIFF block of a jpg's first EXIF segment (APP1 "Exif\0\0") before its first scan.
std::optional<std::string_view> Jpeg_Exif_Tiff(const unsigned char* bytes, std::size_t size);
// The orientation tag of IFD0 of a TIFF block (a SHORT, at IFD0's own offset); nothing when
// the block or its IFD0 is broken or holds no such tag. Only IFD0 is read: no offset chain.
std::optional<std::uint16_t> Tiff_Orientation(std::string_view tiff);

// No picture may cost more than this to show: the largest baseline photo the decode limit takes
// (768 MiB at 3 bytes a pixel) with a file of the largest size read, or a picture of the pixel
// limit held whole four times over with its file and decoder, stays within it.
constexpr std::int64_t Picture_Memory_Limit = std::int64_t{3} << 29;  // 1.5 GiB

// The memory showing the picture at `want` costs: the file's bytes, what its decoder holds, and
// the bitmaps that hold it (the loaded picture, its box's kept image, Master and Display's
// image, 4 bytes a pixel each) at the size it is held.
std::int64_t Picture_Cost(const Picture_Header& header, const Picture_Want& want);
// The picture may go to a decoder: of a known kind, not broken, within the decode limit, held
// at a size the pixel limit allows, and its cost within the memory limit.
bool Picture_Header_Allowed(const Picture_Header& header, const Picture_Want& want);

// ---- Turning a photo upright ----

struct Pixel_Rect {
  std::int32_t x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const Pixel_Rect&, const Pixel_Rect&) = default;
};

// The stored rectangle of a picture stored at `stored` that turns into the upright top-left
// `held` part (held no larger than the upright picture).
Pixel_Rect Upright_Source_Rect(int orientation, Picture_Size held, Picture_Size stored);

// Puts a strip of stored pixels (the rectangle `strip` of a stored picture of size `full`,
// rows of strip.width pixels) into the upright picture `held` (its top-left part, rows of
// held.width pixels), each pixel at its upright place; those landing outside are left out.
void Upright_Strip_Put(int orientation, const Pixel_Rect& strip, Picture_Size full,
                       const std::uint32_t* pixels, std::uint32_t* to, Picture_Size held);

}  // namespace plinvar
