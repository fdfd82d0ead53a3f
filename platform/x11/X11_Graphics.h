// The graphics calls as X requests: block copies are XCopyArea, fills XFillRectangle, a
// COLORONCOLOR scaled copy one copy per run of whole columns and rows, so that no pixel passes
// through the program. The desktop is the picture of the screen the daemon saved before it
// blanked it, else what the screen showed under the hack's window when it was first asked for;
// where the user keeps the desktop from hacks, or none can be had, the built-in picture fitted
// to the window stands in for it.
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

  // Whether the user lets hacks show the desktop (grabDesktopImages); off, the desktop is never
  // read.
  bool desktop_allowed = true;
  // Whether the screen under the hack's window shows the desktop: not under the daemon, whose
  // own blank window covers it.
  bool screen_shows_desktop = true;

 private:
  // What stands for the desktop: the daemon's picture of it, else the screen as first seen;
  // 0 where the desktop may not or cannot be had.
  Pixmap Desktop_Source();
  // The built-in picture fitted to a window of that size, centred on black.
  Pixmap Builtin_Desktop(int width, int height);

  X11_Session& session_;
  Canvas desktop_;
  Pixmap kept_screen_ = 0, builtin_ = 0;
  Pixmap scratch_ = 0;  // the columns of a scaled copy before its rows are laid down
  int scratch_width_ = 0, scratch_height_ = 0;
};

}  // namespace plinvar::x11
