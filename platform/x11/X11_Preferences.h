// What the user's XScreenSaver settings allow a hack: whether it may show the desktop
// (grabDesktopImages), read where and as XScreenSaver's own image loading reads it. Users turn it
// off so that a locked screen does not show what they were working on.
#pragma once
#include <optional>
#include <string>

#include <X11/Xlib.h>

namespace plinvar::x11 {

// ~/.xscreensaver's setting first (the file xscreensaver-settings writes), else the X
// resources (the server's, or ~/.Xdefaults without them, over the XScreenSaver application
// defaults), as "xscreensaver.grabDesktopImages". Set nowhere it is no, as it is to
// XScreenSaver; a value that is no boolean is no too, and `warning` then names it.
bool Desktop_Images_Allowed(::Display* display, const std::string& home, std::string& warning);

// One boolean as XScreenSaver reads its settings: on, true, yes or off, false, no, in any case,
// spaces around it left out; nothing for anything else.
std::optional<bool> Setting_Boolean(std::string text);

}  // namespace plinvar::x11
