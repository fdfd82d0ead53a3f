// The picture loader on the system's own decoders (the Windows Imaging Component for bmp, gif
// and jpg, OleLoadPicture for the rest), over the file's bytes read into memory (or bytes
// handed over). The pictures themselves are in picture.h.
#pragma once
#include <objidl.h>

#include <cstddef>

#include "platform/pictures.h"

namespace plinvar::win32 {

class Win32_Pictures final : public Pictures {
 public:
  Win32_Pictures() = default;
  ~Win32_Pictures() override;
  Win32_Pictures(const Win32_Pictures&) = delete;
  Win32_Pictures& operator=(const Win32_Pictures&) = delete;
  using Pictures::Load_Picture;
  std::unique_ptr<Picture> Load_Picture(std::string_view path, const Picture_Want& want) override;
  std::unique_ptr<Picture> Load_Picture_Bytes(std::string_view bytes) override;

 private:
  // Loads the picture in the movable global memory, which it takes over.
  std::unique_ptr<Picture> Load_Global(void* memory, std::size_t size, const Picture_Want& want);
  std::unique_ptr<Picture> Load_Wic(IStream* stream, const unsigned char* bytes, std::size_t size,
                                    const Picture_Want& want, bool& transparent);
  std::unique_ptr<Picture> Load_Ole(IStream* stream, std::size_t size);
  bool com_tried_ = false, com_owned_ = false;
  void* factory_ = nullptr;  // the imaging component's factory, once made
};

// What the bytes' header claims stays within the loader's limits, and an uncompressed bmp holds
// all the bits its header claims (the system's loader copies them trusting the header). Bytes
// of any other kind are left to the loader: a metafile has no pixels of its own.
bool Picture_Header_Fits(const unsigned char* bytes, std::size_t size);

}  // namespace plinvar::win32
