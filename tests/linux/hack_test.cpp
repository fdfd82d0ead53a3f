// The hack as XScreenSaver runs it: its options, and the real process drawing on a window of
// the test given by its id, ending on SIGTERM and when the window goes, and showing the good
// pictures of a folder in name order past the bad ones.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "tests/shared/saver_cases.h"

#include "platform/frame.h"
#include "startup/Hack_Options.h"
#include "support/hack_process.h"
#include "support/picture_files.h"
#include "support/x_world.h"

#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>

namespace plinvar::test {
namespace {

TEST(Hack_Options, Read_As_The_Hacks_Read_Theirs) {
  const struct {
    std::vector<std::string> arguments;
    std::function<void(Hack_Options&)> expected;  // what differs from the defaults
  } cases[] = {
      {{}, [](Hack_Options&) {}},
      {{"-root"}, [](Hack_Options& o) { o.root = true; }},
      {{"--root", "--fps"}, [](Hack_Options& o) { o.root = o.fps = true; }},
      {{"-window"}, [](Hack_Options& o) { o.window = true; }},
      // As xwininfo prints it, and in decimal.
      {{"-window-id", "0x2a00007"}, [](Hack_Options& o) { o.window_id = 0x2a00007ul; o.window_id_text = "0x2a00007"; }},
      {{"--window-id", "1234"}, [](Hack_Options& o) { o.window_id = 1234ul; o.window_id_text = "1234"; }},
      {{"-delay", "0"}, [](Hack_Options& o) { o.delay = 0; }},
      {{"--delay", "50000"}, [](Hack_Options& o) { o.delay = 50000; }},
      {{"-visual", "TrueColor", "-install"}, [](Hack_Options& o) { o.visual = "TrueColor"; o.install = true; }},
      {{"-visual", "0x21"}, [](Hack_Options& o) { o.visual = "0x21"; }},
      {{"-display", ":3.0"}, [](Hack_Options& o) { o.display = ":3.0"; }},
      {{"-geometry", "640x480+10-20"},
       [](Hack_Options& o) { o.geometry = Hack_Geometry{640, 480, 10, 20, false, true}; }},
      {{"--geometry", "=300x200"}, [](Hack_Options& o) { o.geometry = Hack_Geometry{300, 200, {}, {}}; }},
      {{"-geometry", "-0+0"}, [](Hack_Options& o) { o.geometry = Hack_Geometry{{}, {}, 0, 0, true, false}; }},
      {{"-help"}, [](Hack_Options& o) { o.help = true; }},
      {{"-directory", "/home/a b/pics", "-random", "-actual"},
       [](Hack_Options& o) { o.directory = "/home/a b/pics"; o.sequential = o.fit = false; }},
      {{"-random", "-sequential", "-actual", "-fit"}, [](Hack_Options&) {}},
      {{"-kinds", "jpg"}, [](Hack_Options& o) { o.kinds = {false, false, true, false}; }},
      {{"--kinds", "wmf,bmp,gif"}, [](Hack_Options& o) { o.kinds = {true, true, false, true}; }},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& a : c.arguments) shown += a + " ";
    SCOPED_TRACE(shown);
    std::string error;
    const auto options = Hack_Options_Parse(c.arguments, error);
    ASSERT_TRUE(options) << error;
    Hack_Options expected;
    c.expected(expected);
    EXPECT_TRUE(*options == expected);
    EXPECT_EQ(options->delay, expected.delay);
    EXPECT_EQ(options->geometry, expected.geometry);
  }
  EXPECT_EQ(Hack_Options{}.delay, 20000) << "the default pace: 50 frames a second at the most";
}

// Every option the settings page of xscreensaver-settings can hand over is one the hack takes.
TEST(Hack_Options, The_Settings_Page_Offers_Only_What_The_Hack_Takes) {
  std::ifstream in(PLINVAR_SOURCE_DIR "/resources/plinvar.xml");
  const std::string page((std::istreambuf_iterator<char>(in)), {});
  // Each element that hands over options, with the value of a field its default (a slider's)
  // or a folder (the text field's).
  const std::regex element(R"re(<[^>]*\barg(-set)?="([^"]*)"[^>]*>)re");
  const std::regex given_default(R"re(\bdefault="([^"]*)")re");
  long offered = 0;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), element); it != std::sregex_iterator(); ++it) {
    std::string words = (*it)[2];
    const std::string whole = (*it)[0];
    std::smatch value;
    const std::string field = std::regex_search(whole, value, given_default) ? std::string(value[1])
                                                                             : "/home/someone/pictures";
    const auto percent = words.find('%');
    if (percent != std::string::npos) words.replace(percent, 1, field);
    std::vector<std::string> arguments;
    std::istringstream split(words);
    for (std::string word; split >> word;) arguments.push_back(word);
    std::string error;
    EXPECT_TRUE(Hack_Options_Parse(arguments, error)) << words << ": " << error;
    ++offered;
  }
  EXPECT_GE(offered, 7) << "the page's options were not found";
}

// Each refused by the real program with a reason naming what was given, then the usage, on
// standard error, and status 2; a display that does not open is named, with status 1.
TEST(Hack_Options, Unknown_Or_Bad_Ones_Name_What_Was_Given_And_Exit_2) {
  const struct {
    std::vector<std::string> arguments;
    std::string named;
    int status = 2;
  } cases[] = {
      {{"-bogus"}, "\"-bogus\""},
      {{"--bogus"}, "\"--bogus\""},
      {{"root"}, "\"root\""},
      {{"-window-id"}, "-window-id needs a value"},
      {{"-window-id", "twelve"}, "\"twelve\""},
      {{"-window-id", "12x"}, "\"12x\""},
      {{"-window-id", "-5"}, "\"-5\""},
      {{"-window-id", "0"}, "\"0\""},
      {{"-delay"}, "-delay needs a value"},
      {{"-delay", "fast"}, "\"fast\""},
      {{"-delay", "-1"}, "\"-1\""},
      {{"--delay", "20000000"}, "\"20000000\""},
      {{"-geometry", "big"}, "\"big\""},
      {{"-geometry", "0x0"}, "\"0x0\""},
      {{"-geometry", "640x480+10"}, "\"640x480+10\""},
      {{"-visual", "PseudoColor"}, "\"PseudoColor\""},
      {{"-directory"}, "-directory needs a value"},
      {{"-directory", ""}, "\"\""},
      {{"-directory", "C:\\pictures"}, "C:\\pictures"},
      {{"-kinds", "png"}, "\"png\""},
      {{"-kinds", "jpg,"}, "\"jpg,\""},
      {{"-kinds", ""}, "\"\""},
      {{"-root", "-window-id", "99"}, "give one"},
      {{"-window", "-root"}, "give one"},
      // A number that names no window: named as it was given, not in decimal.
      {{"-window-id", "0x7ffffff0"}, "-window-id 0x7ffffff0"},
      {{"-display", ":9999"}, "\":9999\"", 1},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& a : c.arguments) shown += a + " ";
    SCOPED_TRACE(shown);
    Hack_Process hack(c.arguments);
    EXPECT_EQ(hack.Wait(20), c.status);
    const std::string errors = hack.Errors();
    EXPECT_EQ(errors.find("plinvar: "), 0u) << errors;
    EXPECT_NE(errors.substr(0, errors.find('\n')).find(c.named), std::string::npos) << errors;
    if (c.status == 2) {
      EXPECT_EQ(errors.find("usage:"), errors.find('\n') + 1) << "a reason first, then the usage";
    }
    EXPECT_EQ(hack.Output(), "");
  }
}

// -help: the usage on standard output, nothing on standard error, status 0; with -- too.
TEST(Hack_Options, Help_Prints_The_Usage_And_Exits_0) {
  for (const char* help : {"-help", "--help"}) {
    SCOPED_TRACE(help);
    Hack_Process hack({"-delay", "100", help});
    EXPECT_EQ(hack.Wait(20), 0);
    const std::string usage = hack.Output();
    EXPECT_EQ(usage.find("usage: plinvar"), 0u) << usage;
    for (const char* option : {"-window", "-root", "-window-id", "-display", "-visual", "-install",
                               "-geometry", "-delay", "-fps", "-directory", "-random", "-actual",
                               "-kinds", "-help"})
      EXPECT_NE(usage.find(option), std::string::npos) << option;
    EXPECT_EQ(hack.Errors(), "");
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

// Whether a look at a w x h window finds it shimmering everywhere: the pixels of each tile of
// a 4 x 4 grid change between looks. The looks go on until every tile has changed once.
bool Shimmers_All_Over(X_World& world, Window window, int width, int height, double seconds) {
  std::set<int> changed;
  std::vector<Rgb> before = world.Pixels(window, 0, 0, width, height);
  const double end = Clock_Now() + seconds;
  while (changed.size() < 16 && Clock_Now() < end) {
    const std::vector<Rgb> now = world.Pixels(window, 0, 0, width, height);
    std::map<int, long> moved;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const std::size_t at = static_cast<std::size_t>(y) * width + x;
        if (now[at] != before[at]) ++moved[(y * 4 / height) * 4 + x * 4 / width];
      }
    for (const auto& [tile, count] : moved)
      if (count > width * height / 16 / 20) changed.insert(tile);
    before = now;
  }
  return changed.size() == 16;
}

// A window grown under the hack: the stage is laid out again, so all of it shimmers, not only
// the part of the old size (the rest would keep the window's own background).
TEST(Hack_Window_Id, A_Window_Grown_Shimmers_All_Over) {
  Window_Host host(400, 300);
  X_World world;
  Hack_Process hack({"-window-id", host.Id()}, Desktop_Setting::Forbidden);
  ASSERT_TRUE(Shimmers_All_Over(world, host.window, 400, 300, 20));
  XResizeWindow(host.display, host.window, 800, 600);
  XSync(host.display, False);
  EXPECT_TRUE(Shimmers_All_Over(world, host.window, 800, 600, 20));
  EXPECT_TRUE(hack.Running());
  EXPECT_EQ(hack.Errors(), "");
}

// The desktop only where the user's grabDesktopImages allows it; set False, or set nowhere, the
// built-in picture shimmers instead and no pixel of the desktop shows.
TEST(Hack_Window_Id, Shows_The_Desktop_Only_Where_The_User_Allows_It) {
  constexpr int Width = 320, Height = 240;
  const struct {
    const char* name;
    Desktop_Setting setting;
    bool desktop;
  } cases[] = {{"allowed", Desktop_Setting::Allowed, true},
               {"forbidden", Desktop_Setting::Forbidden, false},
               {"set nowhere", Desktop_Setting::Unset, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Window_Host host(Width, Height);
    X_World world;
    Hack_Process hack({"-window-id", host.Id()}, c.setting);
    long moved = 0, near = 0;
    const double end = Clock_Now() + 20;
    while (Clock_Now() < end && moved < Width * Height / 2) {
      const auto pixels = world.Pixels(host.window, 0, 0, Width, Height);
      moved = near = 0;
      for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
          const Rgb shown = pixels[static_cast<std::size_t>(y) * Width + x];
          if (shown != saver_cases::Desktop_Color(x, y)) ++moved;
          if (Near_Its_Place(shown, x, y)) ++near;
        }
      if (c.desktop) moved = near;  // the desktop, shimmered, is all of the window
    }
    if (c.desktop) {
      EXPECT_EQ(near, Width * Height);
    } else {
      EXPECT_GE(moved, Width * Height / 2) << "the built-in picture is not shown";
      EXPECT_LT(near, Width * Height / 50) << "pixels of the desktop";
    }
    EXPECT_TRUE(hack.Running());
  }
}

// A folder that gives no picture is told once on standard error, naming it; the hack goes on
// with the desktop, as without a folder.
TEST(Hack_Pictures, A_Folder_That_Gives_No_Picture_Is_Told) {
  Temp_Folder folder;
  std::filesystem::create_directory(folder / "empty");
  std::filesystem::create_directory(folder / "other kinds");
  Bytes_Write(folder / "other kinds/notes.txt", "no picture");
  Bmp_Write(folder / "other kinds/a.bmp", 8, 8, [](int, int) { return Rgb_Of(1, 2, 3); });
  const struct {
    std::string folder;
    std::vector<std::string> more;
    std::string told;
  } cases[] = {
      {folder / "missing", {}, "is missing"},
      {folder / "empty", {}, "holds no picture"},
      {folder / "other kinds", {"-kinds", "gif,jpg"}, "holds no picture of the kinds gif, jpg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    Window_Host host(160, 120);
    X_World world;
    std::vector<std::string> arguments = {"-window-id", host.Id(), "-directory", c.folder};
    arguments.insert(arguments.end(), c.more.begin(), c.more.end());
    Hack_Process hack(arguments);
    const double end = Clock_Now() + 20;
    while (Clock_Now() < end && Pixels_Unlike(world, host.window, 160, 120, saver_cases::Desktop_Color) == 0) {}
    ASSERT_TRUE(hack.Running());
    const std::string errors = hack.Errors();
    EXPECT_EQ(errors.find("plinvar: -directory \"" + c.folder + "\" " + c.told), 0u) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    // The desktop, shimmered.
    const auto pixels = world.Pixels(host.window, 0, 0, 160, 120);
    long astray = 0;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 160; ++x)
        if (!Near_Its_Place(pixels[static_cast<std::size_t>(y) * 160 + x], x, y)) ++astray;
    EXPECT_EQ(astray, 0);
  }
}

// -fit and -actual reach the saver's size setting: a 480 x 320 picture in a 640 x 480 window
// fitted fills its width; at its actual size it lies in the middle with black around it.
TEST(Hack_Pictures, Fit_And_Actual_Reach_The_Size_Setting) {
  constexpr int Width = 640, Height = 480;
  Temp_Folder folder;
  Bmp_Write(folder / "1.bmp", 480, 320, [](int x, int y) { return saver_cases::Picture_Color(1, x, y); });
  const struct {
    const char* option;
    bool edge_shown;  // (30, 240) and (320, 50): inside the fitted picture, outside the actual
  } cases[] = {{"-fit", true}, {"-actual", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    Window_Host host(Width, Height);
    X_World world;
    Hack_Process hack({"-window-id", host.Id(), "-directory", folder.Path(), c.option});
    const auto is_picture = [](Rgb color) { return ((color >> 16) & 0xFF) == 40; };
    bool settled = false;
    const double end = Clock_Now() + 20;
    while (!settled && Clock_Now() < end) {
      const bool centre = is_picture(world.Pixel(host.window, Width / 2, Height / 2));
      const bool left = is_picture(world.Pixel(host.window, 30, 240));
      const bool top = is_picture(world.Pixel(host.window, 320, 50));
      settled = centre && left == c.edge_shown && top == c.edge_shown;
    }
    EXPECT_TRUE(settled);
    if (!c.edge_shown) {
      EXPECT_EQ(world.Pixel(host.window, 30, 240), Rgb_Of(0, 0, 0));
    }
  }
}

// A picture wider than any pixmap may be (32767), 40000 x 64, is held only as the screen shows
// it, and no X error reaches standard error. At its actual size its left part shows; fitted it is
// a line one pixel high, which its frame covers: a fitted 40000 x 6000 photo shows.
TEST(Hack_Pictures, A_Picture_Wider_Than_X_Allows_Is_Shown_Without_X_Errors) {
  Temp_Folder folder;
  const auto color = [](int x, int y) { return saver_cases::Picture_Color(1, x, y); };
  std::filesystem::create_directory(folder / "line");
  std::filesystem::create_directory(folder / "photo");
  Bmp_Write(folder / "line/wide.bmp", 40000, 64, color);
  Jpeg_Write(folder / "photo/wide.jpg", 40000, 6000, [](int, int) { return Rgb_Of(0, 0, 40); });
  const struct {
    const char* folder;
    const char* option;
    bool seen;  // its colour on the screen
  } cases[] = {{"line", "-actual", true}, {"line", "-fit", false}, {"photo", "-fit", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + " " + c.option);
    Window_Host host(640, 480);
    X_World world;
    Hack_Process hack({"-window-id", host.Id(), "-directory", folder / c.folder, c.option});
    // Shown: its colour, or for the line Display's frame in the middle row.
    bool shown = false;
    const double end = Clock_Now() + 20;
    while (!shown && Clock_Now() < end)
      for (const Rgb pixel : world.Pixels(host.window, 0, 200, 640, 80))
        if (c.seen ? ((pixel >> 16) & 0xFF) == 40 : pixel == Sunken_Top_Left[0]) shown = true;
    EXPECT_TRUE(shown);
    hack.Signal(SIGTERM);
    EXPECT_EQ(hack.Wait(5), 0);
    EXPECT_EQ(hack.Errors(), "");
  }
}

// Its own window takes -geometry (in the visual asked for, with a colormap of its own), and
// hides the pointer over it as the Windows saver does.
TEST(Hack_Own_Window, Takes_Its_Geometry_And_Hides_The_Pointer) {
  X_World world;
  Hack_Process hack({"-geometry", "320x240+40+30", "-visual", "best", "-install"});
  Handle window = 0;
  const double end = Clock_Now() + 20;
  while (!window && Clock_Now() < end) window = world.platform->toolkit.Find_Window("Plinvar");
  ASSERT_NE(window, 0u);
  XWindowAttributes attributes{};
  while (Clock_Now() < end && (!XGetWindowAttributes(world.display, window, &attributes) ||
                               attributes.map_state != IsViewable)) {}
  EXPECT_EQ(attributes.x, 40);
  EXPECT_EQ(attributes.y, 30);
  EXPECT_EQ(attributes.width, 320);
  EXPECT_EQ(attributes.height, 240);
  // The pointer over it shows nothing: every pixel of its image is transparent.
  XTestFakeMotionEvent(world.display, DefaultScreen(world.display), 200, 150, CurrentTime);
  XSync(world.display, False);
  bool hidden = false;
  while (!hidden && Clock_Now() < end) {
    XFixesCursorImage* image = XFixesGetCursorImage(world.display);
    if (!image) break;
    hidden = true;
    for (int i = 0; i < image->width * image->height; ++i)
      if (image->pixels[i] >> 24) hidden = false;
    XFree(image);
  }
  EXPECT_TRUE(hidden) << "the pointer shows over the hack's own window";
  // Off its window the pointer is the screen's again.
  XTestFakeMotionEvent(world.display, DefaultScreen(world.display), 600, 500, CurrentTime);
  XSync(world.display, False);
  bool shown = false;
  while (!shown && Clock_Now() < end) {
    XFixesCursorImage* image = XFixesGetCursorImage(world.display);
    if (!image) break;
    for (int i = 0; i < image->width * image->height; ++i)
      if (image->pixels[i] >> 24) shown = true;
    XFree(image);
  }
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace plinvar::test
