// The test's X world: connection, pixel reads with XGetImage, pixel writes with XPutImage.
#include "support/x_world.h"


#include <X11/Xutil.h>

#include <stdexcept>

namespace plinvar::test {

namespace {
::Display* Open() {
  ::Display* display = XOpenDisplay(nullptr);
  if (!display) throw std::runtime_error("no X display: the tests run on the Xvfb their script starts");
  return display;
}
}  // namespace

// Members are initialised in the order the class declares them, and each needs the one before: the
// connection, the platform over it, the seam from the platform.
X_World::X_World(Window target)
    : display(Open()),
      platform(std::make_unique<x11::X11_Platform>(display, target)),
      seam(platform->Seam()) {}

X_World::~X_World() {
  // The platform works over this connection, so it goes first; left to the member's own
  // destruction, it would go after the display is closed.
  platform.reset();
  XCloseDisplay(display);
}

std::vector<Rgb> X_World::Pixels(Drawable drawable, int x, int y, int width, int height) {
  XSync(display, False);
  std::vector<Rgb> pixels;
  XImage* image = XGetImage(display, drawable, x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  // Without an image the result is empty, which the single-pixel read turns into 0xFFFFFFFF.
  if (!image) return pixels;
  pixels.reserve(static_cast<std::size_t>(width) * height);
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column)
      pixels.push_back(platform->session.Rgb_Of_Pixel(XGetPixel(image, column, row)));
  XDestroyImage(image);
  return pixels;
}

Rgb X_World::Pixel(Drawable drawable, int x, int y) {
  const auto pixels = Pixels(drawable, x, y, 1, 1);
  return pixels.empty() ? 0xFFFFFFFF : pixels[0];
}

Rgb X_World::Pixel(Dc dc, int x, int y) {
  const x11::Canvas& canvas = *x11::Canvas_Of(dc);
  // A canvas can start at an offset inside its drawable, so a point outside it could still hit a
  // pixel of the drawable; the bounds check answers 0xFFFFFFFF instead.
  if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) return 0xFFFFFFFF;
  return Pixel(canvas.drawable, canvas.x + x, canvas.y + y);
}

void X_World::Put(Drawable drawable, int width, int height,
                  const std::function<Rgb(int, int)>& color) {
  const x11::X11_Session& session = platform->session;
  // Given 0 bytes per line, Xlib works out the row length from the width, padded to 32 bits; the
  // buffer can be sized only after that.
  XImage* image = XCreateImage(display, session.visual, static_cast<unsigned>(session.depth),
                               ZPixmap, 0, nullptr, static_cast<unsigned>(width),
                               static_cast<unsigned>(height), 32, 0);
  // XDestroyImage frees the data along with the image, so it has to come from malloc.
  image->data = static_cast<char*>(std::malloc(static_cast<std::size_t>(image->bytes_per_line) * height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) XPutPixel(image, x, y, session.Pixel_Of(color(x, y)));
  XPutImage(display, drawable, session.draw_gc, image, 0, 0, 0, 0, static_cast<unsigned>(width),
            static_cast<unsigned>(height));
  XDestroyImage(image);
  XSync(display, False);
}

Window Test_Window(::Display* display, int width, int height,
                   const std::function<Rgb(int, int)>& color) {
  const int screen = DefaultScreen(display);
  // Its picture is its background pixmap: the server repaints it whenever it is uncovered.
  X_World painter;
  const Pixmap picture = XCreatePixmap(display, RootWindow(display, screen),
                                       static_cast<unsigned>(width), static_cast<unsigned>(height),
                                       static_cast<unsigned>(DefaultDepth(display, screen)));
  // The pixmap is made on the caller's connection but painted over the painter's. The sync makes
  // sure the server has it before the other connection names it.
  XSync(display, False);
  painter.Put(picture, width, height, color);
  XSetWindowAttributes attributes;
  attributes.background_pixmap = picture;
  // Keeps a window manager from redirecting the map request or framing the window.
  attributes.override_redirect = True;
  const Window window =
      XCreateWindow(display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(width),
                    static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                    CWBackPixmap | CWOverrideRedirect, &attributes);
  // Selected before mapping, or the MapNotify awaited below could be missed and the loop would
  // block.
  XSelectInput(display, window, StructureNotifyMask);
  XMapRaised(display, window);
  XEvent event;
  do XWindowEvent(display, window, StructureNotifyMask, &event);
  while (event.type != MapNotify);
  // The server keeps the pixmap's contents for as long as the window uses it as background, so
  // only the id is given up here.
  XFreePixmap(display, picture);
  XSync(display, False);
  return window;
}

// Counts the pixels that differ, by exact comparison: 0 means the whole area matches.
long Pixels_Unlike(X_World& world, Drawable drawable, int width, int height,
                   const std::function<Rgb(int, int)>& color) {
  const auto pixels = world.Pixels(drawable, 0, 0, width, height);
  long unlike = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (pixels[static_cast<std::size_t>(y) * width + x] != color(x, y)) ++unlike;
  return unlike;
}

}  // namespace plinvar::test
