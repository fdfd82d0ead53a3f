#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "base/Numeric.h"
#include "platform/memory/Memory_Platform.h"
#include "saver/Plinvar_A.h"
#include "startup/Main.h"
#include "tests/Mci_Log.h"
#include "tests/Scripted_Random.h"

namespace plinvar {
namespace {

using memory::Memory_Platform;
using memory::Process_Ended;
using memory::Scripted_Event;

// A desktop whose every pixel tells where it is.
Rgb Gradient(std::int32_t x, std::int32_t y) { return Rgb_Of(x & 0xFF, y & 0xFF, (x >> 8) * 16 + (y >> 8)); }

// The launch Main would hand the saver for this command line.
Saver_Launch Launch_Of(std::string_view command_line) {
  return {Mode_Letter(command_line), command_line.empty()};
}

struct Saver_World {
  Memory_Platform memory;
  Plinvar_B module;
  Cd_Player cd{module, memory.multimedia};
  Platform platform = memory.Seam();
  std::unique_ptr<Plinvar_A> saver;

  explicit Saver_World(std::int32_t width = 1024, std::int32_t height = 768,
                       std::string command_line = "/s") {
    memory.toolkit.Set_Screen(width, height);
    for (std::int32_t y = 0; y < height; ++y)
      for (std::int32_t x = 0; x < width; ++x) memory.toolkit.desktop.Set(x, y, Gradient(x, y));
    memory.toolkit.Set_Command_Line(std::move(command_line));
    module.Bgm_Mode = 1;
  }
  // Runs the load step until the pump numbered `pump`, where the test's world ends.
  bool Run_Until(long pump) {
    saver = std::make_unique<Plinvar_A>(module, platform,
                                        Launch_Of(memory.toolkit.command_line), &cd);
    memory.toolkit.End_At_Pump(pump);
    try {
      saver->Load();
    } catch (const Process_Ended&) {
      return true;
    }
    return false;
  }
  // True when the saver itself ended the process (it closed its window first).
  bool Saver_Ended() const {
    return memory.log.Index_Of("Close", "Plinvar") >= 0 && memory.toolkit.ended;
  }
  void Queue(Scripted_Event e, long pump) {
    e.caption = "Plinvar";
    e.at_pump = pump;
    memory.toolkit.Queue(std::move(e));
  }
};

TEST(Saver_Window, GridBoundsAreTheNearestIntegerOfTheScreenOverSixteen) {
  const struct { std::int32_t w, h; std::int16_t last_column, last_row; } cases[] = {
      {800, 600, 50, 38}, {1024, 768, 64, 48}, {1280, 1024, 80, 64}, {1920, 1080, 120, 68},
      {8, 8, 0, 0},       {24, 40, 2, 2},
  };
  for (const auto& c : cases) {
    Saver_World world(c.w, c.h);
    world.memory.log.on = false;
    world.Run_Until(1);
    EXPECT_EQ(world.saver->Last_Column, c.last_column) << c.w;
    EXPECT_EQ(world.saver->Last_Row, c.last_row) << c.h;
    EXPECT_EQ(world.saver->Block_Grid.size(),
              static_cast<std::size_t>((c.last_column + 1) * (c.last_row + 1)));
  }
}

TEST(Saver_Window, LoadStepTakesTheSnapshotBeforeTheWindowIsShown) {
  Saver_World world;
  world.Run_Until(1);
  const auto& log = world.memory.log;
  const std::vector<std::pair<std::string, std::string>> order = {
      {"Create_Form", "Plinvar"}, {"Resize", "Plinvar"},   {"Set_Back_Color", "Plinvar"},
      {"Move", "Plinvar"},        {"Set_Border", "Display"}, {"GetDesktopWindow", ""},
      {"GetDC", ""},              {"Move", "Display"},     {"Resize", "Display"},
      {"Resize", "Master"},       {"BitBlt", "Master.bitmap"}, {"Set_Picture", "Display"},
      {"ReleaseDC", ""},          {"Show", "Plinvar"},     {"SetWindowPos", "Plinvar"},
      {"Set_Persistent", "Display"}, {"BitBlt", "Display"},
  };
  long at = 0;
  for (const auto& [name, target] : order) {
    const long found = log.Index_Of(name, target, at);
    ASSERT_GE(found, at) << name << " " << target << " missing or out of order";
    at = found + 1;
  }
  const auto snapshot = log.calls[log.Index_Of("BitBlt", "Master.bitmap")];
  EXPECT_EQ(snapshot.text, "Desktop");
  EXPECT_EQ(snapshot.args, (std::vector<double>{0, 0, 1024, 768, 0, 0}));
  EXPECT_EQ(log.calls[log.Index_Of("SetWindowPos")].args.back(), 0x13);
  EXPECT_EQ(log.calls[log.Index_Of("Set_Border", "Display")].args[0], 0.0);
  EXPECT_EQ(log.calls[log.Index_Of("Set_Persistent", "Display")].args[0], 0.0);
  auto& form = *world.memory.toolkit.forms.front();
  EXPECT_EQ(form.spec.border, Border::None);
  EXPECT_FALSE(form.spec.show_in_taskbar);
  EXPECT_TRUE(form.spec.key_preview);
  EXPECT_TRUE(form.visible);
  EXPECT_TRUE(form.topmost);
  EXPECT_EQ(form.width, 1024);
  EXPECT_EQ(form.height, 768);
  EXPECT_EQ(form.back_color, Rgb_Of(0, 0, 0));
}

TEST(Saver_Window, ImageSettingsWithAnEmptyListShimmerTheDesktop) {
  Saver_World world;
  world.module.Image_On = 1;
  world.module.File_Count = 0;
  world.Run_Until(1);
  EXPECT_GE(world.memory.log.Index_Of("GetDesktopWindow"), 0);
  EXPECT_EQ(world.saver->Display().Width(), 1024);
  EXPECT_EQ(world.memory.toolkit.forms.front()->Box("Display").Border_Style(), Border::None);
}

TEST(Saver_Window, MusicSettingEnablesTimer2AndStartsTheCdOnlyWhenOn) {
  for (const std::int16_t bgm : {0, 1, 2, -1}) {
    Saver_World world;
    world.module.Bgm_Mode = bgm;
    world.Run_Until(1);
    const bool on = bgm == 0;
    EXPECT_EQ(world.saver->Timer2().Enabled(), on) << bgm;
    EXPECT_EQ(Mci_Log(world.memory.log), on ? cd::Start : Mci_Lines{}) << bgm;
    // The device is opened while the window is still hidden.
    if (on) {
      EXPECT_LT(world.memory.log.Index_Of("mciSendString"), world.memory.log.Index_Of("Show"));
    }
  }
}

TEST(Saver_Window, Timer2TicksReachTheCdPlayerEvery200Ms) {
  Saver_World world(64, 48);  // a small screen: the log holds every block of a second of frames
  world.module.Bgm_Mode = 0;
  world.memory.multimedia.Disc_Insert({600000});
  world.memory.toolkit.pump_step_ms = 10;
  world.Run_Until(100);  // one second of virtual time: ticks at 200, 400, 600 and 800 ms
  EXPECT_EQ(Mci_Log(world.memory.log),
            cd::Start + cd::Queries + Mci_Lines{cd::Play} + Times(3, cd::Queries))
      << Mci_Dump(world.memory.log);
}

TEST(Shimmer_Frame, EachBlockIsCopiedFromItsHomeToItsDisplacedPlace) {
  Saver_World world(800, 600);
  world.Run_Until(1);
  const auto blits = world.memory.log.Named("BitBlt");
  // One snapshot, then 51 x 39 blocks of the first frame, column by column.
  ASSERT_EQ(blits.size(), 1u + 51 * 39);
  const float amp = 0.01f;
  for (int c = 0, i = 1; c <= 50; ++c)
    for (int r = 0; r <= 38; ++r, ++i) {
      const auto& call = blits[i];
      const Block_Info& b = world.saver->Block(c, r);
      ASSERT_EQ(call.target, "Display");
      ASSERT_EQ(call.text, "Master.bitmap");
      EXPECT_EQ(b.X, c * 16);
      EXPECT_EQ(b.Y, r * 16);
      EXPECT_GE(b.DX, -amp);
      EXPECT_LT(b.DX, amp + 1);
      EXPECT_GE(b.DY, -amp);
      EXPECT_LT(b.DY, amp + 1);
      ASSERT_EQ(call.args, (std::vector<double>{std::nearbyint(double(b.X) + b.DX),
                                                std::nearbyint(double(b.Y) + b.DY), 16, 16,
                                                double(c * 16), double(r * 16)}))
          << c << "," << r;
    }
}

TEST(Shimmer_Frame, DrawsTwoDrawsPerBlockHorizontalFirst) {
  // Draw pairs (r for DX, r for DY): DX = -0.01 + r x 1.02.
  Saver_World world(32, 16);  // columns 0..2, rows 0..1
  Scripted_Random random({0.0f, 0.99f, 0.5f, 0.0f});
  Platform platform{world.memory.toolkit, world.memory.graphics, world.memory.profile,
                    world.memory.files,   random,                world.memory.multimedia,
                    world.memory.shell,   world.memory.pictures};
  Plinvar_A saver(world.module, platform, Launch_Of("/s"));
  world.memory.toolkit.End_At_Pump(1);
  EXPECT_THROW(saver.Load(), Process_Ended);
  EXPECT_EQ(random.draws_taken(), 3u * 2u * 2u);
  const Block_Info& first = saver.Block(0, 0);
  EXPECT_FLOAT_EQ(first.DX, -0.01f);
  EXPECT_FLOAT_EQ(first.DY, static_cast<float>(-0.01 + 0.99 * 1.02));
  const Block_Info& second = saver.Block(0, 1);
  EXPECT_FLOAT_EQ(second.DX, static_cast<float>(-0.01 + 0.5 * 1.02));
  const auto blits = world.memory.log.Named("BitBlt");
  EXPECT_EQ(blits[1].args[0], 0);   // -0.01 rounds to 0
  EXPECT_EQ(blits[1].args[1], 1);   // 1.0 rounds to 1
  EXPECT_EQ(blits[2].args[0], 0);   // 0.5 rounds to the even 0
  EXPECT_EQ(blits[2].args[1], 16);  // second block of column 0 is row 1
}

TEST(Shimmer_Frame, DisplayShowsTheDesktopMovedByWholeBlocks) {
  Saver_World world(64, 48);
  Scripted_Random random({0.995f});  // DX = DY = -0.01 + 0.995 x 1.02, about 1.005: one pixel
  Platform platform{world.memory.toolkit, world.memory.graphics, world.memory.profile,
                    world.memory.files,   random,                world.memory.multimedia,
                    world.memory.shell,   world.memory.pictures};
  Plinvar_A saver(world.module, platform, Launch_Of("/s"));
  world.memory.toolkit.End_At_Pump(1);
  EXPECT_THROW(saver.Load(), Process_Ended);
  const auto& screen = world.memory.toolkit.forms.front()->Box("Display").screen;
  for (int y = 1; y < 48; ++y)
    for (int x = 1; x < 64; ++x) ASSERT_EQ(screen.At(x, y), Gradient(x - 1, y - 1)) << x << "," << y;
  // Row 0 and column 0 keep the background picture: the snapshot itself.
  EXPECT_EQ(screen.At(0, 5), Gradient(0, 5));
}

TEST(Shimmer_Frame, HomeCoordinatesBeyondSixteenBitsStopTheLoopAndTheWindowStays) {
  Saver_World world(32760, 16);
  world.memory.log.on = false;
  EXPECT_FALSE(world.Run_Until(5));  // Load returned: the loop stopped before any pump
  EXPECT_EQ(world.memory.toolkit.pumps, 0);
  auto* form = world.memory.toolkit.Find_Form("Plinvar");
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->visible);
  // The idle loop still ends the saver on a click.
  world.memory.log.on = true;
  world.Queue({.kind = Scripted_Event::Mouse_Down}, 1);
  EXPECT_THROW(world.memory.toolkit.Run(), Process_Ended);
  EXPECT_TRUE(world.Saver_Ended());
}

// The wave as the window draws it: a run of 1,500 frames, each frame's blocks read from the log
// between its pumps. Every horizontal draw is 0 and every vertical one the largest draw, so each
// block lands at the far ends of its range: x at home - a, y at home + a + 1, for the frame's
// amplitude a. The displacements must swell to -7 and +8 and ebb back to 0 and +1 at the frames
// of the amplitude's schedule.
TEST(Shimmer_Frame, DisplacementsSwellToTheirBoundAndEbbAtTheFramesOfTheSchedule) {
  constexpr long Frames = 1500;
  Saver_World world(32, 16);  // columns 0..2, rows 0..1: six blocks a frame
  Scripted_Random random({0.0f, std::nextafter(1.0f, 0.0f)});
  Platform platform{world.memory.toolkit,
                    world.memory.graphics,
                    world.memory.profile,
                    world.memory.files,
                    random,
                    world.memory.multimedia,
                    world.memory.shell,
                    world.memory.pictures};
  Plinvar_A saver(world.module, platform, Launch_Of("/s"));
  world.memory.toolkit.End_At_Pump(Frames);
  EXPECT_THROW(saver.Load(), Process_Ended);

  // Each frame's displacements, from the copies onto Display before its pump.
  struct Frame_Seen {
    std::vector<double> dx, dy;
  };
  std::vector<Frame_Seen> frames(2);  // frame 0 is never drawn; frame 1 comes before pump 1
  for (const auto& call : world.memory.log.calls) {
    if (call.name == "Pump") frames.emplace_back();
    if (call.name != "BitBlt" || call.target != "Display") continue;
    frames.back().dx.push_back(call.args[0] - call.args[4]);
    frames.back().dy.push_back(call.args[1] - call.args[5]);
  }
  frames.pop_back();  // begun by the last pump, never drawn
  ASSERT_EQ(frames.size(), static_cast<std::size_t>(Frames) + 1);

  // The schedule: the amplitude each frame uses, and what it makes of the two draws.
  Wave_State wave;
  int widest_left = 0, widest_down = 0, widest_at = 0;
  for (long frame = 1; frame <= Frames; ++frame) {
    const auto& seen = frames[static_cast<std::size_t>(frame)];
    const float a = wave.Wave_Amp;
    Scripted_Random draws({0.0f, std::nextafter(1.0f, 0.0f)});
    const double dx = Int32_Nearest(Rnd_Range(draws, -a, a));
    const double dy = Int32_Nearest(Rnd_Range(draws, -a, a));
    ASSERT_EQ(seen.dx, std::vector<double>(6, dx)) << "frame " << frame << ", amplitude " << a;
    ASSERT_EQ(seen.dy, std::vector<double>(6, dy)) << "frame " << frame << ", amplitude " << a;
    if (-dx > widest_left) widest_left = static_cast<int>(-dx), widest_at = static_cast<int>(frame);
    widest_down = std::max(widest_down, static_cast<int>(dy));
    Wave_Step(wave);
  }
  EXPECT_EQ(widest_left, 7);
  EXPECT_EQ(widest_down, 8);
  // The landmarks of the schedule, as the blocks show them.
  const struct {
    long frame;
    double dx, dy;
  } landmarks[] = {
      {1, 0, 1},      // 0.01: home, or one pixel down
      {600, -6, 7},   // 6.00, swelling
      {700, -7, 8},   // 7.0000653, the peak
      {800, -6, 7},   // 6.00, ebbing
      {1399, 0, 1},   // 0.0100004, the last frame before the first ebb
      {1400, 0, 1},   // 0.00000042, the first frame after it
      {1500, -1, 2},  // 1.0000004, swelling again
  };
  for (const auto& l : landmarks) {
    EXPECT_EQ(frames[static_cast<std::size_t>(l.frame)].dx.front(), l.dx) << "frame " << l.frame;
    EXPECT_EQ(frames[static_cast<std::size_t>(l.frame)].dy.front(), l.dy) << "frame " << l.frame;
  }
  EXPECT_GT(widest_at, 600);
  EXPECT_LT(widest_at, 700);
}

// Input: each case is a script of events and whether the saver ends on its last event.
struct Input_Case {
  const char* name;
  std::string command_line;
  std::int16_t bgm_mode;
  std::vector<Scripted_Event> events;
  bool ends;
  Mci_Lines cd_lines;  // after Cd_Start, when music is on
};

// A skip on a machine without a CD device: every query fails, and its failure text becomes the
// start of the play command, which fails too.
Mci_Lines Skip_Without_Device(int step) {
  return {cd::Current, cd::Position(step), cd::Play_From("Error:266")};
}

Scripted_Event Move(int element, float x, float y) {
  return {.kind = Scripted_Event::Mouse_Move, .element = element, .x = x, .y = y};
}
Scripted_Event Key(int key) { return {.kind = Scripted_Event::Key_Down, .key = key}; }
Scripted_Event Click(int element) { return {.kind = Scripted_Event::Mouse_Down, .element = element}; }

TEST(Saver_Input, ClicksKeysAndMovesEndTheSaverByTheirRules) {
  constexpr int F = Form_Element, D = Plinvar_A::Display_Box;
  const Input_Case cases[] = {
      {"click on the picture", "/s", 1, {Click(D)}, true, {}},
      {"click on the window", "/s", 1, {Click(F)}, true, {}},
      {"first move only marks", "/s", 1, {Move(D, 10, 10)}, false, {}},
      {"diagonal move ends", "/s", 1, {Move(D, 10, 10), Move(D, 11, 12)}, true, {}},
      {"horizontal and vertical moves never end", "/s", 1,
       {Move(D, 10, 10), Move(D, 300, 10), Move(D, 10, 200), Move(D, 10, 10)}, false, {}},
      {"the mark is never moved", "/s", 1,
       {Move(D, 10, 10), Move(D, 20, 10), Move(D, 20, 20)}, true, {}},
      {"the marks of window and picture are separate", "/s", 1,
       {Move(F, 5, 5), Move(D, 50, 50)}, false, {}},
      {"the window's own mark ends it too", "/s", 1, {Move(F, 5, 5), Move(F, 6, 6)}, true, {}},
      {"opened directly, moves never end", "", 1,
       {Move(D, 10, 10), Move(D, 20, 20), Move(F, 1, 1), Move(F, 9, 9)}, false, {}},
      {"opened directly, a click ends", "", 1, {Move(D, 10, 10), Click(D)}, true, {}},
      {"opened directly, a key ends", "", 1, {Key(65)}, true, {}},
      {"music off: Left ends", "/s", 1, {Key(37)}, true, {}},
      {"music off: Right ends", "/s", 2, {Key(39)}, true, {}},
      {"music on: Left and Right skip", "/s", 0, {Key(37), Key(39), Key(39)}, false,
       Skip_Without_Device(-1) + Skip_Without_Device(1) + Skip_Without_Device(1)},
      {"music on: Esc ends", "/s", 0, {Key(27)}, true, {cd::Stop, cd::Close}},
      {"music on: Shift ends", "/s", 0, {Key(39), Key(16)}, true,
       Skip_Without_Device(1) + Mci_Lines{cd::Stop, cd::Close}},
  };
  for (const auto& c : cases) {
    Saver_World world(64, 48, c.command_line);
    world.module.Bgm_Mode = c.bgm_mode;
    long pump = 1;
    for (auto e : c.events) world.Queue(e, pump++);
    world.Run_Until(pump + 1);
    EXPECT_EQ(world.Saver_Ended(), c.ends) << c.name;
    // The saver ends inside the pump of its last event, not later.
    if (c.ends) {
      EXPECT_EQ(world.memory.toolkit.pumps, pump - 1) << c.name;
    }
    // No tick is due yet: the events come within the first 200 ms.
    EXPECT_EQ(Mci_Log(world.memory.log), (c.bgm_mode == 0 ? cd::Start : Mci_Lines{}) + c.cd_lines)
        << c.name;
  }
}

TEST(Saver_Close, CursorIsShownAgainOnlyForTheSaverSwitch) {
  const struct { const char* command_line; bool shows; } cases[] = {
      {"/s", true}, {"/S", true}, {"-s", true}, {"/sx", true}, {"", false}, {"/x", false},
      {"s", false},
  };
  for (const auto& c : cases) {
    Saver_World world(64, 48, c.command_line);
    world.memory.toolkit.cursor_count = -1;  // as Main left it for "/s"
    world.module.Cursor_Count = -1;
    world.Queue(Key(13), 1);
    world.Run_Until(3);
    ASSERT_TRUE(world.Saver_Ended()) << c.command_line;
    EXPECT_EQ(world.memory.log.Named("ShowCursor").size(), c.shows ? 1u : 0u) << c.command_line;
    EXPECT_EQ(world.module.Cursor_Count, c.shows ? 0 : -1) << c.command_line;
    EXPECT_EQ(world.memory.toolkit.cursor_count, c.shows ? 0 : -1) << c.command_line;
  }
}

TEST(Saver_Close, ACloseRequestFromOutsideRunsTheCloseStepAndEndsTheSaver) {
  for (const std::int16_t bgm : {0, 1}) {
    Saver_World world(64, 48);
    world.module.Bgm_Mode = bgm;
    world.Queue({.kind = Scripted_Event::Close_Request}, 2);
    EXPECT_TRUE(world.Run_Until(10));
    EXPECT_EQ(world.memory.toolkit.pumps, 2);  // ended in the pump that brought the request
    EXPECT_EQ(world.memory.log.Named("ShowCursor").size(), 1u);
    EXPECT_EQ(Mci_Log(world.memory.log),
              (bgm == 0 ? cd::Start + Mci_Lines{cd::Stop, cd::Close} : Mci_Lines{}));
    EXPECT_FALSE(world.saver->Timer2().Enabled());
  }
}

// The screens change under the saver (a monitor plugged in or out, another resolution), or its
// window is taken down without a close request (the desktop it was on went): either way the
// saver ends as on the user's input, with its close step, once: the cursor back, the CD stopped
// and closed, the process ended in the pump that brought it. On two monitors every window hears
// the change; the first one ends the saver.
TEST(Saver_Close, A_Display_Change_Or_A_Window_Taken_Down_Ends_The_Saver_With_Its_Close_Step) {
  const struct {
    const char* name;
    bool two_monitors;
    bool taken_down;  // else: the display changes
  } cases[] = {
      {"display change", false, false},
      {"display change on two monitors", true, false},
      {"window taken down", false, true},
  };
  for (const auto& c : cases) {
    for (const std::int16_t bgm : {0, 1}) {
      SCOPED_TRACE(std::string(c.name) + (bgm == 0 ? ", music on" : ", music off"));
      Saver_World world(64, 48);
      if (c.two_monitors)
        world.memory.toolkit.Set_Monitors({{{0, 0, 64, 48}, true}, {{64, 0, 128, 48}, false}});
      world.module.Bgm_Mode = bgm;
      world.memory.toolkit.cursor_count = -1;
      world.module.Cursor_Count = -1;
      auto& toolkit = world.memory.toolkit;
      world.Queue({.kind = Scripted_Event::Call,
                   .call =
                       [&toolkit, taken_down = c.taken_down] {
                         if (taken_down)
                           toolkit.Find_Form("Plinvar")->Destroy();
                         else
                           toolkit.Display_Change();
                       }},
                  2);
      EXPECT_TRUE(world.Run_Until(10));
      EXPECT_TRUE(toolkit.ended);
      EXPECT_EQ(toolkit.pumps, 2);
      EXPECT_EQ(world.memory.log.Named("ShowCursor").size(), 1u);
      EXPECT_EQ(toolkit.cursor_count, 0);
      EXPECT_EQ(Mci_Log(world.memory.log),
                (bgm == 0 ? cd::Start + Mci_Lines{cd::Stop, cd::Close} : Mci_Lines{}));
      EXPECT_FALSE(world.saver->Timer2().Enabled());
    }
  }
}

}  // namespace
}  // namespace plinvar
