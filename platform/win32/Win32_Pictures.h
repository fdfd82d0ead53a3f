// The picture loader on the system's own decoders (the Windows Imaging Component for bmp, gif
// and jpg, OleLoadPicture for metafiles), over the file's bytes read into memory (or bytes
// handed over). The pictures themselves are in picture.h.
#pragma once
#include <objidl.h>

#include <cstddef>

#include "platform/picture_header.h"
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
  std::unique_ptr<Picture> Load_Wic(IStream* stream, const Picture_Header& header,
                                    const Picture_Want& want, bool& transparent);
  std::unique_ptr<Picture> Load_Ole(IStream* stream, std::size_t size);
  bool com_tried_ = false, com_owned_ = false;
  void* factory_ = nullptr;  // the imaging component's factory, once made
};

}  // namespace plinvar::win32
