// Several monitors: the memory backend's layouts and desktop, and the saver with a stage of its
// own on each monitor.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/Numeric.h"
#include "catalogue/Play_Order.h"
#include "platform/memory/Memory_Platform.h"
#include "saver/Plinvar_A.h"
#include "tests/Allocation_Count.h"
#include "tests/Scripted_Random.h"

namespace plinvar {
namespace {

using memory::Dc_Of;
using memory::Memory_Platform;
using memory::Memory_Form;
using memory::Memory_Surface;
using memory::Pixel_Buffer;
using memory::Process_Ended;
using memory::Scripted_Event;

struct Layout_Case {
  const char* name;
  std::vector<Monitor> monitors;  // in the system's order
  Rect virtual_screen;
};

// Side by side, left of and above the primary, and sizes of every shape.
const Layout_Case Layouts[] = {
    {"one monitor", {{{0, 0, 1024, 768}, true}}, {0, 0, 1024, 768}},
    {"two side by side", {{{0, 0, 1024, 768}, true}, {{1024, 0, 1824, 600}, false}},
     {0, 0, 1824, 768}},
    {"primary right of the other", {{{-800, 0, 0, 600}, false}, {{0, 0, 1024, 768}, true}},
     {-800, 0, 1024, 768}},
    {"one above", {{{0, 0, 1024, 768}, true}, {{112, -600, 912, 0}, false}},
     {0, -600, 1024, 768}},
    {"three of different sizes, one portrait",
     {{{1024, -128, 1792, 896}, false}, {{0, 0, 1024, 768}, true}, {{-1280, 48, 0, 768}, false}},
     {-1280, -128, 1792, 896}},
};

// A colour of its own for every monitor.
Rgb Monitor_Color(std::size_t index) {
  return Rgb_Of(40 + 50 * static_cast<int>(index), 200 - 30 * static_cast<int>(index), 90);
}

TEST(Memory_Monitors, The_Layout_Given_Is_Reported_With_Its_Virtual_Screen_And_Desktop) {
  for (const auto& c : Layouts) {
    SCOPED_TRACE(c.name);
    Memory_Platform world;
    world.toolkit.Set_Monitors(c.monitors);
    const Screen_Layout layout = world.toolkit.Monitors();
    EXPECT_EQ(layout.virtual_screen, c.virtual_screen);
    ASSERT_EQ(layout.monitors.size(), c.monitors.size());
    for (std::size_t i = 0; i < c.monitors.size(); ++i) {
      EXPECT_EQ(layout.monitors[i].area, c.monitors[i].area);
      EXPECT_EQ(layout.monitors[i].primary, c.monitors[i].primary);
    }
    EXPECT_EQ(world.toolkit.Screen_Width(), 1024);
    EXPECT_EQ(world.toolkit.Screen_Height(), 768);
    // Each monitor's part of the desktop, read through the desktop's drawing handle at the
    // monitor's own place in screen coordinates.
    auto& desktop = world.toolkit.desktop;
    ASSERT_EQ(desktop.width, c.virtual_screen.right - c.virtual_screen.left);
    ASSERT_EQ(desktop.height, c.virtual_screen.bottom - c.virtual_screen.top);
    for (std::size_t i = 0; i < c.monitors.size(); ++i) {
      const Rect& a = c.monitors[i].area;
      for (std::int32_t y = a.top; y < a.bottom; ++y)
        for (std::int32_t x = a.left; x < a.right; ++x)
          desktop.Set(x - c.virtual_screen.left, y - c.virtual_screen.top, Monitor_Color(i));
    }
    const Dc screen = world.graphics.Get_Dc(world.graphics.Desktop_Window());
    for (const bool logged : {true, false})
    for (std::size_t i = 0; i < c.monitors.size(); ++i) {
      world.log.on = logged;
      const Rect& a = c.monitors[i].area;
      Pixel_Buffer copy;
      copy.Reset(a.right - a.left, a.bottom - a.top, 0);
      world.graphics.Bit_Blt(Dc_Of(copy), 0, 0, copy.width, copy.height, screen, a.left, a.top);
      EXPECT_EQ(std::count(copy.pixels.begin(), copy.pixels.end(), Monitor_Color(i)),
                static_cast<long>(copy.pixels.size()))
          << "monitor " << i << (logged ? ", logged" : "");
    }
    world.graphics.Release_Dc(world.graphics.Desktop_Window(), screen);
  }
}


// ---- The saver on several monitors ----

// A desktop whose every pixel tells its place on the screen, negative places too.
Rgb Screen_Color(std::int32_t x, std::int32_t y) {
  return Rgb_Of((x + 2048) & 0xFF, (y + 2048) & 0xFF, ((x + 2048) >> 8) * 16 + ((y + 2048) >> 8));
}

struct Monitors_World {
  Memory_Platform memory;
  Plinvar_B module;
  Platform platform;
  std::unique_ptr<Plinvar_A> saver;

  // With a generator of the test's, the saver draws from it.
  explicit Monitors_World(const std::vector<Monitor>& monitors, Random* random = nullptr)
      : platform{memory.toolkit, memory.graphics, memory.profile,
                 memory.files,   random ? *random : memory.random, memory.multimedia,
                 memory.shell,   memory.pictures} {
    memory.toolkit.Set_Monitors(monitors);
    const Rect& v = memory.toolkit.layout.virtual_screen;
    for (std::int32_t y = v.top; y < v.bottom; ++y)
      for (std::int32_t x = v.left; x < v.right; ++x)
        memory.toolkit.desktop.Set(x - v.left, y - v.top, Screen_Color(x, y));
    memory.toolkit.Set_Command_Line("/s");
    module.Bgm_Mode = 1;
  }
  void Run_Until(long pump) {
    saver = std::make_unique<Plinvar_A>(module, platform, Saver_Launch{U'S', false});
    memory.toolkit.End_At_Pump(pump);
    EXPECT_THROW(saver->Load(), Process_Ended);
  }
  // The window of the stage, as the memory toolkit holds it.
  Memory_Form& Form_Of(const Stage& stage) const {
    return *memory.toolkit.Form_Of(stage.window->Window_Handle());
  }
  Memory_Surface& Display_Of(const Stage& stage) const {
    return static_cast<Memory_Surface&>(*stage.display);
  }
};

// The monitors in the order the saver's stages take them: the primary, then the others.
std::vector<Monitor> Stage_Order(const std::vector<Monitor>& monitors) {
  std::vector<Monitor> order;
  for (const Monitor& m : monitors)
    if (m.primary) order.push_back(m);
  for (const Monitor& m : monitors)
    if (!m.primary) order.push_back(m);
  return order;
}

std::int32_t Width(const Rect& r) { return r.right - r.left; }
std::int32_t Height(const Rect& r) { return r.bottom - r.top; }

TEST(Saver_Monitors, Every_Monitor_Gets_A_Window_And_A_Stage_Of_Its_Own_Size) {
  for (const auto& c : Layouts) {
    SCOPED_TRACE(c.name);
    // Every draw moves its block by one pixel right and down: DX = DY = -0.01 + 0.995 x 1.02.
    Scripted_Random random({0.995f});
    Monitors_World world(c.monitors, &random);
    world.memory.log.on = false;
    world.Run_Until(1);
    const auto expected = Stage_Order(c.monitors);
    const auto& stages = world.saver->Stages();
    ASSERT_EQ(stages.size(), expected.size());
    EXPECT_EQ(stages.front(), world.saver.get());
    for (std::size_t i = 0; i < stages.size(); ++i) {
      const Stage& stage = *stages[i];
      const Rect& a = expected[i].area;
      const Memory_Form& form = world.Form_Of(stage);
      EXPECT_EQ(form.caption, "Plinvar");
      EXPECT_EQ(form.left, a.left) << i;
      EXPECT_EQ(form.top, a.top) << i;
      EXPECT_EQ(form.width, Width(a)) << i;
      EXPECT_EQ(form.height, Height(a)) << i;
      EXPECT_TRUE(form.visible && form.topmost) << i;
      EXPECT_EQ(stage.Last_Column, std::nearbyint(Width(a) / 16.0)) << i;
      EXPECT_EQ(stage.Last_Row, std::nearbyint(Height(a) / 16.0)) << i;
      // Its Master holds its own monitor's part of the desktop, and its Display covers it.
      const Memory_Surface& display = world.Display_Of(stage);
      EXPECT_EQ(display.Pixel_Left(), 0);
      EXPECT_EQ(display.Pixel_Top(), 0);
      EXPECT_EQ(display.Pixel_Width(), Width(a));
      EXPECT_EQ(display.Pixel_Height(), Height(a));
      const Pixel_Buffer& master = static_cast<Memory_Surface&>(*stage.master).bitmap;
      ASSERT_EQ(master.width, Width(a));
      ASSERT_EQ(master.height, Height(a));
      long wrong = 0, unmoved = 0;
      for (std::int32_t y = 0; y < master.height; ++y)
        for (std::int32_t x = 0; x < master.width; ++x)
          wrong += master.At(x, y) != Screen_Color(a.left + x, a.top + y);
      EXPECT_EQ(wrong, 0) << i;
      // After one frame its Display shows that part moved by its blocks, clipped at its edges.
      for (std::int32_t y = 1; y < display.screen.height; ++y)
        for (std::int32_t x = 1; x < display.screen.width; ++x)
          unmoved += display.screen.At(x, y) != Screen_Color(a.left + x - 1, a.top + y - 1);
      EXPECT_EQ(unmoved, 0) << i;
    }
  }
}

TEST(Saver_Monitors, The_Snapshots_Are_Taken_Before_Any_Window_Shows) {
  for (const auto& c : Layouts) {
    SCOPED_TRACE(c.name);
    Monitors_World world(c.monitors);
    world.Run_Until(1);
    const auto& log = world.memory.log;
    const auto expected = Stage_Order(c.monitors);
    const auto snapshots = log.Named("BitBlt");
    const long first_show = log.Index_Of("Show");
    ASSERT_GE(first_show, 0);
    // One snapshot per monitor from its own place on the desktop, in stage order, then the
    // windows shown: one GetDC and one ReleaseDC around them all.
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const Rect& a = expected[i].area;
      EXPECT_EQ(snapshots[i].text, "Desktop");
      EXPECT_EQ(snapshots[i].args, (std::vector<double>{0, 0, double(Width(a)), double(Height(a)),
                                                         double(a.left), double(a.top)}));
    }
    EXPECT_EQ(log.Named("GetDC").size(), 1u);
    EXPECT_LT(log.Index_Of("ReleaseDC"), first_show);
    EXPECT_EQ(log.Named("Show").size(), expected.size());
    EXPECT_EQ(log.Named("SetWindowPos").size(), expected.size());
  }
}

// Each frame draws every stage's blocks, the primary's first, then pumps once; the primary's
// draws are those of the one-monitor saver.
TEST(Saver_Monitors, A_Frame_Draws_Every_Stage_Then_Pumps_Once) {
  // The one-monitor saver's first frame, as the primary's stage must repeat it.
  Monitors_World alone(Layouts[0].monitors);
  alone.Run_Until(1);
  std::vector<std::vector<double>> alone_draws;
  for (const auto& call : alone.memory.log.calls)
    if (call.name == "BitBlt" && call.target == "Display") alone_draws.push_back(call.args);
  ASSERT_EQ(alone_draws.size(), 65u * 49u);

  for (const auto& c : Layouts) {
    SCOPED_TRACE(c.name);
    Monitors_World world(c.monitors);
    world.Run_Until(3);
    const auto& stages = world.saver->Stages();
    // The copies onto each Display between two pumps, by the name the log gives that Display.
    std::vector<std::string> names;
    for (const Stage* stage : stages) names.push_back(world.Display_Of(*stage).name);
    std::vector<std::vector<std::string>> frames(1);
    std::vector<std::vector<double>> primary_draws;
    for (const auto& call : world.memory.log.calls) {
      if (call.name == "Pump") frames.emplace_back();
      if (call.name != "BitBlt" || call.text == "Desktop") continue;
      frames.back().push_back(call.target);
      if (frames.size() == 1 && call.target == "Display") primary_draws.push_back(call.args);
    }
    ASSERT_EQ(frames.size(), 4u);  // three frames, each ended by its pump; the last pump ends it
    for (std::size_t f = 0; f < 3; ++f) {
      std::vector<std::string> expected;
      for (std::size_t i = 0; i < stages.size(); ++i)
        expected.insert(expected.end(),
                        std::size_t(stages[i]->Last_Column + 1) * (stages[i]->Last_Row + 1),
                        names[i]);
      EXPECT_EQ(frames[f], expected) << "frame " << f + 1;
    }
    EXPECT_EQ(primary_draws, alone_draws);
  }
}

// The amplitude is one for every monitor: with the draws at the ends of their range, every
// block of every stage lands at the same offset in a frame, and that offset follows the one
// schedule, ebbing at the same frames on all of them.
TEST(Saver_Monitors, Every_Stage_Swells_And_Ebbs_With_The_One_Amplitude) {
  constexpr long Frames = 1500;
  Scripted_Random random({0.0f, std::nextafter(1.0f, 0.0f)});
  Monitors_World world(
      {{{-48, 0, 0, 32}, false}, {{0, 0, 32, 16}, true}, {{32, -16, 48, 0}, false}}, &random);
  world.Run_Until(Frames);
  std::vector<std::vector<std::pair<double, double>>> frames(1);
  for (const auto& call : world.memory.log.calls) {
    if (call.name == "Pump") frames.emplace_back();
    if (call.name != "BitBlt" || call.text == "Desktop") continue;
    frames.back().emplace_back(call.args[0] - call.args[4], call.args[1] - call.args[5]);
  }
  frames.pop_back();
  ASSERT_EQ(frames.size(), static_cast<std::size_t>(Frames));
  std::size_t blocks = 0;
  for (const Stage* stage : world.saver->Stages())
    blocks += std::size_t(stage->Last_Column + 1) * (stage->Last_Row + 1);
  EXPECT_EQ(blocks, 3u * 2u + 4u * 3u + 2u * 2u);
  Wave_State wave;
  for (long frame = 1; frame <= Frames; ++frame) {
    const float a = wave.Wave_Amp;
    Scripted_Random draws({0.0f, std::nextafter(1.0f, 0.0f)});
    const double dx = Int32_Nearest(Rnd_Range(draws, -a, a));
    const double dy = Int32_Nearest(Rnd_Range(draws, -a, a));
    ASSERT_EQ(frames[static_cast<std::size_t>(frame - 1)],
              (std::vector<std::pair<double, double>>(blocks, {dx, dy})))
        << "frame " << frame;
    Wave_Step(wave);
  }
}

// The frames on several monitors allocate nothing either: the benchmarks measure them so.
TEST(Saver_Monitors, With_The_Log_Off_A_Frame_On_Every_Monitor_Allocates_Nothing) {
  using Count = testing::Allocation_Count;
  Monitors_World world(
      {{{-160, 0, 0, 120}, false}, {{0, 0, 320, 240}, true}, {{320, 0, 560, 320}, false}});
  world.memory.log.on = false;
  // Counting from the pump of frame 3 to that of frame 43: forty whole frames.
  world.memory.toolkit.Queue(
      {.kind = Scripted_Event::Call, .call = [] { Count::on = true; }, .at_pump = 3});
  world.memory.toolkit.Queue(
      {.kind = Scripted_Event::Call, .call = [] { Count::on = false; }, .at_pump = 43});
  Count::count = 0;
  world.Run_Until(44);
  Count::on = false;
  EXPECT_EQ(Count::count, 0);
  EXPECT_EQ(world.saver->Stages().size(), 3u);
}

// ---- Pictures on several monitors ----

Rgb Picture_Color(std::int32_t x, std::int32_t y) { return Rgb_Of(x & 0xFF, y & 0xFF, 77); }

// Primary, a portrait monitor right of it, and a smaller one left of it.
const std::vector<Monitor> Picture_Layout = {
    {{1024, 0, 1624, 800}, false}, {{0, 0, 1024, 768}, true}, {{-800, 0, 0, 600}, false}};

struct Picture_Case {
  const char* name;
  std::int16_t size_mode;
  std::int32_t w, h;
  Rect shown[3];  // Display's place and size on each stage, in stage order: left, top, w, h
};

TEST(Saver_Monitors, The_Same_Picture_Is_Fitted_Or_Cut_To_Each_Monitor_s_Own_Size) {
  const Picture_Case cases[] = {
      {"portrait fitted", 1, 300, 400,
       {{224, 0, 576, 768}, {0, 0, 600, 800}, {175, 0, 450, 600}}},
      {"landscape fitted", 1, 640, 480,
       {{0, 0, 1024, 768}, {0, 175, 600, 450}, {0, 0, 800, 600}}},
      {"small at actual size", 0, 300, 400,
       {{362, 184, 300, 400}, {150, 200, 300, 400}, {250, 100, 300, 400}}},
      {"large at actual size, each monitor's top-left part", 0, 1600, 1200,
       {{0, 0, 1024, 768}, {0, 0, 600, 800}, {0, 0, 800, 600}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Monitors_World world(Picture_Layout);
    world.module.Image_On = 1;
    world.module.Size_Mode = c.size_mode;
    world.module.File_Name = {"", "C:\\Pictures\\a.bmp"};
    world.module.File_Count = 1;
    world.module.Play_Order = {0, 1};
    world.memory.pictures.Picture_Add("C:\\Pictures\\a.bmp", c.w, c.h, Picture_Color);
    world.Run_Until(1);
    const auto& stages = world.saver->Stages();
    ASSERT_EQ(stages.size(), 3u);
    EXPECT_EQ(world.memory.log.Named("LoadPicture").size(), 1u);
    for (std::size_t i = 0; i < 3; ++i) {
      const Memory_Surface& display = world.Display_Of(*stages[i]);
      const Rect& shown = c.shown[i];
      // Every Display has its border, the picture inside it.
      EXPECT_EQ(display.Border_Style(), Border::Fixed_Single) << i;
      EXPECT_EQ(display.Pixel_Left(), shown.left) << i;
      EXPECT_EQ(display.Pixel_Top(), shown.top) << i;
      EXPECT_EQ(display.Pixel_Width(), shown.right) << i;
      EXPECT_EQ(display.Pixel_Height(), shown.bottom) << i;
      const Pixel_Buffer& master = static_cast<Memory_Surface&>(*stages[i]->master).bitmap;
      ASSERT_EQ(master.width, shown.right) << i;
      ASSERT_EQ(master.height, shown.bottom) << i;
      // Its corners are the picture's: the whole picture scaled, or its top-left part.
      const bool fitted = c.size_mode != 0;
      EXPECT_EQ(master.At(0, 0), Picture_Color(0, 0)) << i;
      EXPECT_EQ(master.At(master.width - 1, master.height - 1),
                fitted ? Picture_Color(c.w - 1, c.h - 1)
                       : Picture_Color(master.width - 1, master.height - 1))
          << i;
    }
  }
}

// A photo too large to hold whole is held once, as large as the largest monitor shows it, and
// every stage places it by its whole size, as a picture of that shape held whole.
TEST(Saver_Monitors, A_Photo_Beyond_The_Limit_Is_Held_For_The_Largest_Monitor_And_Placed_On_Each) {
  const struct {
    Picture_Case placed;
    std::int32_t held_w, held_h;
  } cases[] = {
      {{"portrait fitted", 1, 12000, 16000,
        {{224, 0, 576, 768}, {0, 0, 600, 800}, {175, 0, 450, 600}}},
       600, 800},
      {{"landscape fitted", 1, 16000, 12000,
        {{0, 0, 1024, 768}, {0, 175, 600, 450}, {0, 0, 800, 600}}},
       1024, 768},
      {{"at actual size, each monitor's top-left part", 0, 16000, 12000,
        {{0, 0, 1024, 768}, {0, 0, 600, 800}, {0, 0, 800, 600}}},
       1024, 800},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.placed.name);
    Monitors_World world(Picture_Layout);
    world.module.Image_On = 1;
    world.module.Size_Mode = c.placed.size_mode;
    world.module.File_Name = {"", "C:\\Pictures\\a.jpg"};
    world.module.File_Count = 1;
    world.module.Play_Order = {0, 1};
    world.memory.pictures.Photo_Add("C:\\Pictures\\a.jpg", c.placed.w, c.placed.h,
                                    Picture_Color, 1);
    world.Run_Until(1);
    EXPECT_EQ(world.saver->Pic_Orgn().Width(), c.held_w);
    EXPECT_EQ(world.saver->Pic_Orgn().Height(), c.held_h);
    const auto& stages = world.saver->Stages();
    ASSERT_EQ(stages.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      const Memory_Surface& display = world.Display_Of(*stages[i]);
      const Rect& shown = c.placed.shown[i];
      EXPECT_EQ(display.Pixel_Left(), shown.left) << i;
      EXPECT_EQ(display.Pixel_Top(), shown.top) << i;
      EXPECT_EQ(display.Pixel_Width(), shown.right) << i;
      EXPECT_EQ(display.Pixel_Height(), shown.bottom) << i;
    }
  }
}

// A picture that fails to load leaves the one before it on every monitor, and the next ebb
// stages the next one on every monitor at once.
TEST(Saver_Monitors, A_Failed_Picture_Keeps_The_Previous_One_On_Every_Monitor) {
  // Small monitors of the same shapes: thousands of frames run to the second ebb.
  Monitors_World world(
      {{{64, 0, 112, 64}, false}, {{0, 0, 64, 48}, true}, {{-32, 0, 0, 24}, false}});
  world.memory.log.on = false;
  world.module.Image_On = 1;
  world.module.Size_Mode = 1;
  world.module.File_Name = {"", "C:\\P\\1.bmp", "C:\\P\\2.bmp", "C:\\P\\3.bmp"};
  world.module.File_Count = 3;
  world.module.Play_Order = {0, 1, 2, 3};
  const Rgb red = Rgb_Of(250, 10, 10), blue = Rgb_Of(10, 10, 250);
  world.memory.pictures.Picture_Add("C:\\P\\1.bmp", 300, 400, red);
  world.memory.pictures.Picture_Add("C:\\P\\3.bmp", 640, 480, blue);
  const auto middles = [&world] {
    std::vector<Rgb> seen;
    for (const Stage* stage : world.saver->Stages()) {
      const Pixel_Buffer& m = static_cast<Memory_Surface&>(*stage->master).bitmap;
      seen.push_back(m.At(m.width / 2, m.height / 2));
    }
    return seen;
  };
  std::vector<std::vector<Rgb>> seen;
  for (const long pump : {1399L, 1400L, 2799L, 2800L}) {
    world.memory.toolkit.Queue({.kind = Scripted_Event::Call,
                                .call = [&] { seen.push_back(middles()); },
                                .at_pump = pump});
  }
  world.Run_Until(2801);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], std::vector<Rgb>(3, red));   // the first picture, before the first ebb
  EXPECT_EQ(seen[1], std::vector<Rgb>(3, red));   // the second failed: the first again
  EXPECT_EQ(seen[2], std::vector<Rgb>(3, red));   // in the last frame before the second ebb
  EXPECT_EQ(seen[3], std::vector<Rgb>(3, blue));  // the third, on every monitor at that ebb
  EXPECT_EQ(world.saver->Picture_Index, 0);       // the order was made again after the third
}

// ---- Input on any monitor ----

enum class On { Primary_Display, Primary_Window, Other_Display, Other_Window };

struct Monitor_Input {
  On on;
  Scripted_Event event;
};

struct Monitor_Input_Case {
  const char* name;
  Rect other;  // the other monitor, right of the primary or left of it
  std::int16_t bgm_mode;
  std::vector<Monitor_Input> events;
  bool ends;
  // Image mode: a 300 x 400 picture at its actual size, centred on each monitor, so that each
  // Display lies at a place of its own in its window.
  bool pictures = false;
};

Scripted_Event Move(float x, float y) {
  return {.kind = Scripted_Event::Mouse_Move, .x = x, .y = y};
}
Scripted_Event Click() { return {.kind = Scripted_Event::Mouse_Down}; }
Scripted_Event Key(int key) { return {.kind = Scripted_Event::Key_Down, .key = key}; }
Scripted_Event Close_Request() { return {.kind = Scripted_Event::Close_Request}; }

TEST(Saver_Monitors, Input_On_Any_Monitor_Ends_The_Saver_By_The_Same_Rules) {
  constexpr Rect Right{1024, 0, 1824, 600}, Left{-800, 0, 0, 600};
  // Right of the primary and set higher or lower: its row y is the screen's row y - 200, or
  // y + 200.
  constexpr Rect Higher{1024, -200, 1824, 400}, Lower{1024, 200, 1824, 800};
  // Each Display covers its monitor (the desktop shimmers): a place on the other Display lies
  // 1024 pixels right of the same place on the primary's, or 800 left of it.
  const Monitor_Input_Case cases[] = {
      {"a click on the other Display", Right, 1, {{On::Other_Display, Click()}}, true},
      {"a click on the other window", Left, 1, {{On::Other_Window, Click()}}, true},
      {"a key on the other window", Right, 1, {{On::Other_Window, Key(65)}}, true},
      {"music on: Left and Right on the other window skip", Right, 0,
       {{On::Other_Window, Key(37)}, {On::Other_Window, Key(39)}}, false},
      {"music on: Esc on the other window ends", Left, 0, {{On::Other_Window, Key(27)}}, true},
      {"a close request to the other window", Right, 1, {{On::Other_Window, Close_Request()}},
       true},
      {"a first move on the other Display only marks", Right, 1,
       {{On::Other_Display, Move(5, 5)}}, false},
      {"across the monitors along one row never ends", Right, 1,
       {{On::Primary_Display, Move(1000, 300)}, {On::Other_Display, Move(5, 300)},
        {On::Other_Display, Move(700, 300)}}, false},
      {"across the monitors in both directions ends", Left, 1,
       {{On::Primary_Display, Move(10, 300)}, {On::Other_Display, Move(790, 301)}}, true},
      {"right: back to the column of the mark on the other monitor", Right, 1,
       {{On::Other_Display, Move(5, 5)}, {On::Primary_Display, Move(1029, 6)}}, false},
      {"left: the column of the primary's mark, on the other monitor", Left, 1,
       {{On::Primary_Display, Move(5, 5)}, {On::Other_Display, Move(805, 9)}}, false},
      {"left: then apart in both directions", Left, 1,
       {{On::Primary_Display, Move(5, 5)}, {On::Other_Display, Move(805, 9)},
        {On::Other_Display, Move(806, 9)}}, true},
      {"the windows' own mark is one across the monitors", Right, 1,
       {{On::Other_Window, Move(5, 5)}, {On::Primary_Window, Move(1029, 9)},
        {On::Primary_Window, Move(10, 9)}}, true},
      {"the Displays' mark and the windows' stay apart", Right, 1,
       {{On::Other_Window, Move(5, 5)}, {On::Primary_Display, Move(500, 500)}}, false},
      {"higher: straight sideways onto the other monitor never ends", Higher, 1,
       {{On::Primary_Display, Move(1000, 300)}, {On::Other_Display, Move(50, 500)}}, false},
      {"higher: a row off ends", Higher, 1,
       {{On::Primary_Display, Move(1000, 300)}, {On::Other_Display, Move(50, 501)}}, true},
      {"lower: straight sideways onto the other monitor never ends", Lower, 1,
       {{On::Primary_Display, Move(1000, 300)}, {On::Other_Display, Move(50, 100)}}, false},
      {"lower: a row off ends", Lower, 1,
       {{On::Primary_Display, Move(1000, 300)}, {On::Other_Display, Move(50, 99)}}, true},
      {"higher: the windows' own areas along one row", Higher, 1,
       {{On::Primary_Window, Move(1000, 300)}, {On::Other_Window, Move(50, 500)}}, false},
      {"lower: the windows' own areas a row off", Lower, 1,
       {{On::Primary_Window, Move(1000, 300)}, {On::Other_Window, Move(50, 101)}}, true},
      // The primary's Display lies at 362, 184, the other's at 250, 100 in its window: the
      // primary's row 100 is the screen's 284, the other's row 184.
      {"pictures: along one screen row across the Displays never ends", Right, 1,
       {{On::Primary_Display, Move(10, 100)}, {On::Other_Display, Move(10, 184)}}, false, true},
      {"pictures: a row off ends", Right, 1,
       {{On::Primary_Display, Move(10, 100)}, {On::Other_Display, Move(10, 183)}}, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Monitors_World world({{{0, 0, 1024, 768}, true}, {c.other, false}});
    world.memory.log.on = false;
    world.module.Bgm_Mode = c.bgm_mode;
    if (c.pictures) {
      world.module.Image_On = 1;
      world.module.Size_Mode = 0;
      world.module.File_Name = {"", "C:\\Pictures\\a.bmp"};
      world.module.File_Count = 1;
      world.module.Play_Order = {0, 1};
      world.memory.pictures.Picture_Add("C:\\Pictures\\a.bmp", 300, 400, Picture_Color);
    }
    // The stages' windows exist once the load step has made them: each event is handed to its
    // window from inside its pump.
    long pump = 1;
    for (const auto& e : c.events) {
      world.memory.toolkit.Queue(
          {.kind = Scripted_Event::Call,
           .call =
               [&world, e] {
                 const bool other = e.on == On::Other_Display || e.on == On::Other_Window;
                 Scripted_Event event = e.event;
                 event.window = world.saver->Stages()[other ? 1 : 0]->window->Window_Handle();
                 event.element = e.on == On::Primary_Display ? int(Plinvar_A::Display_Box)
                                 : e.on == On::Other_Display ? int(Plinvar_A::Other_Display_Box)
                                                             : Form_Element;
                 world.memory.toolkit.Queue(std::move(event));
               },
           .at_pump = pump++});
    }
    world.Run_Until(pump + 1);
    const Memory_Form& primary = *world.memory.toolkit.forms.front();
    EXPECT_EQ(primary.closed, c.ends);
    if (c.ends) {
      EXPECT_EQ(world.memory.toolkit.pumps, pump - 1);  // in the pump of the last event
      EXPECT_EQ(world.memory.toolkit.cursor_count, 1);  // the close step ran
    }
  }
}

}  // namespace
}  // namespace plinvar
