// A picture from gdk-pixbuf, turned the way the photo says it was held: what a picture box of
// the X11 toolkit takes. Only the X11 backend sees it.
#pragma once
#include "platform/pictures.h"
#include "platform/types.h"

typedef struct _GdkPixbuf GdkPixbuf;

namespace plinvar::x11 {

class X11_Session;

class X11_Picture final : public Picture {
 public:
  // Takes over the reference. `natural`: the whole upright picture's size, of which it holds
  // what was wanted.
  X11_Picture(GdkPixbuf* pixbuf, Picture_Size natural);
  ~X11_Picture() override;
  X11_Picture(const X11_Picture&) = delete;
  X11_Picture& operator=(const X11_Picture&) = delete;
  std::int32_t Width() const override { return width_; }
  std::int32_t Height() const override { return height_; }
  Picture_Size Natural() const override { return natural_; }
  // Puts the picture onto the drawable at (x, y), its transparent parts over the colour.
  void Put(X11_Session& session, unsigned long drawable, int x, int y, Rgb under) const;

 private:
  GdkPixbuf* pixbuf_;
  std::int32_t width_, height_;
  Picture_Size natural_;
};

}  // namespace plinvar::x11
