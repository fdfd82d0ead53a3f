// The graphics calls as X requests: block copies are XCopyArea, fills XFillRectangle, a
// COLORONCOLOR scaled copy one copy per run of whole columns and rows, so that no pixel passes
// through the program. The desktop is the picture of the screen the daemon saved before it
// blanked it, else what the screen shows under the hack's window.
#pragma once
#include "platform/graphics.h"
#include "platform/x11/X11_Session.h"

namespace plinvar::x11 {

class X11_Graphics final : public Graphics {
 public:
  explicit X11_Graphics(X11_Session& session) : session_(session) {}
  ~X11_Graphics() override;
  Handle Desktop_Window() override;
  Dc Get_Dc(Handle window) override;
  std::int32_t Release_Dc(Handle window, Dc dc) override;
  std::int32_t Bit_Blt(Dc destination, std::int32_t x, std::int32_t y, std::int32_t width,
                       std::int32_t height, Dc source, std::int32_t source_x,
                       std::int32_t source_y) override;
  std::int32_t Fill_Rect(Dc destination, Rect area, Rgb color) override;
  std::int32_t Set_Stretch_Blt_Mode(Dc destination, std::int32_t mode) override;
  std::int32_t Stretch_Blt(Dc destination, std::int32_t x, std::int32_t y, std::int32_t width,
                           std::int32_t height, Dc source, std::int32_t source_x,
                           std::int32_t source_y, std::int32_t source_width,
                           std::int32_t source_height) override;
  std::int32_t Draw_Edge(Dc destination, const Rect& rect, std::int32_t edge,
                         std::int32_t flags) override;

  // The pixmap the daemon keeps of the desktop it covered, on the hack's window or the root;
  // 0 when there is none.
  Pixmap Saved_Desktop() const;

 private:
  X11_Session& session_;
  Canvas desktop_;
  Pixmap scratch_ = 0;  // the columns of a scaled copy before its rows are laid down
  int scratch_width_ = 0, scratch_height_ = 0;
};

}  // namespace plinvar::x11
