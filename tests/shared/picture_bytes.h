// Picture files written byte by byte, for every build's tests and for the fuzzers' seeds: a bmp
// of any pixels, headers claiming any size, EXIF blocks of any orientation in either byte order,
// and jpg and gif files crafted segment by segment (their pixel data a token, since only their
// headers are read).
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/types.h"

namespace plinvar::testing {

using Paint = std::function<Rgb(int x, int y)>;
inline Paint Solid_Paint(Rgb color) {
  return [color](int, int) { return color; };
}

inline void Put16(std::string& s, std::uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8 & 0xFF);
}
inline void Put32(std::string& s, std::uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}
inline void Put16_Be(std::string& s, std::uint32_t v) {
  s += static_cast<char>(v >> 8 & 0xFF);
  s += static_cast<char>(v & 0xFF);
}

// A 24-bit bottom-up bmp.
inline std::string Bmp_Bytes(int width, int height, const Paint& paint) {
  const std::uint32_t stride = (width * 3 + 3) & ~3u;
  std::string s = "BM";
  Put32(s, 54 + stride * height);
  Put32(s, 0);
  Put32(s, 54);
  Put32(s, 40);
  Put32(s, width);
  Put32(s, height);
  Put16(s, 1);
  Put16(s, 24);
  for (int i = 0; i < 6; ++i) Put32(s, 0);
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const Rgb c = paint(x, y);
      s += static_cast<char>(c >> 16 & 0xFF);
      s += static_cast<char>(c >> 8 & 0xFF);
      s += static_cast<char>(c & 0xFF);
    }
    s.append(stride - width * 3, '\0');
  }
  return s;
}

// A bmp header claiming the size, and no pixels.
inline std::string Bmp_Claiming(int width, int height) {
  std::string head = Bmp_Bytes(1, 1, Solid_Paint(0)).substr(0, 54);
  for (int i = 0; i < 4; ++i) {
    head[18 + i] = static_cast<char>((width >> (8 * i)) & 0xFF);
    head[22 + i] = static_cast<char>((height >> (8 * i)) & 0xFF);
  }
  return head;
}
// A run-length (BI_RLE8) bmp claiming the size, its runs only an end of bitmap.
inline std::string Bmp_Rle_Claiming(int width, int height) {
  std::string bytes = Bmp_Claiming(width, height);
  bytes[28] = 8;
  bytes[30] = 1;
  return bytes + std::string("\0\1", 2);
}

inline std::string Gif_Without_Image() {
  std::string s = "GIF89a";
  Put16(s, 10);
  Put16(s, 10);
  s += std::string("\0\0\0", 3);
  return s + ";";
}

// A gif of the logical screen with images at the places and sizes given, each with a token of
// image data.
struct Gif_Image {
  int left, top, width, height;
};
inline std::string Gif_Crafted(int screen_width, int screen_height,
                               std::initializer_list<Gif_Image> images, bool trailer = true) {
  std::string s = "GIF89a";
  Put16(s, screen_width);
  Put16(s, screen_height);
  s += std::string("\x80\0\0", 3);  // a global table of two colours
  s += std::string("\0\0\0\xFF\xFF\xFF", 6);
  s += std::string("\x21\xF9\x04\0\0\0\0\0", 8);  // a graphic control extension
  for (const Gif_Image& i : images) {
    s += ',';
    Put16(s, i.left);
    Put16(s, i.top);
    Put16(s, i.width);
    Put16(s, i.height);
    s += '\0';
    s += std::string("\x02\x02\x4C\x01\0", 5);  // code size 2, one sub-block, its end
  }
  return trailer ? s + ";" : s;
}

inline std::string Gif_Claiming(std::string gif, int width, int height) {
  gif[6] = static_cast<char>(width & 0xFF);
  gif[7] = static_cast<char>(width >> 8);
  gif[8] = static_cast<char>(height & 0xFF);
  gif[9] = static_cast<char>(height >> 8);
  return gif;
}

inline std::string Wmf_With_Broken_Header() {
  std::string s;
  Put32(s, 0x9AC6CDD7);
  return s + std::string("\x01\x00\xff\xff\x00\x00broken", 12);
}
// A placeable metafile header and the metafile's own, no records.
inline std::string Wmf_Crafted(int inch = 1440) {
  std::string s;
  Put32(s, 0x9AC6CDD7);
  for (int v : {0, 0, 0, 1500, 1500, inch, 0, 0}) Put16(s, v);
  s.resize(22);
  for (int v : {1, 9, 0x300, 20, 0, 0, 0, 0, 0}) Put16(s, v);
  return s + std::string("\3\0\0\0\0\0", 6);  // the end record
}

// ---- jpg, segment by segment ----

inline std::string Jpeg_Segment(unsigned marker, const std::string& body) {
  std::string s = "\xFF";
  s += static_cast<char>(marker);
  Put16_Be(s, static_cast<std::uint32_t>(body.size() + 2));
  return s + body;
}
// A frame header's body: 8-bit samples, each component's id (1, 2, 3, ...) and sampling.
struct Jpeg_Component {
  int h, v;
};
inline std::string Jpeg_Sof_Body(int width, int height, std::vector<Jpeg_Component> components) {
  std::string s = "\x08";
  Put16_Be(s, height);
  Put16_Be(s, width);
  s += static_cast<char>(components.size());
  int id = 1;
  for (const Jpeg_Component& c : components) {
    s += static_cast<char>(id++);
    s += static_cast<char>(c.h << 4 | c.v);
    s += '\0';
  }
  return s;
}
// A scan header's body over the components 1 to n.
inline std::string Jpeg_Sos_Body(int components) {
  std::string s(1, static_cast<char>(components));
  for (int c = 1; c <= components; ++c) s += std::string{static_cast<char>(c), '\0'};
  return s + std::string("\0\x3F\0", 3);
}
inline const std::vector<Jpeg_Component> Jpeg_420 = {{2, 2}, {1, 1}, {1, 1}},
                                         Jpeg_444 = {{1, 1}, {1, 1}, {1, 1}};
// A jpg of the frame marker (0xC0 baseline, 0xC2 progressive) with the segments given before
// its frame, a scan of `scan_components` and a token of entropy-coded data.
inline std::string Jpg_Crafted(int width, int height, unsigned marker = 0xC0,
                               std::vector<Jpeg_Component> components = Jpeg_420,
                               const std::string& before = {}, int scan_components = 0) {
  std::string s = "\xFF\xD8" + before;
  s += Jpeg_Segment(0xDB, std::string(65, '\1'));
  s += Jpeg_Segment(marker, Jpeg_Sof_Body(width, height, components));
  s += Jpeg_Segment(0xC4, std::string(17, '\0') + '\0');
  s += Jpeg_Segment(0xDA, Jpeg_Sos_Body(scan_components ? scan_components
                                                         : static_cast<int>(components.size())));
  return s + std::string("\x12\x34\xFF\x00\x56", 5) + "\xFF\xD9";
}

// A copy of a jpg whose first frame header claims another size.
inline std::string Jpg_Claiming(std::string jpg, int width, int height) {
  for (std::size_t at = 2; at + 9 <= jpg.size();) {
    const auto marker = static_cast<unsigned char>(jpg[at + 1]);
    if (marker == 0xC0 || marker == 0xC2) {
      jpg[at + 5] = static_cast<char>(height >> 8);
      jpg[at + 6] = static_cast<char>(height & 0xFF);
      jpg[at + 7] = static_cast<char>(width >> 8);
      jpg[at + 8] = static_cast<char>(width & 0xFF);
      break;
    }
    at += 2 +
          (static_cast<unsigned char>(jpg[at + 2]) << 8 | static_cast<unsigned char>(jpg[at + 3]));
  }
  return jpg;
}

// The TIFF block of an EXIF segment whose IFD0 holds one entry, the orientation tag (274) as a
// SHORT, in little-endian ("II") or big-endian ("MM") order. Byte 4 on holds IFD0's offset,
// `ifd0` (8 unless told, the gap filled with zeros); at IFD0 the entry count (1), then the
// entry: tag, type, count, value; then the next IFD's offset (`next`, 0 for none).
inline std::string Exif_Orientation_Tiff(int orientation, bool big_endian, std::uint32_t ifd0 = 8,
                                         std::uint32_t next = 0) {
  std::string s;
  const auto put16 = [&](std::uint32_t v) { big_endian ? Put16_Be(s, v) : Put16(s, v); };
  const auto put32 = [&](std::uint32_t v) {
    put16(big_endian ? v >> 16 : v & 0xFFFF);
    put16(big_endian ? v & 0xFFFF : v >> 16);
  };
  s += big_endian ? "MM" : "II";
  put16(42);
  put32(ifd0);
  if (ifd0 > 8) s.append(ifd0 - 8, '\0');
  put16(1);
  put16(274);
  put16(3);  // SHORT
  put32(1);
  put16(static_cast<std::uint16_t>(orientation));
  put16(0);
  put32(next);
  return s;
}

// A copy of a jpg with an APP1 "Exif" segment holding the TIFF block right after its start.
inline std::string Jpg_With_Exif(const std::string& jpg, const std::string& tiff) {
  return jpg.substr(0, 2) + Jpeg_Segment(0xE1, std::string("Exif\0\0", 6) + tiff) + jpg.substr(2);
}

}  // namespace plinvar::testing
