// The picture loader: bmp, gif, jpg and wmf files at their natural size in pixels.
// No backend yet: the picture staging is the first to need it.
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

class Pictures {
 public:
  virtual ~Pictures() = default;
  // Nothing when the file is missing, unreadable or not a picture the loader takes.
  virtual std::unique_ptr<Picture> Load_Picture(std::string_view path) = 0;
};

}  // namespace plinvar
