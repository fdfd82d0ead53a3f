// The hack as XScreenSaver runs it: its options, and the real process drawing on a window of
// the test given by its id, ending on SIGTERM and when the window goes, and showing the good
// pictures of a folder in name order past the bad ones.
#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "tests/shared/saver_cases.h"

#include "startup/Hack_Options.h"
#include "support/hack_process.h"
#include "support/picture_files.h"
#include "support/x_world.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace plinvar::test {
namespace {

TEST(Hack_Options, Read_As_The_Hacks_Read_Theirs) {
  const struct {
    std::vector<std::string> arguments;
    bool root, fps, sequential, fit;
    std::optional<unsigned long> window_id;
    std::optional<std::string> directory;
    std::array<bool, 4> kinds;
  } cases[] = {
      {{}, false, false, true, true, {}, {}, {true, true, true, true}},
      {{"-root"}, true, false, true, true, {}, {}, {true, true, true, true}},
      {{"--root", "--fps"}, true, true, true, true, {}, {}, {true, true, true, true}},
      {{"-window-id", "0x2a00007"}, false, false, true, true, 0x2a00007ul, {}, {true, true, true, true}},
      {{"-window-id", "1234"}, false, false, true, true, 1234ul, {}, {true, true, true, true}},
      {{"-directory", "/home/a b/pics", "-random", "-actual"}, false, false, false, false, {},
       "/home/a b/pics", {true, true, true, true}},
      {{"-random", "-sequential", "-actual", "-fit"}, false, false, true, true, {}, {}, {true, true, true, true}},
      {{"-kinds", "jpg"}, false, false, true, true, {}, {}, {false, false, true, false}},
      {{"-kinds", "wmf,bmp,gif"}, false, false, true, true, {}, {}, {true, true, false, true}},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto options = Hack_Options_Parse(c.arguments, error);
    ASSERT_TRUE(options) << c.arguments.size() << ": " << error;
    EXPECT_EQ(options->root, c.root);
    EXPECT_EQ(options->fps, c.fps);
    EXPECT_EQ(options->sequential, c.sequential);
    EXPECT_EQ(options->fit, c.fit);
    EXPECT_EQ(options->window_id, c.window_id);
    EXPECT_EQ(options->directory, c.directory);
    EXPECT_EQ(options->kinds, c.kinds);
  }
}

// Every option the settings page of xscreensaver-settings can hand over is one the hack takes.
TEST(Hack_Options, The_Settings_Page_Offers_Only_What_The_Hack_Takes) {
  std::ifstream in(PLINVAR_SOURCE_DIR "/resources/plinvar.xml");
  const std::string page((std::istreambuf_iterator<char>(in)), {});
  const std::regex arg(R"re(arg(-set)?="([^"]*)")re");
  long offered = 0;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), arg); it != std::sregex_iterator(); ++it) {
    std::string words = (*it)[2];
    // The value of a text field: a folder.
    const auto percent = words.find('%');
    if (percent != std::string::npos) words.replace(percent, 1, "/home/someone/pictures");
    std::vector<std::string> arguments;
    std::istringstream split(words);
    for (std::string word; split >> word;) arguments.push_back(word);
    std::string error;
    EXPECT_TRUE(Hack_Options_Parse(arguments, error)) << words << ": " << error;
    ++offered;
  }
  EXPECT_GE(offered, 6) << "the page's options were not found";
}

// Each refused with a usage line on standard error and status 2, by the real program.
TEST(Hack_Options, Unknown_Or_Bad_Ones_Print_The_Usage_And_Exit_2) {
  const std::vector<std::vector<std::string>> cases = {
      {"-bogus"},
      {"root"},
      {"-window-id"},
      {"-window-id", "twelve"},
      {"-window-id", "12x"},
      {"-window-id", "-5"},
      {"-window-id", "0"},
      {"-directory"},
      {"-directory", ""},
      {"-directory", "C:\\pictures"},
      {"-kinds", "png"},
      {"-kinds", "jpg,"},
      {"-kinds", ""},
      {"-root", "-window-id", "99"},
      // A number that names no window.
      {"-window-id", "0x7ffffff0"},
  };
  for (const auto& arguments : cases) {
    std::string shown;
    for (const auto& a : arguments) shown += a + " ";
    SCOPED_TRACE(shown);
    Hack_Process hack(arguments);
    EXPECT_EQ(hack.Wait(20), 2);
    const std::string errors = hack.Errors();
    EXPECT_NE(errors.find("usage: plinvar"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("usage:"), errors.find('\n') + 1) << "a reason first, then the usage";
  }
}

// Where a pixel of the shimmered desktop came from: the desktop's colours tell their places.
bool Near_Its_Place(Rgb color, int x, int y) {
  const int sx = static_cast<int>(color & 0xFF) + 256 * static_cast<int>((color >> 19) & 7);
  const int sy = static_cast<int>((color >> 8) & 0xFF) + 256 * static_cast<int>((color >> 16) & 7);
  return ((color >> 16) & 0x80) && std::abs(sx - x) <= 8 && std::abs(sy - y) <= 8;
}

struct Window_Host {
  ::Display* display = XOpenDisplay(nullptr);
  Window window;
  Window_Host(int width, int height)
      : window(Test_Window(display, width, height, saver_cases::Desktop_Color)) {}
  ~Window_Host() {
    XDestroyWindow(display, window);
    XCloseDisplay(display);
  }
  std::string Id() const { return std::to_string(window); }
};

TEST(Hack_Window_Id, Shimmers_The_Window_It_Is_Given_Until_Sigterm) {
  constexpr int Width = 320, Height = 240;
  Window_Host host(Width, Height);
  X_World world;
  Hack_Process hack({"-window-id", host.Id()});
  // The blocks move ever further as the swell grows: wait until a good part of the window is
  // off its place, with a deadline for a failure.
  long moved = 0, astray = 0;
  const double end = Clock_Now() + 20;
  while (Clock_Now() < end && moved < Width * Height / 4) {
    const auto pixels = world.Pixels(host.window, 0, 0, Width, Height);
    moved = astray = 0;
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < Width; ++x) {
        const Rgb shown = pixels[static_cast<std::size_t>(y) * Width + x];
        if (shown != saver_cases::Desktop_Color(x, y)) ++moved;
        if (!Near_Its_Place(shown, x, y)) ++astray;
      }
  }
  EXPECT_GE(moved, Width * Height / 4) << "the window does not shimmer";
  EXPECT_EQ(astray, 0) << "pixels that are no piece of the desktop within 8 pixels";
  ASSERT_TRUE(hack.Running());
  hack.Signal(SIGTERM);
  EXPECT_EQ(hack.Wait(2), 0) << "SIGTERM ends it at once and cleanly";
}

TEST(Hack_Window_Id, Ends_When_Its_Window_Goes) {
  auto host = std::make_unique<Window_Host>(160, 120);
  X_World world;
  Hack_Process hack({"-window-id", host->Id(), "-fps"});
  // Running and drawing first.
  const double end = Clock_Now() + 20;
  while (Clock_Now() < end && Pixels_Unlike(world, host->window, 160, 120, saver_cases::Desktop_Color) == 0) {}
  ASSERT_TRUE(hack.Running());
  host.reset();
  EXPECT_EQ(hack.Wait(5), 0);
}

// With -fps the frame rate is written in the bottom left corner, yellow on black.
TEST(Hack_Window_Id, Fps_Writes_The_Frame_Rate_In_A_Corner) {
  Window_Host host(320, 240);
  X_World world;
  Hack_Process hack({"-window-id", host.Id(), "-fps"});
  bool seen = false;
  const double end = Clock_Now() + 20;
  while (!seen && Clock_Now() < end) {
    for (const Rgb pixel : world.Pixels(host.window, 0, 200, 100, 40))
      if (pixel == Rgb_Of(255, 255, 0)) seen = true;
  }
  EXPECT_TRUE(seen);
  hack.Signal(SIGTERM);
  EXPECT_EQ(hack.Wait(2), 0);
}

// With no window given it opens its own over the screen, which ends on the user's input as the
// Windows saver does.
TEST(Hack_Own_Window, Ends_On_A_Click_Or_A_Key) {
  for (const bool click : {true, false}) {
    SCOPED_TRACE(click ? "a click" : "a key");
    X_World world;
    Hack_Process hack({});
    Handle window = 0;
    const double end = Clock_Now() + 20;
    while (!window && Clock_Now() < end) window = world.platform->toolkit.Find_Window("Plinvar");
    ASSERT_NE(window, 0u);
    // On the screen first, so that the input goes to it.
    XWindowAttributes attributes{};
    while (Clock_Now() < end && (!XGetWindowAttributes(world.display, window, &attributes) ||
                                 attributes.map_state != IsViewable)) {}
    ASSERT_EQ(attributes.map_state, IsViewable);
    ::Display* display = world.display;
    XTestFakeMotionEvent(display, DefaultScreen(display), 500, 400, CurrentTime);
    if (click) {
      XTestFakeButtonEvent(display, 1, True, CurrentTime);
      XTestFakeButtonEvent(display, 1, False, CurrentTime);
    } else {
      XSetInputFocus(display, window, RevertToParent, CurrentTime);
      const KeyCode code = XKeysymToKeycode(display, XK_space);
      XTestFakeKeyEvent(display, code, True, CurrentTime);
      XTestFakeKeyEvent(display, code, False, CurrentTime);
    }
    XSync(display, False);
    EXPECT_EQ(hack.Wait(5), 0);
  }
}

// Over a folder of good and broken pictures: the good ones one after the other in name order
// (a broken one stages the previous picture again), round and round, and it stays alive. The
// first ebbs may pass before the first look: what is seen is a run of the cycle 1, 3, 5.
TEST(Hack_Pictures, Shows_The_Good_Pictures_In_Name_Order_Past_The_Bad_Ones) {
  // Large enough that a staging lasts far longer than a look at the window takes.
  constexpr int Width = 640, Height = 480;
  Window_Host host(Width, Height);
  X_World world;
  Temp_Folder folder;
  const auto solid = [](int n) { return [n](int x, int y) { return saver_cases::Picture_Color(n, x, y); }; };
  Bmp_Write(folder / "1.bmp", 480, 320, solid(1));
  Bytes_Write(folder / "2.jpg", "no picture");
  Bmp_Write(folder / "3.bmp", 320, 480, solid(3));
  Bytes_Write(folder / "4.gif", "GIF89a broken");
  Bmp_Write(folder / "5.BMP", 400, 400, solid(5));
  Hack_Process hack({"-window-id", host.Id(), "-directory", folder.Path(), "-sequential", "-delay", "0"});
  std::vector<int> shown;
  const double end = Clock_Now() + 60;
  while (Clock_Now() < end && shown.size() < 7) {
    const Rgb centre = world.Pixel(host.window, Width / 2, Height / 2);
    // A picture's blue is 40 times its number; the desktop's is none of those.
    const int blue = static_cast<int>((centre >> 16) & 0xFF);
    const int picture = blue % 40 == 0 ? blue / 40 : 0;
    if (picture && (shown.empty() || shown.back() != picture)) shown.push_back(picture);
  }
  ASSERT_EQ(shown.size(), 7u);
  const std::vector<int> cycle = {1, 3, 5};
  const auto at = std::find(cycle.begin(), cycle.end(), shown[0]);
  ASSERT_NE(at, cycle.end()) << shown[0];
  for (std::size_t i = 0; i < shown.size(); ++i)
    EXPECT_EQ(shown[i], cycle[(static_cast<std::size_t>(at - cycle.begin()) + i) % 3])
        << "look " << i;
  EXPECT_TRUE(hack.Running());
  hack.Signal(SIGTERM);
  EXPECT_EQ(hack.Wait(2), 0);
}

}  // namespace
}  // namespace plinvar::test
