// One X11 world for a test: its own connection to the test's Xvfb screen and the hack's
// platform over it, and what a test reads and writes on the server behind the seam.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/x11/X11_Platform.h"

namespace plinvar::test {

class X_World {
 public:
  // `target`: the window the hack would be given; 0 for windows of its own.
  explicit X_World(Window target = 0);
  ~X_World();
  X_World(const X_World&) = delete;
  X_World& operator=(const X_World&) = delete;

  ::Display* display;
  std::unique_ptr<x11::X11_Platform> platform;
  Platform seam;

  // Pixels of a drawable, row by row, as the seam's colours.
  std::vector<Rgb> Pixels(Drawable drawable, int x, int y, int width, int height);
  Rgb Pixel(Drawable drawable, int x, int y);
  // What a canvas (a drawing handle) holds at (x, y) of its own coordinates.
  Rgb Pixel(Dc dc, int x, int y);
  // Puts pixels of the colours the function gives onto the drawable.
  void Put(Drawable drawable, int width, int height, const std::function<Rgb(int, int)>& color);
};

// A window of the test's own, painted with the colours the function gives for its pixels, and
// mapped: the stand-in for a window a host hands the hack by its id.
Window Test_Window(::Display* display, int width, int height,
                   const std::function<Rgb(int, int)>& color);

// Whether every pixel of a drawable still shows what the function gives.
long Pixels_Unlike(X_World& world, Drawable drawable, int width, int height,
                   const std::function<Rgb(int, int)>& color);

}  // namespace plinvar::test
