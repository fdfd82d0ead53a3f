// The picture loader: bmp, gif, jpg and wmf pictures at their natural size in pixels, from a
// file or from bytes already in memory (a picture shipped inside the program). A picture box
// takes a loaded picture through Surface::Set_Picture_Sized.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

namespace plinvar {

class Picture {
 public:
  virtual ~Picture() = default;
  virtual std::int32_t Width() const = 0;
  virtual std::int32_t Height() const = 0;
};

// No picture may exhaust memory: one of more pixels than this cannot be loaded. 64 Mi pixels
// take 256 MiB at 32 bits a pixel and hold the largest camera pictures (60 megapixels); a
// staging holds such a bitmap three times at once (the picture on show and its box's kept
// image while the next one is loaded). No file larger than such a picture stored uncompressed
// is read.
constexpr std::int64_t Picture_Pixel_Limit = std::int64_t{1} << 26;
constexpr std::int64_t Picture_File_Limit = Picture_Pixel_Limit * 4 + (std::int64_t{1} << 16);

constexpr bool Picture_Size_Allowed(std::int64_t width, std::int64_t height) {
  return width > 0 && height > 0 && width <= Picture_Pixel_Limit && height <= Picture_Pixel_Limit &&
         width * height <= Picture_Pixel_Limit;
}

class Pictures {
 public:
  virtual ~Pictures() = default;
  // Nothing when the file is missing, unreadable, not a picture the loader takes, or beyond
  // the limits above.
  virtual std::unique_ptr<Picture> Load_Picture(std::string_view path) = 0;
  // The same for the bytes of a picture file.
  virtual std::unique_ptr<Picture> Load_Picture_Bytes(std::string_view bytes) = 0;
};

}  // namespace plinvar
