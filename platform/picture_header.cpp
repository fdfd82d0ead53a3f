// The reader of picture headers: every read is checked against the bytes there are, and a jpg
// is walked the way its decoders walk it, so that the frame judged here is the frame they
// decode. What each decoder holds follows what the decoders of both backends do (the whole
// decoded picture; a progressive jpg's coefficients; a gif's every frame; a run-length bmp
// decoded whole at 4 bytes a pixel).
#include "platform/picture_header.h"

#include <algorithm>
#include <cstring>

namespace plinvar {
namespace {

std::uint32_t Le16(const unsigned char* b, std::size_t size, std::size_t at) {
  return at <= size && size - at >= 2 ? std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 : 0;
}
std::uint32_t Le32(const unsigned char* b, std::size_t size, std::size_t at) {
  return at <= size && size - at >= 4 ? Le16(b, size, at) | Le16(b, size, at + 2) << 16 : 0;
}
std::uint32_t Be16(const unsigned char* b, std::size_t at) {
  return std::uint32_t{b[at]} << 8 | b[at + 1];
}

// ---- jpg ----

struct Jpeg_Segment {
  unsigned marker;
  const unsigned char* body;  // after its length
  std::size_t size;
};
enum class Walk : std::uint8_t { On, Done, Broken };

// Walks a jpg's marker segments up to its first scan as decoders do: bytes between segments
// that are not a marker are skipped, as are fill bytes and stuffed zeros. Each segment with a
// length goes to `visit`; false when the walk breaks off before `visit` is done.
template <typename Visit>
bool Jpeg_Walk(const unsigned char* b, std::size_t size, Visit visit) {
  if (size < 2 || b[0] != 0xFF || b[1] != 0xD8) return false;
  std::size_t at = 2;
  for (;;) {
    for (;;) {
      while (at < size && b[at] != 0xFF) ++at;
      while (at < size && b[at] == 0xFF) ++at;
      if (at >= size) return false;
      if (b[at] != 0) break;
      ++at;  // FF 00 is data, not a marker
    }
    const unsigned marker = b[at++];
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // stand alone
    if (marker == 0xD8 || marker == 0xD9) return false;  // a second start, or the end
    if (size - at < 2) return false;
    const std::size_t length = Be16(b, at);
    if (length < 2 || size - at < length) return false;
    switch (visit(Jpeg_Segment{marker, b + at + 2, length - 2})) {
      case Walk::On: break;
      case Walk::Done: return true;
      case Walk::Broken: return false;
    }
    at += length;
  }
}

bool Jpeg_Frame_Marker(unsigned m) { return m == 0xC0 || m == 0xC1 || m == 0xC2 || m == 0xC9 || m == 0xCA; }
// Markers that carry a length and are passed over before the first scan.
bool Jpeg_Skipped_Marker(unsigned m) {
  return m == 0xC4 || m == 0xCC || m == 0xDB || m == 0xDC || m == 0xDD || (m >= 0xE0 && m <= 0xEF) ||
         m == 0xFE;
}

// The frame header's own bounds, as decoders check them.
constexpr int Jpeg_Max_Components = 10;
constexpr std::int32_t Jpeg_Max_Dimension = 65500;

std::optional<Jpeg_Frame> Jpeg_Frame_Of(const Jpeg_Segment& s) {
  if (s.size < 6) return std::nullopt;
  Jpeg_Frame f;
  f.marker = static_cast<std::uint8_t>(s.marker);
  f.height = static_cast<std::int32_t>(Be16(s.body, 1));
  f.width = static_cast<std::int32_t>(Be16(s.body, 3));
  f.components = s.body[5];
  f.progressive = s.marker == 0xC2 || s.marker == 0xCA;
  if (s.body[0] != 8 || f.width <= 0 || f.height <= 0 || f.width > Jpeg_Max_Dimension ||
      f.height > Jpeg_Max_Dimension || f.components < 1 || f.components > Jpeg_Max_Components ||
      s.size != 6 + 3 * std::size_t(f.components))
    return std::nullopt;
  for (int c = 0; c < f.components; ++c) {
    const unsigned factors = s.body[6 + 3 * c + 1];
    f.h[c] = static_cast<std::uint8_t>(factors >> 4);
    f.v[c] = static_cast<std::uint8_t>(factors & 15);
    if (f.h[c] < 1 || f.h[c] > 4 || f.v[c] < 1 || f.v[c] > 4) return std::nullopt;
  }
  return f;
}

// The first scan's header: its components, each one of the frame's and none twice.
bool Jpeg_Scan_Read(const Jpeg_Segment& s, const unsigned char* frame_body, Jpeg_Frame& f) {
  if (s.size < 1) return false;
  const int n = s.body[0];
  if (n < 1 || n > 4 || s.size != 4 + 2 * std::size_t(n)) return false;
  bool used[Jpeg_Max_Components] = {};
  for (int i = 0; i < n; ++i) {
    int found = -1;
    for (int c = 0; c < f.components && found < 0; ++c)
      if (frame_body[6 + 3 * c] == s.body[1 + 2 * i] && !used[c]) found = c;
    if (found < 0) return false;
    used[found] = true;
  }
  f.multi_scan = n < f.components;
  return true;
}

// What a jpg's decoder holds: the whole decoded picture (1, 3 or 4 bytes a pixel), and for a
// frame of several scans each component's coefficients, 64 of 2 bytes a block, over whole
// blocks of the component's MCUs.
std::int64_t Jpeg_Decoder_Bytes(const Jpeg_Frame& f) {
  const std::int64_t pixels = std::int64_t{f.width} * f.height;
  std::int64_t bytes = pixels * (f.components == 1 ? 1 : f.components == 4 ? 4 : 3);
  if (!f.progressive && !f.multi_scan) return bytes;
  int h_max = 1, v_max = 1;
  for (int c = 0; c < f.components; ++c) {
    h_max = std::max<int>(h_max, f.h[c]);
    v_max = std::max<int>(v_max, f.v[c]);
  }
  for (int c = 0; c < f.components; ++c) {
    const auto blocks = [](std::int64_t side, int factor, int max) {
      const std::int64_t in_blocks = (side * factor + 8 * max - 1) / (8 * max);
      return (in_blocks + factor - 1) / factor * factor;
    };
    bytes += blocks(f.width, f.h[c], h_max) * blocks(f.height, f.v[c], v_max) * 128;
  }
  return bytes;
}

// ---- gif ----

// Walks a gif's blocks to its end: every image against the logical screen, the pixels of
// all of them (a decoder reads every frame before it gives the first).
void Gif_Read(const unsigned char* b, std::size_t size, Picture_Header& h) {
  if (size < 13 || std::memcmp(b, "GIF8", 4) != 0 || (b[4] != '7' && b[4] != '9') || b[5] != 'a')
    return;
  const std::int32_t screen_w = static_cast<std::int32_t>(Le16(b, size, 6)),
                     screen_h = static_cast<std::int32_t>(Le16(b, size, 8));
  h.stored = {screen_w, screen_h};
  std::size_t at = 13;
  if (b[10] & 0x80) at += std::size_t{3} << ((b[10] & 7) + 1);
  const auto sub_blocks = [&] {
    for (;;) {
      if (at >= size) return false;
      const std::size_t n = b[at++];
      if (n == 0) return true;
      if (size - at < n) return false;
      at += n;
    }
  };
  std::int64_t frame_pixels = 0;
  int frames = 0;
  bool ended = false;
  while (!ended) {
    if (at >= size) break;  // no trailer: the frames read stand
    switch (b[at]) {
      case 0x3B: ended = true; break;
      case 0x21:
        at += 2;
        if (at > size || !sub_blocks()) return;
        break;
      case 0x2C: {
        if (size - at < 10) return;
        const std::int64_t left = Le16(b, size, at + 1), top = Le16(b, size, at + 3),
                           w = Le16(b, size, at + 5), hh = Le16(b, size, at + 7);
        const unsigned packed = b[at + 9];
        at += 10;
        if (packed & 0x80) at += std::size_t{3} << ((packed & 7) + 1);
        if (w == 0 || hh == 0 || left + w > screen_w || top + hh > screen_h) return;
        if (at >= size) return;
        ++at;  // the LZW code size
        if (!sub_blocks()) return;
        frame_pixels += w * hh;
        ++frames;
        break;
      }
      default: return;
    }
  }
  if (frames == 0 || screen_w == 0 || screen_h == 0) return;
  h.gif_frames = frames;
  h.decoder_bytes = frame_pixels + 4 * std::int64_t{screen_w} * screen_h;
  h.broken = false;
}

// ---- bmp ----

void Bmp_Read(const unsigned char* b, std::size_t size, Picture_Header& h) {
  const std::uint32_t bits_at = Le32(b, size, 10), header = Le32(b, size, 14);
  std::int64_t width, height;
  std::uint32_t bit_count, compression = 0;
  if (header == 12 && size >= 14 + 12) {
    width = Le16(b, size, 18);
    height = Le16(b, size, 20);
    bit_count = Le16(b, size, 24);
    if (bit_count != 1 && bit_count != 4 && bit_count != 8 && bit_count != 24) return;
  } else if (header >= 40 && size >= 14 && size - 14 >= header) {
    width = static_cast<std::int32_t>(Le32(b, size, 18));
    height = static_cast<std::int32_t>(Le32(b, size, 22));
    bit_count = Le16(b, size, 28);
    compression = Le32(b, size, 30);
  } else {
    return;
  }
  if (height < 0) height = -height;  // top-down rows
  if (width <= 0 || height == 0) return;
  h.stored = {static_cast<std::int32_t>(width),
              static_cast<std::int32_t>(std::min<std::int64_t>(height, INT32_MAX))};
  // Beyond the decode limit it is refused for its size; its rows are not worth counting.
  if (!Picture_Decode_Allowed(width, height)) {
    h.broken = false;
    return;
  }
  switch (compression) {
    case 0:  // BI_RGB
    case 3:  // BI_BITFIELDS
    case 6: {  // BI_ALPHABITFIELDS
      const bool masked = compression != 0;
      if (masked ? bit_count != 16 && bit_count != 32
                 : bit_count != 1 && bit_count != 4 && bit_count != 8 && bit_count != 16 &&
                       bit_count != 24 && bit_count != 32)
        return;
      // The decoder copies rows trusting the header: all of them must be there.
      const std::int64_t stride = (width * bit_count + 31) / 32 * 4;
      if (bits_at > size || stride * height > static_cast<std::int64_t>(size - bits_at)) return;
      h.decoder_bytes = stride * height;
      break;
    }
    case 1:  // BI_RLE8
    case 2: {  // BI_RLE4
      // A few bytes of runs may rightly claim any size: the decoder holds what they claim. The
      // run bytes the header claims must be there (some decoders read that many at once).
      const std::uint32_t runs = Le32(b, size, 34);
      if (bit_count != (compression == 1 ? 8u : 4u) || bits_at >= size || runs > size - bits_at)
        return;
      h.decoder_bytes = 4 * width * height + runs;
      break;
    }
    default: return;  // a jpg or png inside, which no decoder here takes
  }
  h.broken = false;
}

// ---- wmf ----

// A placeable metafile: its header, then the metafile's own.
void Wmf_Read(const unsigned char* b, std::size_t size, Picture_Header& h) {
  if (size < 22 + 18 || Le16(b, size, 14) == 0) return;
  const std::uint32_t type = Le16(b, size, 22), header_words = Le16(b, size, 24);
  if ((type != 1 && type != 2) || header_words != 9) return;
  h.broken = false;
}

}  // namespace

std::optional<Jpeg_Frame> Jpeg_Frame_Read(const unsigned char* b, std::size_t size) {
  std::optional<Jpeg_Frame> frame;
  const unsigned char* frame_body = nullptr;
  const bool whole = Jpeg_Walk(b, size, [&](const Jpeg_Segment& s) {
    if (Jpeg_Frame_Marker(s.marker)) {
      if (frame) return Walk::Broken;
      frame = Jpeg_Frame_Of(s);
      frame_body = s.body;
      return frame ? Walk::On : Walk::Broken;
    }
    if (s.marker == 0xDA)
      return frame && Jpeg_Scan_Read(s, frame_body, *frame) ? Walk::Done : Walk::Broken;
    return Jpeg_Skipped_Marker(s.marker) ? Walk::On : Walk::Broken;
  });
  if (!whole) return std::nullopt;
  return frame;
}

std::optional<std::string_view> Jpeg_Exif_Tiff(const unsigned char* b, std::size_t size) {
  std::optional<std::string_view> tiff;
  Jpeg_Walk(b, size, [&](const Jpeg_Segment& s) {
    if (s.marker == 0xDA) return Walk::Done;
    if (s.marker != 0xE1 || s.size < 6 + 8 || std::memcmp(s.body, "Exif\0\0", 6) != 0)
      return Walk::On;
    tiff = std::string_view(reinterpret_cast<const char*>(s.body + 6), s.size - 6);
    return Walk::Done;
  });
  return tiff;
}

std::optional<std::uint16_t> Tiff_Orientation(std::string_view tiff) {
  const auto* t = reinterpret_cast<const unsigned char*>(tiff.data());
  const std::size_t size = tiff.size();
  if (size < 8) return std::nullopt;
  const bool little = t[0] == 'I' && t[1] == 'I', big = t[0] == 'M' && t[1] == 'M';
  if (!little && !big) return std::nullopt;
  const auto u16 = [&](std::size_t at) { return little ? Le16(t, size, at) : Be16(t, at); };
  const auto u32 = [&](std::size_t at) {
    return little ? Le32(t, size, at) : Be16(t, at) << 16 | Be16(t, at + 2);
  };
  if (u16(2) != 42) return std::nullopt;
  const std::uint32_t ifd0 = u32(4);
  if (ifd0 < 8 || ifd0 > size || size - ifd0 < 2) return std::nullopt;
  const std::size_t count = u16(ifd0);
  if ((size - ifd0 - 2) / 12 < count) return std::nullopt;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = ifd0 + 2 + 12 * i;
    if (u16(entry) != 274) continue;
    if (u16(entry + 2) != 3 || u32(entry + 4) != 1) return std::nullopt;  // one SHORT
    return static_cast<std::uint16_t>(u16(entry + 8));
  }
  return std::nullopt;
}

Picture_Header Picture_Header_Read(const unsigned char* b, std::size_t size) {
  Picture_Header h;
  h.file_bytes = static_cast<std::int64_t>(size);
  h.broken = true;
  if (size >= 2 && b[0] == 'B' && b[1] == 'M') {
    h.kind = Picture_Kind::Bmp;
    Bmp_Read(b, size, h);
  } else if (size >= 3 && std::memcmp(b, "GIF", 3) == 0) {
    h.kind = Picture_Kind::Gif;
    Gif_Read(b, size, h);
  } else if (size >= 2 && b[0] == 0xFF && b[1] == 0xD8) {
    h.kind = Picture_Kind::Jpg;
    h.frame = Jpeg_Frame_Read(b, size);
    if (h.frame) {
      h.broken = false;
      h.stored = {h.frame->width, h.frame->height};
      h.decoder_bytes = Jpeg_Decoder_Bytes(*h.frame);
      const auto tiff = Jpeg_Exif_Tiff(b, size);
      h.orientation = Picture_Orientation(tiff ? Tiff_Orientation(*tiff).value_or(1) : 1);
    }
  } else if (size >= 4 && Le32(b, size, 0) == 0x9AC6CDD7) {
    h.kind = Picture_Kind::Wmf;
    Wmf_Read(b, size, h);
  } else {
    h.broken = false;  // not broken: of no kind at all
  }
  return h;
}

namespace {
Picture_Size Held_Size(const Picture_Header& h, const Picture_Want& want) {
  const Picture_Size natural = Orientation_Turns(h.orientation)
                                   ? Picture_Size{h.stored.height, h.stored.width}
                                   : h.stored;
  if (Picture_Size_Allowed(natural.width, natural.height)) return natural;
  if (!Picture_Decode_Allowed(natural.width, natural.height)) return {};
  return Picture_Wanted_Size(natural, want);
}
}  // namespace

std::int64_t Picture_Cost(const Picture_Header& h, const Picture_Want& want) {
  const Picture_Size held = Held_Size(h, want);
  return h.file_bytes + h.decoder_bytes + 16 * std::int64_t{held.width} * held.height;
}

bool Picture_Header_Allowed(const Picture_Header& h, const Picture_Want& want) {
  if (h.kind == Picture_Kind::Unknown || h.broken) return false;
  if (h.kind != Picture_Kind::Wmf) {
    const Picture_Size held = Held_Size(h, want);
    if (!Picture_Size_Allowed(held.width, held.height)) return false;
  }
  return Picture_Cost(h, want) <= Picture_Memory_Limit;
}

// ---- Turning a photo upright ----

Pixel_Rect Upright_Source_Rect(int orientation, Picture_Size held, Picture_Size stored) {
  const Pixel_Place a = Stored_Place(orientation, {0, 0}, stored);
  const Pixel_Place b = Stored_Place(orientation, {held.width - 1, held.height - 1}, stored);
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) - std::min(a.x, b.x) + 1,
          std::max(a.y, b.y) - std::min(a.y, b.y) + 1};
}

void Upright_Strip_Put(int orientation, const Pixel_Rect& strip, Picture_Size full,
                       const std::uint32_t* pixels, std::uint32_t* to, Picture_Size held) {
  if (orientation < 2 || orientation > 8) {
    // Upright: each row as it is, cut to the picture held.
    const std::int32_t first = std::max(strip.x, 0);
    const std::int32_t last = std::min(strip.x + strip.width, held.width);
    for (std::int32_t r = 0; r < strip.height && first < last; ++r) {
      const std::int32_t y = strip.y + r;
      if (y < 0 || y >= held.height) continue;
      std::memcpy(to + std::size_t(y) * held.width + first,
                  pixels + std::size_t(r) * strip.width + (first - strip.x),
                  std::size_t(last - first) * sizeof *to);
    }
    return;
  }
  for (std::int32_t r = 0; r < strip.height; ++r)
    for (std::int32_t c = 0; c < strip.width; ++c) {
      const Pixel_Place p = Upright_Place(orientation, {strip.x + c, strip.y + r}, full);
      if (p.x < 0 || p.y < 0 || p.x >= held.width || p.y >= held.height) continue;
      to[std::size_t(p.y) * held.width + p.x] = pixels[std::size_t(r) * strip.width + c];
    }
}

}  // namespace plinvar
