#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/memory/Memory_Graphics.h"
#include "platform/memory/Memory_Platform.h"
#include "platform/memory/Pixel_Buffer.h"
#include "startup/Main.h"
#include "tests/shared/host_window_cases.h"

namespace plinvar {
namespace {

using memory::Memory_Platform;
using memory::Process_Ended;

// ---- The pane's handle ----

TEST(Preview_Handle, IsTheNumberTheTextFromTheFourthCharacterOnStartsWith) {
  const struct {
    const char* command_line;
    Handle handle;
  } cases[] = {
      {"/p 1234", 1234},
      {"/p1234", 234},  // the fourth character, whatever the third
      {"/P  77", 77},   // blanks before the number skipped
      {"/p \t 8", 8},
      {"/p abc", 0},
      {"/p 12x3", 12},  // reading stops where the number cannot go on
      {"/p 0x1F", 0},
      {"/p 42 /s", 42},
      {"/p 12.5", 12},  // rounded, halves to the even neighbour
      {"/p 13.5", 14},
      {"/p 1e3", 1000},
      {"/p 2e", 2},
      {"/p +9", 9},
      {"/p 2147483647", 2147483647},
      {"/p 2147483648", 0},  // beyond 32 bits: names no window
      {"/p 99999999999", 0},
      {"/p -2147483648", static_cast<Handle>(std::intptr_t{-2147483647 - 1})},
      {"/p -5", static_cast<Handle>(std::intptr_t{-5})},  // widened as the system widens one
      {"/pé5", 5},                                        // the third character takes two bytes
      {"/p", 0},
      {"/p ", 0},
      {"", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Preview_Handle(c.command_line), c.handle) << '"' << c.command_line << '"';
}

// ---- The preview steps on the memory backend, the test playing the host ----

// The start-up that a host's "/p <pane>" runs, with the pane made by the test.
struct Preview_Start {
  Memory_Platform memory;
  Plinvar_B module;
  Platform platform = memory.Seam();
  Live_Windows windows;
  Handle host = 0, pane = 0;

  explicit Preview_Start(Rect pane_place = {300, 200, 452, 312}, double twips_x = 15,
                         double twips_y = 15) {
    memory.toolkit.Set_Screen(1024, 768);
    memory.toolkit.twips_x = twips_x;
    memory.toolkit.twips_y = twips_y;
    host = memory.toolkit.Add_Host_Window(
        {pane_place.left - 20, pane_place.top - 40, pane_place.right + 20, pane_place.bottom + 60});
    pane = memory.toolkit.Add_Host_Window(pane_place, host);
    memory.toolkit.Set_Command_Line("/p " + std::to_string(pane));
  }
  // Main, and whether it ended the process itself.
  bool Run() {
    try {
      Main(platform, module, windows);
    } catch (const Process_Ended&) {
      return true;
    }
    return false;
  }
  memory::Memory_Form& Window() const { return *memory.toolkit.Find_Form("Preview Window"); }
};

TEST(Preview_Steps, TheWindowCoversThePaneAndThePictureIsSizedToIt) {
  struct Pane_Case {
    const char* name;
    Rect pane;
    double twips_x, twips_y;
    std::int16_t width_twips, height_twips;
    float picture_width, picture_height;  // the window and its picture, in pixels
    Rect window;                          // where the window lands on the screen
  };
  const Pane_Case cases[] = {
      {"152 x 112", {300, 200, 452, 312}, 15, 15, 2280, 1680, 152, 112, {300, 200, 452, 312}},
      {"1 x 1", {10, 20, 11, 21}, 15, 15, 15, 15, 1, 1, {10, 20, 11, 21}},
      {"0 x 0: a pane with no area still takes the window",
       {10, 20, 10, 20},
       15,
       15,
       0,
       0,
       0,
       0,
       {10, 20, 10, 20}},
      // 45000 twips do not fit in 16 bits: the largest that does, 2184.47 pixels.
      {"3000 x 2000",
       {0, 0, 3000, 2000},
       15,
       15,
       32767,
       30000,
       32767 / 15.0f,
       2000,
       {0, 0, 2184, 2000}},
      {"2200 x 2500, both beyond",
       {0, 0, 2200, 2500},
       15,
       15,
       32767,
       32767,
       32767 / 15.0f,
       32767 / 15.0f,
       {0, 0, 2184, 2184}},
      {"120 dpi", {300, 200, 452, 312}, 12, 12, 1824, 1344, 152, 112, {300, 200, 452, 312}},
      // Pixels that are not square: the width from the horizontal metric, the height from the
      // vertical one.
      {"15 x 12 twips", {300, 200, 452, 312}, 15, 12, 2280, 1344, 152, 112, {300, 200, 452, 312}},
      // 1440 / 110: the twips are rounded and still give back the pane's pixels.
      {"110 dpi",
       {300, 200, 452, 312},
       1440.0 / 110,
       1440.0 / 110,
       1990,
       1466,
       static_cast<float>(1990 / (1440.0 / 110)),
       static_cast<float>(1466 / (1440.0 / 110)),
       {300, 200, 452, 312}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Preview_Start start(c.pane, c.twips_x, c.twips_y);
    ASSERT_FALSE(start.Run()) << "the preview ended the process";
    EXPECT_EQ(start.module.Preview_Left, 0);
    EXPECT_EQ(start.module.Preview_Top, 0);
    EXPECT_EQ(start.module.Preview_Width, c.width_twips);
    EXPECT_EQ(start.module.Preview_Height, c.height_twips);

    memory::Memory_Form& window = start.Window();
    EXPECT_EQ(window.parent, start.pane);
    EXPECT_TRUE(window.visible);
    EXPECT_FLOAT_EQ(window.width, c.picture_width);
    EXPECT_FLOAT_EQ(window.height, c.picture_height);
    Rect place;
    ASSERT_NE(start.memory.toolkit.Get_Window_Rect(window.Window_Handle(), place), 0);
    EXPECT_EQ(place, c.window);

    const auto& picture = window.Element("Img_Prev");
    EXPECT_EQ(picture.Left(), 0);
    EXPECT_EQ(picture.Top(), 0);
    EXPECT_FLOAT_EQ(picture.Width(), c.picture_width);
    EXPECT_FLOAT_EQ(picture.Height(), c.picture_height);
  }
}

// A host of another DPI awareness (a display-settings window the system scales at 150 %): before
// the preview is its child the pane reads 100 x 75, its size in the host's scale; once the
// system has taken the preview in, 150 x 113 in the preview's. The preview fills the pane as it
// is then, at 10 twips per pixel.
TEST(Preview_Steps, ThePaneIsMeasuredOnceThePreviewIsItsChild) {
  Preview_Start start({300, 200, 400, 275}, 10, 10);
  start.memory.toolkit.Host_Of(start.pane)->rect_as_parent = Rect{450, 300, 600, 413};
  ASSERT_FALSE(start.Run());
  EXPECT_EQ(start.module.Preview_Width, 1500);
  EXPECT_EQ(start.module.Preview_Height, 1130);
  memory::Memory_Form& window = start.Window();
  EXPECT_FLOAT_EQ(window.width, 150);
  EXPECT_FLOAT_EQ(window.height, 113);
  EXPECT_FLOAT_EQ(window.Element("Img_Prev").Width(), 150);
  EXPECT_FLOAT_EQ(window.Element("Img_Prev").Height(), 113);
}

TEST(Preview_Steps, TheWindowIsABorderlessWhiteChildWithoutATaskbarButton) {
  Preview_Start start;
  ASSERT_FALSE(start.Run());
  memory::Memory_Form& window = start.Window();
  EXPECT_EQ(window.spec.border, Border::None);
  EXPECT_FALSE(window.spec.show_in_taskbar);
  EXPECT_TRUE(window.spec.kept_copy);
  EXPECT_EQ(window.back_color, Rgb_Of(255, 255, 255));
  using namespace memory::window_style;
  EXPECT_EQ(window.style & (Child | Popup), Child);
  EXPECT_EQ(window.ex_style & Ex_App_Window, 0u);
}

TEST(Preview_Steps, TheWindowCallsComeInTheirOrderWithTheirArguments) {
  Preview_Start start;
  ASSERT_FALSE(start.Run());
  const auto& log = start.memory.log;
  const double pane = static_cast<double>(start.pane);
  const double window = static_cast<double>(start.Window().Window_Handle());
  using namespace memory::window_style;
  const double child_style = Clip_Children | Child;
  const struct {
    const char* name;
    const char* target;
    std::vector<double> args;
  } expected[] = {
      {"FindWindowA", "", {}},
      {"FindWindowA", "", {}},
      {"FindWindowA", "", {}},
      {"Command_Line", "", {}},
      {"GetWindowRect", "", {pane}},
      {"Create_Form", "Preview Window", {}},
      {"Set_Back_Color", "Preview Window", {static_cast<double>(Rgb_Of(255, 255, 255))}},
      {"Resource", "", {}},
      {"LoadPictureBytes", "", {0, 0}},  // this module has no picture
      {"GetWindowLongA", "", {window, Gwl_Style}},
      {"SetWindowLongA",
       "",
       {window, Gwl_Style, static_cast<double>(static_cast<std::int32_t>(child_style))}},
      {"SetParent", "", {window, pane}},
      {"GetWindowRect", "", {pane}},
      {"Move", "Preview Window", {0, 0}},
      {"Resize", "Preview Window", {152, 112}},
      {"Move", "Img_Prev", {0, 0}},
      {"Resize", "Img_Prev", {152, 112}},
      {"Show", "Preview Window", {}},
  };
  const std::vector<memory::Call>& seen = log.calls;
  ASSERT_EQ(seen.size(), std::size(expected));
  for (std::size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].name, expected[i].name);
    EXPECT_EQ(seen[i].target, expected[i].target);
    EXPECT_EQ(seen[i].args, expected[i].args);
  }
  // The settings are not read.
  EXPECT_EQ(start.module.Size_Mode, 0);
}

TEST(Preview_Steps, AHandleThatNamesNoWindowEndsTheProcessBeforeAnyWindow) {
  for (const char* command_line : {"/p 0", "/p", "/p abc", "/p 65536", "/p 99999999999"}) {
    SCOPED_TRACE(command_line);
    Preview_Start start;
    start.memory.toolkit.Set_Command_Line(command_line);
    EXPECT_TRUE(start.Run());
    EXPECT_TRUE(start.memory.toolkit.forms.empty());
    EXPECT_EQ(start.memory.log.Index_Of("GetWindowRect"),
              static_cast<long>(start.memory.log.calls.size()) - 2);  // then End_Process
  }
  // A pane the host has already destroyed.
  Preview_Start start;
  start.memory.toolkit.Destroy_Host_Window(start.pane);
  EXPECT_TRUE(start.Run());
  EXPECT_TRUE(start.memory.toolkit.forms.empty());
}

TEST(Preview_Steps, ThePreviewEndsWhenTheHostDestroysThePane) {
  for (const bool whole_host : {false, true}) {
    SCOPED_TRACE(whole_host ? "the host's window" : "the pane alone");
    Preview_Start start;
    ASSERT_FALSE(start.Run());
    const Handle window = start.Window().Window_Handle();
    auto& toolkit = start.memory.toolkit;
    toolkit.Queue(
        {.kind = memory::Scripted_Event::Call,
         .call = [&] { toolkit.Destroy_Host_Window(whole_host ? start.host : start.pane); },
         .at_pump = 3});
    const std::size_t before = start.memory.log.calls.size();
    toolkit.Run();  // the idle loop of the process: it returns when no window is left
    EXPECT_FALSE(toolkit.Find_Open_Form());
    EXPECT_EQ(toolkit.pumps, 3);

    // The unload asks for the owner, then posts the close to the window itself, which is on
    // its way out: the request is never delivered.
    const auto& calls = start.memory.log.calls;
    const long unload =
        start.memory.log.Index_Of("Destroy", "Preview Window", static_cast<long>(before));
    ASSERT_GE(unload, 0);
    const long owner = start.memory.log.Index_Of("GetWindow", "", unload);
    const long post = start.memory.log.Index_Of("PostMessageA", "", unload);
    ASSERT_GT(owner, unload);
    ASSERT_GT(post, owner);
    EXPECT_EQ(calls[owner].args, (std::vector<double>{static_cast<double>(window), Gw_Owner}));
    EXPECT_EQ(calls[post].args, (std::vector<double>{static_cast<double>(window), Wm_Close, 0, 0}));
    EXPECT_EQ(start.module.Api_Result, 1);
    EXPECT_EQ(start.memory.log.Index_Of("Close", "Preview Window"), -1);
  }
}

TEST(Preview_Steps, ACloseRequestFromOutsideEndsThePreview) {
  Preview_Start start;
  ASSERT_FALSE(start.Run());
  auto& toolkit = start.memory.toolkit;
  const Handle window = start.Window().Window_Handle();
  toolkit.Queue({.kind = memory::Scripted_Event::Call,
                 .call = [&] { toolkit.Post_Message(window, Wm_Close, 0, 0); },
                 .at_pump = 2});
  toolkit.Run();
  EXPECT_FALSE(toolkit.Find_Open_Form());
  EXPECT_GE(start.memory.log.Index_Of("Close", "Preview Window"), 0);
}

// ---- The picture ----

// The built-in picture as the memory loader hands it out: each pixel tells its own place.
constexpr std::int32_t Picture_Width = 199, Picture_Height = 155;
Rgb Picture_Pixel(std::int32_t x, std::int32_t y) { return Rgb_Of(x, y, 0x5A); }
const std::string Picture_Bytes = "the module's JPEG";

void Picture_Install(Memory_Platform& memory) {
  memory.toolkit.resources[std::string(Preview_Resource)] = Picture_Bytes;
  memory.pictures.Bytes_Add(Picture_Bytes, Picture_Width, Picture_Height, Picture_Pixel);
}

// Pixels of what the window shows that are not the picture stretched over all of it: each must
// come from the picture's place that its own place maps to, give or take the run of picture
// pixels that a shrinking copy drops there.
long Not_Stretched(const memory::Pixel_Buffer& shown) {
  const double step_x = static_cast<double>(Picture_Width) / shown.width;
  const double step_y = static_cast<double>(Picture_Height) / shown.height;
  long wrong = 0;
  for (std::int32_t y = 0; y < shown.height; ++y) {
    for (std::int32_t x = 0; x < shown.width; ++x) {
      const Rgb pixel = shown.At(x, y);
      const std::int32_t from_x = pixel & 0xFF, from_y = (pixel >> 8) & 0xFF;
      const double want_x = (x + 0.5) * step_x - 0.5, want_y = (y + 0.5) * step_y - 0.5;
      if ((pixel >> 16) != 0x5A || std::abs(from_x - want_x) > std::max(1.0, step_x / 2 + 0.5) ||
          std::abs(from_y - want_y) > std::max(1.0, step_y / 2 + 0.5))
        ++wrong;
    }
  }
  return wrong;
}

TEST(Preview_Picture, ThePictureIsStretchedOverTheWholePaneWithoutKeepingItsProportions) {
  const struct {
    const char* name;
    Rect pane;
    std::int32_t width, height;  // what the window shows
  } cases[] = {
      {"the display settings' pane", {300, 200, 452, 312}, 152, 112},
      {"wider than the picture", {0, 0, 320, 90}, 320, 90},
      {"taller than the picture", {0, 0, 96, 240}, 96, 240},
      {"the picture's own size", {0, 0, 199, 155}, 199, 155},
      {"smaller", {0, 0, 40, 30}, 40, 30},
      {"one pixel", {0, 0, 1, 1}, 1, 1},
      {"held at 32767 twips", {0, 0, 3000, 2000}, 2184, 2000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Preview_Start start(c.pane);
    Picture_Install(start.memory);
    ASSERT_FALSE(start.Run());
    const memory::Pixel_Buffer shown = start.Window().Shown();
    ASSERT_EQ(shown.width, c.width);
    ASSERT_EQ(shown.height, c.height);
    EXPECT_EQ(Not_Stretched(shown), 0);
  }
}

TEST(Preview_Picture, WithoutItsPictureTheWindowStillCoversThePaneInWhite) {
  for (const bool resource : {false, true}) {
    SCOPED_TRACE(resource ? "a resource the loader refuses" : "no resource");
    Preview_Start start;
    if (resource) start.memory.toolkit.resources[std::string(Preview_Resource)] = "not a picture";
    ASSERT_FALSE(start.Run());
    const memory::Pixel_Buffer shown = start.Window().Shown();
    ASSERT_EQ(shown.width, 152);
    EXPECT_EQ(std::count(shown.pixels.begin(), shown.pixels.end(), Rgb_Of(255, 255, 255)),
              152 * 112);
    EXPECT_TRUE(start.memory.log.Named("Set_Picture").empty());
  }
}

// ---- The window calls as the win32 toolkit answers them ----

struct Memory_Host final : test::Host {
  memory::Memory_Toolkit& toolkit;
  explicit Memory_Host(memory::Memory_Toolkit& t) : toolkit(t) {}
  Handle Make_Pane(Rect screen) override {
    const Handle top = toolkit.Add_Host_Window(
        {screen.left - 8, screen.top - 8, screen.right + 8, screen.bottom + 8});
    return toolkit.Add_Host_Window(screen, top);
  }
  void Destroy(Handle window) override { toolkit.Destroy_Host_Window(window); }
};

TEST(Host_Windows, AnswerAsTheSystemDoes) {
  for (const auto& c : test::Host_Cases) {
    SCOPED_TRACE(c.name);
    Memory_Platform memory;
    Memory_Host host(memory.toolkit);
    test::Host_World world{memory.toolkit, memory.graphics, host};
    c.run(world);
  }
}

}  // namespace
}  // namespace plinvar
