// The shared toolkit and graphics table on the X11 backend: real windows and pixmaps on the
// test's Xvfb screen, pixels read back with XGetImage, input made by the XTEST extension so
// that the server routes it as it routes a user's, and the real clock for the timers.
#include <gtest/gtest.h>

#include "tests/shared/toolkit_cases.h"

#include "support/x_world.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <unistd.h>

#include "platform/x11/X11_Form.h"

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

}  // namespace
}  // namespace plinvar::test
