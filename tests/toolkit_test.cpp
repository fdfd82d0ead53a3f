// The memory toolkit and graphics: the shared table of cases that the win32 backend answers too,
// and what only the memory backend shows a test: the scripted pump's log, input that falls
// through a hidden box, a form closed by an Unload that ends the process, and a frame that costs
// no allocation with the log off.
#include <gtest/gtest.h>

#include "platform/memory/Memory_Platform.h"
#include "saver/Plinvar_A.h"
#include "tests/Allocation_Count.h"
#include "tests/shared/toolkit_cases.h"

namespace plinvar {
namespace {

using memory::Memory_Form;
using memory::Memory_Platform;
using memory::Scripted_Event;
using toolkit_cases::Toolkit_Case;

class Memory_Driver final : public toolkit_cases::Toolkit_Driver {
 public:
  Toolkit& toolkit() override { return memory.toolkit; }
  Graphics& graphics() override { return memory.graphics; }
  void Sleep(int ms) override { memory.toolkit.clock_ms += ms; }
  void Pump_For(int ms) override {
    for (int t = 0; t < ms; t += memory.toolkit.pump_step_ms) memory.toolkit.Pump();
  }
  void Click(Form& form, int box, int x, int y) override {
    Input(form, {.kind = Scripted_Event::Mouse_Down, .element = box, .x = float(x), .y = float(y)});
  }
  void Key(Form& form, int box, int key) override {
    Input(form, {.kind = Scripted_Event::Key_Down, .element = box, .key = key});
  }
  Rgb Shown(Form& form, int box, int x, int y) override {
    return static_cast<Memory_Form&>(form)
        .boxes.at(static_cast<std::size_t>(box) - 1)
        ->screen.At(x, y);
  }
  Rgb Pixel(Dc dc, int x, int y) override { return memory::Buffer_Of(dc)->At(x, y); }

  Memory_Platform memory;

 private:
  void Input(Form& form, Scripted_Event event) {
    event.caption = static_cast<Memory_Form&>(form).caption;
    memory.toolkit.Queue(std::move(event));
    memory.toolkit.Pump();
  }
};

class Memory_Toolkit_Cases : public ::testing::TestWithParam<Toolkit_Case> {};

TEST_P(Memory_Toolkit_Cases, Behaves_As_The_Platform) {
  Memory_Driver driver;
  toolkit_cases::Toolkit_Case_Run(GetParam(), driver);
}

INSTANTIATE_TEST_SUITE_P(Shared, Memory_Toolkit_Cases,
                         ::testing::ValuesIn(toolkit_cases::Toolkit_Cases()),
                         [](const auto& info) { return info.param.name; });

struct Moves final : Form_Events {
  std::vector<std::vector<float>> seen;  // element, x, y
  void Mouse_Move(int element, float x, float y) override {
    seen.push_back({float(element), x, y});
  }
};

TEST(Memory_Toolkit, A_Move_Over_A_Hidden_Box_Is_A_Move_Over_The_Form_Beneath) {
  Memory_Platform memory;
  Moves moves;
  auto form = memory.toolkit.Create_Form(toolkit_cases::Case_Form(false), moves);
  form->Add_Picture_Box({"Shown", 10, 20, 30, 30, 0, Border::None, true, true});
  form->Add_Picture_Box({"Hidden", 40.4f, 20, 30, 30, 0, Border::None, true, false});
  form->Add_Picture_Box({"Framed", 80, 20, 30, 30, 0, Border::Fixed_Single, true, false});
  for (int element : {1, 2, 3})
    memory.toolkit.Queue({.kind = Scripted_Event::Mouse_Move,
                          .caption = "Plinvar toolkit case",
                          .element = element,
                          .x = 3,
                          .y = 4});
  memory.toolkit.Pump();
  // The hidden box's place is whole pixels; the framed one's drawing area starts inside it.
  EXPECT_EQ(moves.seen, (std::vector<std::vector<float>>{{1, 3, 4}, {0, 43, 24}, {0, 85, 26}}));
}

struct Ending_Unload final : Form_Events {
  Toolkit* toolkit = nullptr;
  void Unload() override { toolkit->End_Process(); }
};

TEST(Memory_Toolkit, A_Form_Whose_Unload_Ends_The_Process_Is_Closed) {
  Memory_Platform memory;
  Ending_Unload events;
  events.toolkit = &memory.toolkit;
  auto form = memory.toolkit.Create_Form(toolkit_cases::Case_Form(false), events);
  Timer& timer = form->Add_Timer(200);
  timer.Set_Enabled(true);
  form->Show();
  EXPECT_THROW(form->Close(), memory::Process_Ended);
  auto& closed = static_cast<Memory_Form&>(*form);
  EXPECT_TRUE(closed.closed);
  EXPECT_FALSE(closed.visible);
  EXPECT_FALSE(timer.Enabled());
  EXPECT_EQ(memory.toolkit.Find_Window("Plinvar toolkit case"), 0u);
}

TEST(Memory_Toolkit, Every_Group_Writes_To_The_One_Log_In_Call_Order) {
  Memory_Platform memory;
  memory.toolkit.Set_Program_Folder("C:\\P");
  Platform seam = memory.Seam();
  seam.toolkit.Program_Folder();
  seam.profile.Get_String("S", "k", "", 256, "C:\\P\\a.ini");
  seam.files.Attributes("C:\\P");
  seam.random.Next();
  seam.graphics.Desktop_Window();
  seam.toolkit.Pump();
  seam.multimedia.Mci_Send_String("open cdaudio", 0);
  std::vector<std::string> names;
  for (const auto& call : memory.log.calls) names.push_back(call.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Program_Folder", "GetPrivateProfileString",
                                             "GetFileAttributes", "Rnd", "GetDesktopWindow", "Pump",
                                             "mciSendString"}));
  // Switched off, no group writes.
  memory.log.calls.clear();
  memory.log.on = false;
  seam.profile.Write_String("S", "k", "v", "C:\\P\\a.ini");
  seam.files.List("C:\\P\\*.*", 0);
  seam.random.Reseed_From_Clock();
  seam.toolkit.Pump();
  EXPECT_TRUE(memory.log.calls.empty());
}

// ---- A frame without allocation ----

using Count = testing::Allocation_Count;

// The benchmarks measure frames with the log off: a frame, its draws, copies and pump, must then
// allocate nothing, or the figure would measure the allocator.
TEST(Memory_Frame, With_The_Log_Off_A_Frame_Allocates_Nothing) {
  for (const bool timer_on : {false, true}) {
    Memory_Platform memory;
    memory.toolkit.Set_Screen(320, 240);
    memory.toolkit.Set_Command_Line("/s");
    memory.log.on = false;
    Plinvar_B module;
    module.Bgm_Mode = timer_on ? 0 : 1;  // music on enables Timer2, which ticks from the pump
    Platform platform = memory.Seam();
    Plinvar_A saver(module, platform, Saver_Launch{U'S', false});
    // Counting from the pump of frame 3 to that of frame 43: forty whole frames.
    memory.toolkit.Queue(
        {.kind = Scripted_Event::Call, .call = [] { Count::on = true; }, .at_pump = 3});
    memory.toolkit.Queue(
        {.kind = Scripted_Event::Call, .call = [] { Count::on = false; }, .at_pump = 43});
    memory.toolkit.End_At_Pump(44);
    Count::count = 0;
    EXPECT_THROW(saver.Load(), memory::Process_Ended);
    Count::on = false;
    EXPECT_EQ(Count::count, 0) << (timer_on ? "with Timer2 ticking" : "without a timer");
    EXPECT_GE(memory.toolkit.pumps, 44);
  }
  // The counter does count: one frame with the log on allocates its entries.
  Memory_Platform memory;
  memory.toolkit.Set_Screen(64, 48);
  Plinvar_B module;
  module.Bgm_Mode = 1;
  Platform platform = memory.Seam();
  Plinvar_A saver(module, platform, Saver_Launch{U'S', false});
  memory.toolkit.Queue(
      {.kind = Scripted_Event::Call, .call = [] { Count::on = true; }, .at_pump = 1});
  memory.toolkit.Queue(
      {.kind = Scripted_Event::Call, .call = [] { Count::on = false; }, .at_pump = 2});
  memory.toolkit.End_At_Pump(3);
  Count::count = 0;
  EXPECT_THROW(saver.Load(), memory::Process_Ended);
  EXPECT_GT(Count::count, 0);
}

}  // namespace
}  // namespace plinvar
