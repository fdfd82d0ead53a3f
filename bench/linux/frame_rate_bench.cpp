// Frames per second of the hack's saver (its load step and shimmer through the seam on the X11
// backend, as plinvar runs them) against a bare Xlib loop making the same 3,185 copies of 16 x
// 16 blocks a frame with the same amplitude schedule, on one 1024 x 768 window of the Xvfb
// screen. Each round times both, one after the other, and ends with a round trip so that what
// is timed is the server's work and not only the requests queued. Goal: the median of the
// rounds' ratios is 0.95 or better.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/x11/X11_Platform.h"
#include "saver/Plinvar_A.h"
#include "saver/Shimmer.h"
#include "tests/shared/pass_through_toolkit.h"

#include <X11/Xlib.h>
#include <cmath>

namespace plinvar::x11 {
namespace {

constexpr long Frames_Per_Round = 600;
constexpr double Goal = 0.95;
constexpr int Width = 1024, Height = 768;

struct Frames_Done {};

class Counting_Toolkit final : public testing::Pass_Through_Toolkit {
 public:
  Counting_Toolkit(X11_Toolkit& real, ::Display* display, long frames)
      : Pass_Through_Toolkit(real), display_(display), frames_(frames) {}
  void Pump() override {
    real_.Pump();
    if (pumps_ == 0) start_ = Seconds_Now();
    if (++pumps_ > frames_) {
      XSync(display_, False);
      seconds = Seconds_Now() - start_;
      throw Frames_Done{};
    }
  }
  [[noreturn]] void End_Process() override { std::abort(); }
  double seconds = 0;

 private:
  ::Display* display_;
  long frames_, pumps_ = 0;
  double start_ = 0;
};

double Hack_Frames_Per_Second(Window window) {
  ::Display* display = XOpenDisplay(nullptr);
  double fps = 0;
  {
    X11_Platform platform(display, window);
    // -delay 0: unpaced, as fast as the server takes the frames.
    platform.toolkit.frame_delay_us = 0;
    Counting_Toolkit toolkit(platform.toolkit, display, Frames_Per_Round);
    Platform seam{toolkit,          platform.graphics, platform.profile,
                  platform.files,   platform.random,   platform.multimedia,
                  platform.shell,   platform.pictures};
    Plinvar_B module;
    module.Bgm_Mode = 1;
    Plinvar_A saver(module, seam, Saver_Launch{.mode_letter = U'S', .command_line_empty = false});
    try {
      saver.Load();
    } catch (const Frames_Done&) {
    }
    fps = Frames_Per_Round / toolkit.seconds;
  }
  XCloseDisplay(display);
  return fps;
}

// The bare loop: the desktop copied into a pixmap once, then per frame every block copied from
// it at its random displacement, and the pending events drained.
double Bare_Frames_Per_Second(Window window) {
  ::Display* display = XOpenDisplay(nullptr);
  XGCValues values;
  values.graphics_exposures = False;
  values.subwindow_mode = IncludeInferiors;
  GC gc = XCreateGC(display, window, GCGraphicsExposures | GCSubwindowMode, &values);
  const Pixmap master = XCreatePixmap(display, window, Width, Height,
                                      static_cast<unsigned>(DefaultDepth(display, DefaultScreen(display))));
  XCopyArea(display, DefaultRootWindow(display), master, gc, 0, 0, Width, Height, 0, 0);
  Single_Generator generator;
  const int last_column = Width / 16, last_row = Height / 16;  // 64 x 48: 65 x 49 = 3,185 blocks
  Wave_State wave;
  XSync(display, False);
  const double start = Seconds_Now();
  for (long frame = 0; frame < Frames_Per_Round; ++frame) {
    const double low = -wave.Wave_Amp, span = 2.0 * wave.Wave_Amp + 1.0;
    for (int column = 0; column <= last_column; ++column)
      for (int row = 0; row <= last_row; ++row) {
        const float dx = static_cast<float>(low + generator.Next() * span);
        const float dy = static_cast<float>(low + generator.Next() * span);
        XCopyArea(display, master, window, gc, column * 16, row * 16, 16, 16,
                  static_cast<int>(std::lrint(column * 16 + static_cast<double>(dx))),
                  static_cast<int>(std::lrint(row * 16 + static_cast<double>(dy))));
      }
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
    }
    XFlush(display);
    Wave_Step(wave);
  }
  XSync(display, False);
  const double seconds = Seconds_Now() - start;
  XFreePixmap(display, master);
  XFreeGC(display, gc);
  XCloseDisplay(display);
  return Frames_Per_Round / seconds;
}

int Bench(int rounds) {
  ::Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "frame_rate_bench: no X display\n");
    return 1;
  }
  // The window both draw on, with a picture of its own to shimmer.
  const int screen = DefaultScreen(display);
  XSetWindowAttributes attributes;
  attributes.override_redirect = True;
  attributes.background_pixel = 0x336699;
  const Window window = XCreateWindow(display, RootWindow(display, screen), 0, 0, Width, Height, 0,
                                      CopyFromParent, InputOutput, CopyFromParent,
                                      CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(display, window);
  XSync(display, False);
  std::vector<double> ratios;
  double best_hack = 0, best_bare = 0;
  for (int round = 1; round <= rounds; ++round) {
    const double hack = Hack_Frames_Per_Second(window);
    const double bare = Bare_Frames_Per_Second(window);
    best_hack = std::max(best_hack, hack);
    best_bare = std::max(best_bare, bare);
    ratios.push_back(hack / bare);
    std::printf("  round %2d: hack %7.1f frames/s, bare Xlib loop %7.1f frames/s, ratio %.3f\n",
                round, hack, bare, hack / bare);
  }
  std::sort(ratios.begin(), ratios.end());
  const double median = ratios[ratios.size() / 2];
  std::printf("  best: hack %.1f frames/s, bare %.1f frames/s (%d x %d, 3,185 blocks a frame)\n",
              best_hack, best_bare, Width, Height);
  std::printf("  median ratio %.3f (goal %.2f or more: %s)\n", median, Goal,
              median >= Goal ? "met" : "missed");
  XDestroyWindow(display, window);
  XCloseDisplay(display);
  return 0;
}

}  // namespace
}  // namespace plinvar::x11

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 9;
  return plinvar::x11::Bench(rounds > 0 ? rounds : 9);
}
