// The connection's shared pieces: the two copying contexts, the colour conversion of a
// TrueColor visual, pixmaps and fills.
#include <algorithm>

#include "platform/x11/X11_Session.h"

namespace plinvar::x11 {

// Takes visual and depth from the given window, or from the root when there is none, and builds
// everything else to match. The masks of that visual become three channels, through which Pixel_Of
// and Rgb_Of_Pixel convert colours. Depth must be settled before Create_Pixmap is called, and the
// contexts come last, since a context serves only drawables of the depth it was made with.
X11_Session::X11_Session(::Display* d, Window given, Own_Window_Look look)
    : display(d), screen(DefaultScreen(d)), root(RootWindow(d, screen)), target(given) {
  XWindowAttributes attributes;
  XGetWindowAttributes(display, target ? target : root, &attributes);
  visual = attributes.visual;
  depth = attributes.depth;
  if (!target && look.visual) {
    visual = look.visual;
    depth = look.depth;
  }
  // Another visual than the root's needs a colormap of its own to make a window with.
  if (!target && (look.own_colormap || visual != attributes.visual))
    colormap = XCreateColormap(display, root, visual, AllocNone);
  if (visual->c_class != TrueColor && visual->c_class != DirectColor)
    throw std::runtime_error("the screen needs a TrueColor visual");
  red_ = Channel_Of(visual->red_mask);
  green_ = Channel_Of(visual->green_mask);
  blue_ = Channel_Of(visual->blue_mask);
  XGCValues values;
  // Without this, copies made with these contexts would queue exposure events on the connection.
  values.graphics_exposures = False;
  values.subwindow_mode = ClipByChildren;
  const Pixmap like = Create_Pixmap(1, 1);
  draw_gc = XCreateGC(display, like, GCGraphicsExposures | GCSubwindowMode, &values);
  screen_gc = XCreateGC(display, like, GCGraphicsExposures | GCSubwindowMode, &values);
  // Copies through this context take in what child windows show, instead of being clipped by them.
  values.subwindow_mode = IncludeInferiors;
  grab_gc = XCreateGC(display, like, GCGraphicsExposures | GCSubwindowMode, &values);
  XFreePixmap(display, like);
}

X11_Session::~X11_Session() {
  if (colormap) XFreeColormap(display, colormap);
  XFreeGC(display, draw_gc);
  XFreeGC(display, screen_gc);
  XFreeGC(display, grab_gc);
}

X11_Session::Channel X11_Session::Channel_Of(unsigned long mask) {
  Channel channel;
  // A zero mask would never leave the loop below.
  if (!mask) return channel;
  // A mask of 0x7E0 gives shift 5 and then bits 6.
  while (!(mask & 1)) {
    mask >>= 1;
    ++channel.shift;
  }
  while (mask & 1) {
    mask >>= 1;
    ++channel.bits;
  }
  return channel;
}

namespace {
// For 5 bits 255 becomes 31; for 10 bits it becomes 1020.
unsigned long Scale_To(unsigned value, int bits) {
  return bits >= 8 ? static_cast<unsigned long>(value) << (bits - 8) : value >> (8 - bits);
}
unsigned Scale_From(unsigned long value, int bits) {
  if (bits >= 8) return static_cast<unsigned>(value >> (bits - 8));
  // Fewer bits: the top ones repeated, so that the brightest value is 255.
  unsigned out = static_cast<unsigned>(value << (8 - bits));
  // With 5 bits, 31 is first 248, then 248 | 7 = 255.
  for (int have = bits; have < 8; have += bits) out |= out >> have;
  return out & 0xFF;
}
}  // namespace

// Red is the low byte of an Rgb: with a red mask of 0xF800, 0x0000FF gives pixel 0xF800.
unsigned long X11_Session::Pixel_Of(Rgb color) const {
  return Scale_To(color & 0xFF, red_.bits) << red_.shift |
         Scale_To((color >> 8) & 0xFF, green_.bits) << green_.shift |
         Scale_To((color >> 16) & 0xFF, blue_.bits) << blue_.shift;
}

Rgb X11_Session::Rgb_Of_Pixel(unsigned long pixel) const {
  const auto part = [pixel](const Channel& c) {
    return Scale_From((pixel >> c.shift) & ((1ul << c.bits) - 1), c.bits);
  };
  return Rgb_Of(static_cast<int>(part(red_)), static_cast<int>(part(green_)),
                static_cast<int>(part(blue_)));
}

// X refuses a pixmap with a zero side, so an empty box still gets one pixel. The caller frees it,
// and its contents are undefined until drawn.
Pixmap X11_Session::Create_Pixmap(int width, int height) {
  return XCreatePixmap(display, root, static_cast<unsigned>(std::max(width, 1)),
                       static_cast<unsigned>(std::max(height, 1)), static_cast<unsigned>(depth));
}

void X11_Session::Fill(Drawable drawable, int x, int y, int width, int height, Rgb color) {
  // Callers may pass empty leftovers, as X11_Surface::Paint does; a negative size would turn huge
  // in the unsigned casts.
  if (width <= 0 || height <= 0) return;
  XSetForeground(display, draw_gc, Pixel_Of(color));
  XFillRectangle(display, drawable, draw_gc, x, y, static_cast<unsigned>(width),
                 static_cast<unsigned>(height));
}

}  // namespace plinvar::x11
