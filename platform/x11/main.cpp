// The entry point of the Linux hack: reads the options, opens the display, finds the window to
// draw on, builds the X11 platform with the pace, the look of its own window and what the user
// lets it show, and runs the hack's start-up on it. Ends with status 0 on SIGTERM (the daemon's
// way of ending a hack) and when its window goes.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/x11/X11_Platform.h"
#include "platform/x11/X11_Preferences.h"
#include "startup/Hack_Main.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using plinvar::x11::X11_Session;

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

// At once, wherever the hack is: a frame may be waiting for the server's answer (a round trip
// does not give way to a signal), and the server frees all it holds for the hack when it goes.
void On_Stop(int) { std::_Exit(0); }

int Usage(const std::string& error) {
  std::fprintf(stderr, "plinvar: %s\n%s", error.c_str(), plinvar::Hack_Usage);
  return 2;
}

// The visual -visual names for a window of the program's own: the screen's default, the
// deepest of a class ("best": the deepest TrueColor), or one by its number.
bool Visual_Choose(Display* display, const std::string& name, plinvar::x11::Own_Window_Look& look) {
  if (name == "default") return true;
  XVisualInfo wanted{};
  wanted.screen = DefaultScreen(display);
  long mask = VisualScreenMask;
  if (name == "TrueColor" || name == "best") {
    wanted.c_class = TrueColor;
    mask |= VisualClassMask;
  } else if (name == "DirectColor") {
    wanted.c_class = DirectColor;
    mask |= VisualClassMask;
  } else {
    wanted.visualid = std::strtoul(name.c_str(), nullptr, 0);
    mask |= VisualIDMask;
  }
  int count = 0;
  XVisualInfo* found = XGetVisualInfo(display, mask, &wanted, &count);
  if (!found) return false;
  int best = 0;
  for (int i = 1; i < count; ++i)
    if (found[i].depth > found[best].depth) best = i;
  const bool drawable = found[best].c_class == TrueColor || found[best].c_class == DirectColor;
  if (drawable) {
    look.visual = found[best].visual;
    look.depth = found[best].depth;
  }
  XFree(found);
  return drawable;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options = plinvar::Hack_Options_Parse(
      std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) return Usage(error);
  if (options->help) {
    std::fputs(plinvar::Hack_Usage, stdout);
    return 0;
  }

  Display* display = XOpenDisplay(options->display.empty() ? nullptr : options->display.c_str());
  if (!display) {
    std::fprintf(stderr, "plinvar: cannot open the display \"%s\"%s\n",
                 XDisplayName(options->display.empty() ? nullptr : options->display.c_str()),
                 options->display.empty() ? " (DISPLAY)" : "");
    return 1;
  }
  XSetErrorHandler(On_X_Error);
  XSetIOErrorHandler(On_X_Io_Error);

  Window target = 0;
  std::string target_text;
  bool daemon_window = false;
  if (options->window_id) {
    target = *options->window_id;
    target_text = std::string("-window-id ").append(options->window_id_text);
  } else if (options->root) {
    const char* given = std::getenv("XSCREENSAVER_WINDOW");
    target = given && *given ? std::strtoul(given, nullptr, 0) : 0;
    daemon_window = target != 0;
    target_text = std::string("XSCREENSAVER_WINDOW ").append(given ? given : "");
    if (!target) target = DefaultRootWindow(display);
  }
  if (target) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, target, &attributes) || window_missing)
      return Usage(std::string("no window ").append(target_text));
  }

  plinvar::x11::Own_Window_Look look;
  look.own_colormap = options->install;
  if (!target && !Visual_Choose(display, options->visual, look))
    return Usage(std::string("-visual \"").append(options->visual).append(
        "\": no TrueColor or DirectColor visual of that name on the screen"));

  std::signal(SIGTERM, On_Stop);
  std::signal(SIGINT, On_Stop);
  std::signal(SIGHUP, On_Stop);

  plinvar::x11::X11_Platform platform(display, target, look);
  session_seen = &platform.session;
  platform.toolkit.show_fps = options->fps;
  platform.toolkit.frame_delay_us = options->delay;
  if (options->geometry && !target) {
    const plinvar::Hack_Geometry& g = *options->geometry;
    const int screen_w = DisplayWidth(display, DefaultScreen(display));
    const int screen_h = DisplayHeight(display, DefaultScreen(display));
    const int w = g.width.value_or(screen_w), h = g.height.value_or(screen_h);
    const int x = g.from_right ? screen_w - w - g.x.value_or(0) : g.x.value_or(0);
    const int y = g.from_bottom ? screen_h - h - g.y.value_or(0) : g.y.value_or(0);
    platform.toolkit.own_area = {x, y, x + w, y + h};
  }
  // The desktop only where the user lets hacks show it, and only where it can be had: under
  // the daemon the screen shows the daemon's window, and only its saved picture is the desktop.
  const char* home = std::getenv("HOME");
  std::string warning;
  platform.graphics.desktop_allowed =
      plinvar::x11::Desktop_Images_Allowed(display, home ? home : "", warning);
  if (!warning.empty()) std::fprintf(stderr, "plinvar: %s\n", warning.c_str());
  platform.graphics.screen_shows_desktop = !daemon_window;
  plinvar::Platform seam = platform.Seam();

  plinvar::Plinvar_B module;
  plinvar::Hack_Main(seam, module, *options, /*own_window=*/target == 0);
  // Back here only when the shimmer stopped on an error: the picture stays until the end.
  platform.toolkit.Run();
  return 0;
}
