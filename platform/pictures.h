// The picture loader: bmp, gif, jpg and wmf pictures upright at their natural size in pixels,
// from a file or from bytes already in memory (a picture shipped inside the program). A picture
// box takes a loaded picture through Surface::Set_Picture_Sized.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string_view>

namespace plinvar {

struct Picture_Size {
  std::int32_t width = 0, height = 0;
  friend bool operator==(const Picture_Size&, const Picture_Size&) = default;
};

class Picture {
 public:
  virtual ~Picture() = default;
  // The pixels it holds.
  virtual std::int32_t Width() const = 0;
  virtual std::int32_t Height() const = 0;
  // The whole upright picture's size. A picture that holds less than that holds the part of it
  // that was wanted (Picture_Want).
  virtual Picture_Size Natural() const = 0;
};

// No picture held may exhaust memory: one of more pixels than this is not held whole. 64 Mi
// pixels take 256 MiB at 32 bits a pixel and hold the largest camera pictures (60 megapixels);
// a staging holds such a bitmap three times at once (the picture on show and its box's kept
// image while the next one is loaded). No file larger than such a picture stored uncompressed
// is read.
constexpr std::int64_t Picture_Pixel_Limit = std::int64_t{1} << 26;
constexpr std::int64_t Picture_File_Limit = Picture_Pixel_Limit * 4 + (std::int64_t{1} << 16);
// A larger picture is decoded only for what is shown of it, but a decoder may still hold the
// whole of it while it works (the system's jpg decoder under Wine does, at 3 bytes a pixel):
// 256 Mi pixels, 768 MiB there, take a 200-megapixel photo; a picture claiming more is refused.
constexpr std::int64_t Picture_Decode_Limit = std::int64_t{1} << 28;

constexpr bool Picture_Size_Allowed(std::int64_t width, std::int64_t height) {
  return width > 0 && height > 0 && width <= Picture_Pixel_Limit && height <= Picture_Pixel_Limit &&
         width * height <= Picture_Pixel_Limit;
}
constexpr bool Picture_Decode_Allowed(std::int64_t width, std::int64_t height) {
  return width > 0 && height > 0 && width <= Picture_Decode_Limit &&
         height <= Picture_Decode_Limit && width * height <= Picture_Decode_Limit;
}

// What is shown of a picture. The Windows loader holds a picture within Picture_Pixel_Limit
// whole, so that it gives the same pixels whatever is wanted, and decodes only this of a larger
// one; the X11 loader holds only this of every picture, so that the X server never holds more
// of a picture than the screen shows:
// - Whole: nothing less than all of it (such a picture is then refused);
// - Fit: all of it, shown scaled so that a wide picture is `width` wide and any other `height`
//   high; it is held at that size or at the decoder's nearest larger scale;
// - Top_Left: its top-left `width` x `height` part at its natural size.
struct Picture_Want {
  enum class Kind : std::uint8_t { Whole, Fit, Top_Left };
  Kind kind = Kind::Whole;
  std::int32_t width = 0, height = 0;
};

// The one fit rule, for the saver's screen, the preview's box and a loader's size alike: a wide
// picture (wider than high) is made as wide as the box, any other as high, the other side in
// proportion. By the picture's own orientation, not the box's shape, so the other side may pass
// the box's edges; a small picture is enlarged. In double precision.
struct Fitted_Size {
  double width = 0, height = 0;
};
constexpr Fitted_Size Picture_Fit(double width, double height, double box_width,
                                  double box_height) {
  if (width > height) return {box_width, height * box_width / width};
  return {width * box_height / height, box_height};
}

// The pixels that hold what is wanted of a picture of natural size `natural` when it is not
// held whole, never more than the picture has; nothing (0 x 0) for Whole. A fitted picture is
// held at its shown size rounded up, so that every pixel shown has one of its own.
inline Picture_Size Picture_Wanted_Size(Picture_Size natural, const Picture_Want& want) {
  const double w = natural.width, h = natural.height;
  double held_w = 0, held_h = 0;
  switch (want.kind) {
    case Picture_Want::Kind::Whole: return {};
    case Picture_Want::Kind::Fit: {
      const Fitted_Size shown = Picture_Fit(w, h, want.width, want.height);
      held_w = shown.width;
      held_h = shown.height;
      break;
    }
    case Picture_Want::Kind::Top_Left:
      held_w = want.width;
      held_h = want.height;
      break;
  }
  const auto side = [](double wanted, std::int32_t whole) {
    return static_cast<std::int32_t>(std::clamp(std::ceil(wanted), 1.0, double(whole)));
  };
  return {side(held_w, natural.width), side(held_h, natural.height)};
}

// The EXIF orientation of a picture: 1 upright, 2 mirrored left to right, 3 turned half round,
// 4 mirrored top to bottom, 5 mirrored along the diagonal from the top-left, 6 to be turned a
// quarter clockwise, 7 mirrored along the other diagonal, 8 to be turned a quarter
// anticlockwise. A tag of any other value counts as 1.
constexpr int Picture_Orientation(std::int64_t tag) { return tag >= 1 && tag <= 8 ? int(tag) : 1; }
// Orientations 5 to 8 swap the stored picture's sides.
constexpr bool Orientation_Turns(int orientation) { return orientation >= 5; }

struct Pixel_Place {
  std::int32_t x = 0, y = 0;
  friend bool operator==(const Pixel_Place&, const Pixel_Place&) = default;
};
// Where the stored pixel (x, y) of a stored picture of `stored` size lands in the upright one.
constexpr Pixel_Place Upright_Place(int orientation, Pixel_Place p, Picture_Size stored) {
  const std::int32_t rx = stored.width - 1 - p.x, by = stored.height - 1 - p.y;
  switch (orientation) {
    case 2: return {rx, p.y};
    case 3: return {rx, by};
    case 4: return {p.x, by};
    case 5: return {p.y, p.x};
    case 6: return {by, p.x};
    case 7: return {by, rx};
    case 8: return {p.y, rx};
    default: return p;
  }
}
// The stored pixel that shows at (x, y) of the upright picture.
constexpr Pixel_Place Stored_Place(int orientation, Pixel_Place u, Picture_Size stored) {
  const std::int32_t rx = stored.width - 1 - u.x, by = stored.height - 1 - u.y;
  switch (orientation) {
    case 2: return {rx, u.y};
    case 3: return {rx, by};
    case 4: return {u.x, by};
    case 5: return {u.y, u.x};
    case 6: return {u.y, stored.height - 1 - u.x};
    case 7: return {stored.width - 1 - u.y, stored.height - 1 - u.x};
    case 8: return {stored.width - 1 - u.y, u.x};
    default: return u;
  }
}

class Pictures {
 public:
  virtual ~Pictures() = default;
  // Nothing when the file is missing, unreadable, not a picture the loader takes, or beyond
  // the limits above.
  virtual std::unique_ptr<Picture> Load_Picture(std::string_view path,
                                                const Picture_Want& want) = 0;
  std::unique_ptr<Picture> Load_Picture(std::string_view path) { return Load_Picture(path, {}); }
  // The same for the bytes of a picture file, held whole.
  virtual std::unique_ptr<Picture> Load_Picture_Bytes(std::string_view bytes) = 0;
};

}  // namespace plinvar
