// The connection to the X server that every group of the X11 backend draws through, the
// window the hack was given, and what a drawing handle stands for: a place on a server-side
// drawable. Only the X11 backend sees it.
#pragma once
// The seam first: X defines None, Bool and Status as macros, which its names must not meet.
#include "platform/Platform.h"

#include <X11/Xlib.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/graphics.h"
#include "platform/types.h"

namespace plinvar::x11 {

// What a Dc points at: a rectangle of a window or a pixmap. Copies are clipped to it, and its
// corner is the origin of the handle's coordinates.
struct Canvas {
  Drawable drawable = 0;
  int x = 0, y = 0, width = 0, height = 0;
  // Copies from it take what the windows over it show too (the desktop as the user sees it).
  bool include_inferiors = false;
  // A place on a window: copies onto it leave out the corner the frame rate is written in.
  bool on_screen = false;
  std::int32_t stretch_mode = Blackonwhite;
};

// The largest side of a pixmap or window: X's sizes are 16-bit.
constexpr int X_Pixmap_Side = 32767;

inline Dc Dc_Of(Canvas& canvas) { return Dc{reinterpret_cast<std::uintptr_t>(&canvas)}; }
inline Canvas* Canvas_Of(Dc dc) { return reinterpret_cast<Canvas*>(dc.value); }

// What the Linux build has no use for: a call of it is a fault of the caller, said plainly.
struct Not_On_Linux : std::logic_error {
  explicit Not_On_Linux(const std::string& what)
      : std::logic_error(what + " is not part of the Linux build") {}
};

// How a window of the program's own looks (-visual, -install): a given window has its own.
struct Own_Window_Look {
  Visual* visual = nullptr;  // none: the screen's default
  int depth = 0;
  bool own_colormap = false;
};

class X11_Session {
 public:
  // Takes over the connection. `target`: the window to draw on (the root, the daemon's window,
  // a window by id), or 0 for a window of the program's own, which has the look given.
  X11_Session(::Display* display, Window target, Own_Window_Look look = {});
  ~X11_Session();
  X11_Session(const X11_Session&) = delete;
  X11_Session& operator=(const X11_Session&) = delete;

  ::Display* display;
  int screen;
  Window root;
  Window target;
  Visual* visual;
  int depth;
  // For a window of its own: 0 takes its parent's.
  Colormap colormap = 0;
  // ClipByChildren for drawing, IncludeInferiors for taking the desktop; neither asks for
  // exposure events, which would flood the queue with thousands of copies a frame.
  GC draw_gc, grab_gc;
  // Copies onto a window: draw_gc's, clipped to leave out the frame rate's corner while it is
  // shown.
  GC screen_gc;
  GC Copy_Gc(const Canvas& to, const Canvas& from) const {
    return from.include_inferiors ? grab_gc : to.on_screen ? screen_gc : draw_gc;
  }

  unsigned long Pixel_Of(Rgb color) const;
  Rgb Rgb_Of_Pixel(unsigned long pixel) const;

  // A pixmap of the screen's depth, at least 1 x 1 (X has no empty drawables).
  Pixmap Create_Pixmap(int width, int height);
  void Fill(Drawable drawable, int x, int y, int width, int height, Rgb color);

  // Set when the window the hack draws on is gone: nothing may touch it any more.
  bool target_gone = false;

 private:
  struct Channel {
    int shift = 0, bits = 0;
  };
  static Channel Channel_Of(unsigned long mask);
  Channel red_, green_, blue_;
};

}  // namespace plinvar::x11
