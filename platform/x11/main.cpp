// The entry point of the Linux hack: reads the options, opens the display, finds the window to
// draw on, builds the X11 platform and runs the hack's start-up on it. Ends
// with status 0 on SIGTERM (the daemon's way of ending a hack) and when its window goes.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/x11/X11_Platform.h"
#include "startup/Hack_Main.h"

#include <X11/Xlib.h>

namespace {

using plinvar::x11::X11_Session;
using plinvar::x11::X11_Toolkit;

X11_Session* session_seen = nullptr;
bool window_missing = false;

// The window the hack draws on may go at any moment: a request that meets it gone only says
// so; the pump then unloads the saver.
int On_X_Error(Display*, XErrorEvent* error) {
  if ((error->error_code == BadWindow || error->error_code == BadDrawable) &&
      (!session_seen || error->resourceid == session_seen->target)) {
    window_missing = true;
    if (session_seen) session_seen->target_gone = true;
    return 0;
  }
  char text[256];
  XGetErrorText(error->display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "plinvar: X error: %s\n", text);
  return 0;
}

// The server went away: nothing is left to draw on.
int On_X_Io_Error(Display*) { std::_Exit(0); }

void On_Stop(int) { X11_Toolkit::stop_requested = 1; }

int Usage(const std::string& error) {
  std::fprintf(stderr, "plinvar: %s\n%s", error.c_str(), plinvar::Hack_Usage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options = plinvar::Hack_Options_Parse(
      std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) return Usage(error);

  Display* display = XOpenDisplay(options->display.empty() ? nullptr : options->display.c_str());
  if (!display) {
    std::fprintf(stderr, "plinvar: cannot open the display \"%s\"\n", XDisplayName(nullptr));
    return 1;
  }
  XSetErrorHandler(On_X_Error);
  XSetIOErrorHandler(On_X_Io_Error);

  Window target = 0;
  if (options->window_id) {
    target = *options->window_id;
  } else if (options->root) {
    const char* given = std::getenv("XSCREENSAVER_WINDOW");
    target = given && *given ? std::strtoul(given, nullptr, 0) : 0;
    if (!target) target = DefaultRootWindow(display);
  }
  if (target) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, target, &attributes) || window_missing)
      return Usage("no window " + std::to_string(target));
  }

  std::signal(SIGTERM, On_Stop);
  std::signal(SIGINT, On_Stop);
  std::signal(SIGHUP, On_Stop);

  plinvar::x11::X11_Platform platform(display, target);
  session_seen = &platform.session;
  platform.toolkit.show_fps = options->fps;
  plinvar::Platform seam = platform.Seam();

  plinvar::Plinvar_B module;
  plinvar::Hack_Main(seam, module, *options, /*own_window=*/target == 0);
  // Back here only when the shimmer stopped on an error: the picture stays until the end.
  platform.toolkit.Run();
  return 0;
}
