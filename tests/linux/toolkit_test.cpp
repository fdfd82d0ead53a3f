// The shared toolkit and graphics table on the X11 backend: real windows and pixmaps on the
// test's Xvfb screen, pixels read back with XGetImage, input made by the XTEST extension so
// that the server routes it as it routes a user's, and the real clock for the timers.
#include <gtest/gtest.h>

#include "tests/shared/toolkit_cases.h"

#include "support/x_world.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "platform/x11/X11_Form.h"
#include "saver/Plinvar_A.h"
#include "tests/shared/pass_through_toolkit.h"

namespace plinvar::test {
namespace {

using toolkit_cases::Toolkit_Case;

class X11_Driver final : public toolkit_cases::Toolkit_Driver {
 public:
  Toolkit& toolkit() override { return world_.platform->toolkit; }
  Graphics& graphics() override { return world_.platform->graphics; }
  void Sleep(int ms) override { usleep(static_cast<useconds_t>(ms) * 1000); }
  void Pump_For(int ms) override {
    const double end = x11::Seconds_Now() + ms / 1000.0;
    do {
      toolkit().Pump();
      usleep(5000);
    } while (x11::Seconds_Now() < end);
  }
  // The server has made the events of the input before it answers the sync, so the pump that
  // follows serves them: no wait.
  void Click(Form& form, int box, int x, int y) override {
    int at_x = x, at_y = y;
    Place(form, box, at_x, at_y);
    ::Display* display = world_.display;
    XTestFakeMotionEvent(display, DefaultScreen(display), at_x, at_y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
    toolkit().Pump();
  }
  void Key(Form& form, int box, int key) override {
    auto& x_form = static_cast<x11::X11_Form&>(form);
    x_form.Focus(box);
    ::Display* display = world_.display;
    XSetInputFocus(display, x_form.Window_Handle(), RevertToParent, CurrentTime);
    const KeySym symbol = key >= 'A' && key <= 'Z' ? XK_a + (key - 'A') : static_cast<KeySym>(key);
    const KeyCode code = XKeysymToKeycode(display, symbol);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XSync(display, False);
    toolkit().Pump();
  }
  Rgb Shown(Form& form, int box, int x, int y) override {
    int at_x = x, at_y = y;
    Place(form, box, at_x, at_y);
    return world_.Pixel(world_.platform->session.root, at_x, at_y);
  }
  Rgb Pixel(Dc dc, int x, int y) override { return world_.Pixel(dc, x, y); }

 private:
  // From the drawing area of a box (0: the form) to the screen.
  void Place(Form& form, int box, int& x, int& y) {
    auto& x_form = static_cast<x11::X11_Form&>(form);
    if (box != Form_Element) {
      const x11::X11_Surface& surface = x_form.Box(box);
      x += surface.Pixel_Left() + surface.Inset();
      y += surface.Pixel_Top() + surface.Inset();
    }
    Window child;
    XTranslateCoordinates(world_.display, x_form.Window_Handle(), world_.platform->session.root, x,
                          y, &x, &y, &child);
  }

  X_World world_;
};

class X11_Toolkit_Cases : public ::testing::TestWithParam<Toolkit_Case> {};

TEST_P(X11_Toolkit_Cases, Behaves_As_The_Platform) {
  X11_Driver driver;
  toolkit_cases::Toolkit_Case_Run(GetParam(), driver);
}

INSTANTIATE_TEST_SUITE_P(Shared, X11_Toolkit_Cases,
                         ::testing::ValuesIn(toolkit_cases::Toolkit_Cases()),
                         [](const auto& info) { return info.param.name; });

// The pace of -delay: a pump returns no sooner than the delay after the one before it, so the
// saver's frames are counted over half a second: at 20 ms a frame no more than 26 of them,
// however fast the machine draws (a slow one only draws fewer). No pump waits at delay 0, and
// a window resized while the pump waits is told before the pump returns.
struct Paced_Out {};

class Counting_Toolkit final : public testing::Pass_Through_Toolkit {
 public:
  Counting_Toolkit(Toolkit& real, double seconds) : Pass_Through_Toolkit(real), seconds_(seconds) {}
  void Pump() override {
    real_.Pump();
    const double now = x11::Seconds_Now();
    if (pumps == 0) start_ = now;
    if (pumps > 0) shortest_gap = std::min(shortest_gap, now - last_);
    last_ = now;
    ++pumps;
    if (now - start_ >= seconds_) throw Paced_Out{};
  }
  [[noreturn]] void End_Process() override { throw Paced_Out{}; }
  long pumps = 0;
  double shortest_gap = 1e9;

 private:
  double seconds_, start_ = 0, last_ = 0;
};

TEST(X11_Pace, Frames_Start_No_Sooner_Than_The_Delay_After_The_Last) {
  ::Display* host = XOpenDisplay(nullptr);
  const Window window = Test_Window(host, 160, 120, [](int x, int y) { return Rgb_Of(x, y, 99); });
  {
    X_World world(window);
    world.platform->toolkit.frame_delay_us = 20000;
    Counting_Toolkit counting(world.platform->toolkit, 0.5);
    auto& p = *world.platform;
    Platform seam{counting, p.graphics, p.profile, p.files, p.random, p.multimedia, p.shell, p.pictures};
    Plinvar_B module;
    module.Bgm_Mode = 1;
    Plinvar_A saver(module, seam, Saver_Launch{.mode_letter = U'S', .command_line_empty = false});
    EXPECT_THROW(saver.Load(), Paced_Out);
    EXPECT_LE(counting.pumps, 26) << "frames in half a second at 20 ms a frame";
    EXPECT_GE(counting.shortest_gap, 0.0199) << "seconds from one frame to the next at the least";
  }
  XDestroyWindow(host, window);
  XCloseDisplay(host);
}

class Resize_Seen final : public Form_Events {
 public:
  void Resized() override { ++resized; }
  int resized = 0;
};

TEST(X11_Pace, A_Resize_During_The_Wait_Is_Told_Before_The_Pump_Returns) {
  ::Display* host = XOpenDisplay(nullptr);
  const Window window = Test_Window(host, 160, 120, [](int x, int y) { return Rgb_Of(x, y, 99); });
  {
    X_World world(window);
    auto& toolkit = world.platform->toolkit;
    // Long enough that the resize below lands inside the wait on any machine.
    toolkit.frame_delay_us = 2'000'000;
    Resize_Seen events;
    // Border{}: no frame (X names a macro None).
    const auto form = toolkit.Create_Form({"Plinvar", Border{}, false, true, 0, 0, 160, 120}, events);
    form->Show();
    toolkit.Pump();
    // Resized from another client once the pump below has begun to wait: the host's request
    // goes out when the next pump has already started, as the daemon's would.
    std::thread resizer([&] {
      ::Display* other = XOpenDisplay(nullptr);
      usleep(200000);
      XResizeWindow(other, window, 320, 240);
      XSync(other, False);
      XCloseDisplay(other);
    });
    toolkit.Pump();
    resizer.join();
    EXPECT_EQ(events.resized, 1);
    EXPECT_EQ(toolkit.Screen_Width(), 320);
  }
  XDestroyWindow(host, window);
  XCloseDisplay(host);
}

}  // namespace
}  // namespace plinvar::test
