// A picture from the system's loader, drawn into a DC: what a picture box or a picture element
// of the win32 toolkit shows. Only the win32 backend sees it.
#pragma once
#include <ocidl.h>
#include <windows.h>

#include "platform/pictures.h"

namespace plinvar::win32 {

class Win32_Picture final : public Picture {
 public:
  // Takes over the reference; the size is that of its pixels, `natural` the whole upright
  // picture's.
  Win32_Picture(IPicture* picture, int width, int height, Picture_Size natural);
  ~Win32_Picture() override;
  Win32_Picture(const Win32_Picture&) = delete;
  Win32_Picture& operator=(const Win32_Picture&) = delete;
  std::int32_t Width() const override { return width_; }
  std::int32_t Height() const override { return height_; }
  Picture_Size Natural() const override { return natural_; }

  // Draws the picture into the rectangle, stretched to it; its transparent parts leave the DC
  // as it was.
  void Render(HDC dc, int x, int y, int width, int height) const;
  // A bitmap without transparency: drawing it covers every pixel of its rectangle.
  bool Opaque() const { return opaque_bitmap_ != nullptr; }

 private:
  IPicture* picture_;
  int width_, height_;
  Picture_Size natural_;
  HBITMAP opaque_bitmap_ = nullptr;  // a bitmap without transparency, copied as it is
};

}  // namespace plinvar::win32
