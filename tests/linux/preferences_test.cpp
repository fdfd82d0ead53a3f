// What the user's XScreenSaver settings let the hack show: grabDesktopImages from
// ~/.xscreensaver, else from the X server's resources over XScreenSaver's application defaults,
// read as XScreenSaver reads them.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/x11/X11_Preferences.h"
#include "support/picture_files.h"

#include <X11/Xatom.h>

namespace plinvar::test {
namespace {

TEST(X11_Preferences, Booleans_Read_As_XScreenSaver_Reads_Them) {
  const struct {
    const char* text;
    std::optional<bool> value;
  } cases[] = {{"True", true},   {"true", true},    {"ON", true},     {"yes", true},
               {" True \t", true}, {"False", false}, {"off", false},  {"No", false},
               {"1", {}},        {"maybe", {}},     {"", {}},         {"Truely", {}}};
  for (const auto& c : cases) EXPECT_EQ(x11::Setting_Boolean(c.text), c.value) << c.text;
}

// The init file as xscreensaver-settings writes it, and as users edit it.
TEST(X11_Preferences, The_Init_File_Decides_Where_It_Sets_It) {
  const struct {
    const char* file;
    bool allowed;
    bool warned;
  } cases[] = {
      {"mode: one\ngrabDesktopImages:\tTrue\n", true, false},
      {"grabDesktopImages:  False  \n", false, false},
      {"grabDesktopImages: True\ngrabDesktopImages: False\n", false, false},  // the last counts
      // Inside a value that goes on over several lines: no setting of its own.
      {"grabDesktopImages: False\nprograms: a \\n\\\n  grabDesktopImages: True\n", false, false},
      {"! grabDesktopImages: True\n# grabDesktopImages: True\ngrabDesktopImages: yes\n", true, false},
      {"grabDesktopImages: sometimes\n", false, true},
      {"grabDesktopImagesX: True\ngrabDesktopImages: on\n", true, false},
  };
  ::Display* display = XOpenDisplay(nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Temp_Folder home;
    std::ofstream(home / ".xscreensaver") << c.file;
    std::string warning;
    EXPECT_EQ(x11::Desktop_Images_Allowed(display, home.Path(), warning), c.allowed);
    EXPECT_EQ(!warning.empty(), c.warned) << warning;
  }
  XCloseDisplay(display);
}

// Not in the init file: the server's resources decide, over the application defaults; set
// nowhere it is off. The server's resources are a property of the root window, read when a
// connection opens.
TEST(X11_Preferences, Elsewhere_The_Resources_Decide) {
  const struct {
    const char* resources;  // nullptr: none on the server
    const char* init_file;
    bool allowed;
  } cases[] = {
      {"xscreensaver.grabDesktopImages: True\n", "mode: one\n", true},
      {"*grabDesktopImages: True\n", "", true},
      {"xscreensaver.grabDesktopImages: False\n", "", false},
      {"xscreensaver.grabDesktopImages: True\n", "grabDesktopImages: False\n", false},
      {"xscreensaver.grabDesktopImages: False\n", "grabDesktopImages: True\n", true},
      // Set nowhere but (here) in the application defaults, which Debian ships with it off.
      {"", "", false},
  };
  ::Display* setter = XOpenDisplay(nullptr);
  const Window root = DefaultRootWindow(setter);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.resources);
    XChangeProperty(setter, root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(c.resources),
                    static_cast<int>(std::char_traits<char>::length(c.resources)));
    XSync(setter, False);
    ::Display* display = XOpenDisplay(nullptr);
    Temp_Folder home;
    std::ofstream(home / ".xscreensaver") << c.init_file;
    std::string warning;
    EXPECT_EQ(x11::Desktop_Images_Allowed(display, home.Path(), warning), c.allowed);
    XCloseDisplay(display);
  }
  XDeleteProperty(setter, root, XA_RESOURCE_MANAGER);
  XSync(setter, False);
  XCloseDisplay(setter);
}

}  // namespace
}  // namespace plinvar::test
