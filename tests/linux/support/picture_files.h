// Picture files the tests write: uncompressed 24-bit bitmaps of the colours a function gives,
// and a temporary folder that goes with the test.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/types.h"

namespace plinvar::test {

void Bmp_Write(const std::string& path, int width, int height,
               const std::function<Rgb(int, int)>& color);
void Bytes_Write(const std::string& path, const std::string& bytes);
// A baseline jpg as cameras write it, through cjpeg, a row at a time: a picture of any size
// costs the test a row of memory.
void Jpeg_Write(const std::string& path, int width, int height,
                const std::function<Rgb(int, int)>& color);

class Temp_Folder {
 public:
  Temp_Folder();
  ~Temp_Folder();
  Temp_Folder(const Temp_Folder&) = delete;
  Temp_Folder& operator=(const Temp_Folder&) = delete;
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace plinvar::test
