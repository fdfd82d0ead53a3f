// Copies, fills and scaled copies on server-side drawables, every rectangle clipped on the
// client to both canvases first (integer work per call, none per pixel), and the desktop as
// XScreenSaver hands it to the hacks that show it.

#include <algorithm>
#include <utility>

#include "base/Numeric.h"
#include "platform/pictures.h"
#include "platform/scaling.h"
#include "platform/x11/X11_Graphics.h"
#include "platform/x11/X11_Picture.h"
#include "platform/x11/X11_Pictures.h"
#include "platform/x11/X11_Toolkit.h"

#include <X11/Xatom.h>

namespace plinvar::x11 {
namespace {

// The daemon's own window, the root and the hack's window all stand for the desktop here.
constexpr Handle Desktop_Handle = 1;

// The part of a w x h copy from (sx, sy) to (x, y) that lies inside both canvases.
bool Clip(const Canvas& to, const Canvas& from, int& x, int& y, int& w, int& h, int& sx, int& sy) {
  const auto axis = [](int& at, int& size, int& source_at, int to_size, int from_size) {
    if (source_at < 0) {
      at -= source_at;
      size += source_at;
      source_at = 0;
    }
    if (at < 0) {
      source_at -= at;
      size += at;
      at = 0;
    }
    size = std::min({size, from_size - source_at, to_size - at});
    return size > 0;
  };
  return axis(x, w, sx, to.width, from.width) && axis(y, h, sy, to.height, from.height);
}

}  // namespace

X11_Graphics::~X11_Graphics() {
  for (const Pixmap pixmap : {scratch_, kept_screen_, builtin_})
    if (pixmap) XFreePixmap(session_.display, pixmap);
}

Handle X11_Graphics::Desktop_Window() { return Desktop_Handle; }

Pixmap X11_Graphics::Saved_Desktop() const {
  // Since version 6.06 the daemon saves the screen as it was before blanking on a property of
  // the window it gives the hack (xscreensaver-settings does so for its preview).
  const Atom property = XInternAtom(session_.display, "_SCREENSAVER_SCREENSHOT", True);
  if (property == None) return 0;
  for (const Window window : {session_.target, session_.root}) {
    if (!window) continue;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Pixmap saved = 0;
    if (XGetWindowProperty(session_.display, window, property, 0, 1, False, XA_PIXMAP, &type,
                           &format, &count, &after, &data) == Success &&
        type == XA_PIXMAP && format == 32 && count == 1)
      saved = static_cast<Pixmap>(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    if (saved) return saved;
  }
  return 0;
}

Pixmap X11_Graphics::Desktop_Source() {
  if (!desktop_allowed) return 0;
  if (const Pixmap saved = Saved_Desktop()) return saved;
  if (!screen_shows_desktop) return 0;
  // Taken once: later asks (a resized window) find the desktop as it was, not the shimmer.
  if (!kept_screen_) {
    ::Display* display = session_.display;
    const int w = DisplayWidth(display, session_.screen), h = DisplayHeight(display, session_.screen);
    kept_screen_ = session_.Create_Pixmap(w, h);
    XCopyArea(display, session_.root, kept_screen_, session_.grab_gc, 0, 0,
              static_cast<unsigned>(w), static_cast<unsigned>(h), 0, 0);
  }
  return kept_screen_;
}

Pixmap X11_Graphics::Builtin_Desktop(int width, int height) {
  if (builtin_) XFreePixmap(session_.display, builtin_);
  builtin_ = session_.Create_Pixmap(width, height);
  session_.Fill(builtin_, 0, 0, width, height, Rgb_Of(0, 0, 0));
  const auto picture = X11_Pictures().Load_Picture_Bytes(Builtin_Resource("IMG_PREV"));
  if (!picture) return builtin_;
  const auto& builtin = static_cast<const X11_Picture&>(*picture);
  Canvas from{session_.Create_Pixmap(builtin.Width(), builtin.Height()), 0, 0, builtin.Width(),
              builtin.Height()};
  builtin.Put(session_, from.drawable, 0, 0, Rgb_Of(0, 0, 0));
  Canvas to{builtin_, 0, 0, width, height};
  to.stretch_mode = Coloroncolor;
  const Fitted_Size fitted = Picture_Fit(builtin.Width(), builtin.Height(), width, height);
  const int w = Int32_Nearest(fitted.width), h = Int32_Nearest(fitted.height);
  Stretch_Blt(Dc_Of(to), Int32_Nearest((width - fitted.width) / 2),
              Int32_Nearest((height - fitted.height) / 2), w, h, Dc_Of(from), 0, 0, builtin.Width(),
              builtin.Height());
  XFreePixmap(session_.display, from.drawable);
  return builtin_;
}

Dc X11_Graphics::Get_Dc(Handle window) {
  if (window != Desktop_Handle) throw Not_On_Linux("a drawing handle of a window other than the desktop");
  ::Display* display = session_.display;
  const Window shown = session_.target ? session_.target : session_.root;
  // The hack's window on the screen: its part of the desktop is what it covers.
  int left = 0, top = 0;
  Window child;
  XTranslateCoordinates(display, shown, session_.root, 0, 0, &left, &top, &child);
  XWindowAttributes attributes;
  XGetWindowAttributes(display, shown, &attributes);
  desktop_ = Canvas{};
  if (const Pixmap source = Desktop_Source()) {
    Window ignored;
    int x, y;
    unsigned w, h, border, depth;
    XGetGeometry(display, source, &ignored, &x, &y, &w, &h, &border, &depth);
    desktop_.drawable = source;
    desktop_.x = left;
    desktop_.y = top;
    desktop_.width = std::min(attributes.width, static_cast<int>(w) - left);
    desktop_.height = std::min(attributes.height, static_cast<int>(h) - top);
  } else {
    // The saver copies from the place of its monitor on the screen: a window of its own lies
    // at its place, a given one counts from its own corner.
    const int x = session_.target ? 0 : attributes.x, y = session_.target ? 0 : attributes.y;
    desktop_.drawable = Builtin_Desktop(attributes.width, attributes.height);
    desktop_.x = -x;
    desktop_.y = -y;
    desktop_.width = x + attributes.width;
    desktop_.height = y + attributes.height;
  }
  return Dc_Of(desktop_);
}

std::int32_t X11_Graphics::Release_Dc(Handle window, Dc dc) {
  if (window != Desktop_Handle || Canvas_Of(dc) != &desktop_) return 0;
  desktop_ = Canvas{};
  return 1;
}

std::int32_t X11_Graphics::Bit_Blt(Dc destination, std::int32_t x, std::int32_t y,
                                   std::int32_t width, std::int32_t height, Dc source,
                                   std::int32_t source_x, std::int32_t source_y) {
  const Canvas* to = Canvas_Of(destination);
  const Canvas* from = Canvas_Of(source);
  if (!to || !from || !to->drawable || !from->drawable) return 0;
  if (session_.target_gone) return 0;
  if (!Clip(*to, *from, x, y, width, height, source_x, source_y)) return 1;
  XCopyArea(session_.display, from->drawable, to->drawable, session_.Copy_Gc(*to, *from),
            from->x + source_x,
            from->y + source_y, static_cast<unsigned>(width), static_cast<unsigned>(height),
            to->x + x, to->y + y);
  return 1;
}

std::int32_t X11_Graphics::Fill_Rect(Dc destination, Rect area, Rgb color) {
  const Canvas* to = Canvas_Of(destination);
  if (!to || !to->drawable || session_.target_gone) return 0;
  const int left = std::max(area.left, 0), top = std::max(area.top, 0);
  const int right = std::min(area.right, to->width), bottom = std::min(area.bottom, to->height);
  session_.Fill(to->drawable, to->x + left, to->y + top, right - left, bottom - top, color);
  return 1;
}

std::int32_t X11_Graphics::Set_Stretch_Blt_Mode(Dc destination, std::int32_t mode) {
  Canvas* to = Canvas_Of(destination);
  if (!to || mode < Blackonwhite || mode > 4) return 0;
  return std::exchange(to->stretch_mode, mode);
}

std::int32_t X11_Graphics::Stretch_Blt(Dc destination, std::int32_t x, std::int32_t y,
                                       std::int32_t width, std::int32_t height, Dc source,
                                       std::int32_t source_x, std::int32_t source_y,
                                       std::int32_t source_width, std::int32_t source_height) {
  const Canvas* to = Canvas_Of(destination);
  const Canvas* from = Canvas_Of(source);
  if (!to || !from || !to->drawable || !from->drawable || session_.target_gone) return 0;
  if (width <= 0 || height <= 0 || source_width <= 0 || source_height <= 0) return 0;
  if (to->stretch_mode != Coloroncolor)
    throw Not_On_Linux("a scaled copy that combines the pixels it drops");
  // GDI leaves out the last source column (row) when the destination is one pixel wide (high).
  if (width == 1 && source_width > 1) --source_width;
  if (height == 1 && source_height > 1) --source_height;
  const auto columns = Axis_Runs(source_width, width);
  const auto rows = Axis_Runs(source_height, height);

  // A destination position takes its source along a row from the last of its run, down a
  // column from the first: where that lies inside both canvases. Both are monotonic, so what
  // is copied is one range of columns and one range of rows.
  const auto range = [](const std::vector<Axis_Run>& runs, bool last, int at, int to_size,
                        int source_at, int from_size, int& first, int& end) {
    first = 0;
    end = static_cast<int>(runs.size());
    const auto source_of = [&](int d) { return source_at + (last ? runs[d].last : runs[d].first); };
    while (first < end && (at + first < 0 || source_of(first) < 0)) ++first;
    while (end > first && (at + end - 1 >= to_size || source_of(end - 1) >= from_size)) --end;
  };
  int c0, c1, r0, r1;
  range(columns, true, x, to->width, source_x, from->width, c0, c1);
  range(rows, false, y, to->height, source_y, from->height, r0, r1);
  if (c0 >= c1 || r0 >= r1) return 1;

  // The source rows that the chosen rows take, and room for them at the chosen columns' width.
  const int row_from = source_y + rows[r0].first, row_count = rows[r1 - 1].first - rows[r0].first + 1;
  if (!scratch_ || scratch_width_ < c1 || scratch_height_ < row_count) {
    if (scratch_) XFreePixmap(session_.display, scratch_);
    scratch_width_ = std::max(scratch_width_, c1);
    scratch_height_ = std::max(scratch_height_, row_count);
    scratch_ = session_.Create_Pixmap(scratch_width_, scratch_height_);
  }
  ::Display* display = session_.display;
  GC gc = from->include_inferiors ? session_.grab_gc : session_.draw_gc;
  // Columns: each run of destination columns that take consecutive source columns is one copy.
  for (int c = c0; c < c1;) {
    int end = c + 1;
    while (end < c1 && columns[end].last == columns[end - 1].last + 1) ++end;
    XCopyArea(display, from->drawable, scratch_, gc, from->x + source_x + columns[c].last,
              from->y + row_from, static_cast<unsigned>(end - c), static_cast<unsigned>(row_count),
              c, 0);
    c = end;
  }
  // Rows, the same way, from the columns laid down.
  for (int r = r0; r < r1;) {
    int end = r + 1;
    while (end < r1 && rows[end].first == rows[end - 1].first + 1) ++end;
    XCopyArea(display, scratch_, to->drawable, session_.Copy_Gc(*to, Canvas{}), c0,
              rows[r].first - rows[r0].first, static_cast<unsigned>(c1 - c0),
              static_cast<unsigned>(end - r), to->x + x + c0, to->y + y + r);
    r = end;
  }
  return 1;
}

std::int32_t X11_Graphics::Draw_Edge(Dc, const Rect&, std::int32_t, std::int32_t) {
  throw Not_On_Linux("DrawEdge");
}

}  // namespace plinvar::x11
