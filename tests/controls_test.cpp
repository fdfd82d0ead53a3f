// The memory backend's controls: the shared edge and sort tables, and what only the memory
// backend offers a test, the user's actions that reach a handler only where a user could.
#include <gtest/gtest.h>

#include "platform/memory/Memory_Platform.h"
#include "shared/controls_cases.h"

namespace plinvar::test {
namespace {

using memory::Memory_Form;
using memory::Memory_Platform;

// The platform is the base class, so its toolkit and graphics are built before the world that
// takes them. The colour lambda captures this, so a copied or moved object would still read the
// colours of the one it came from.
struct Memory_Controls : Memory_Platform {
  Controls_World world{toolkit, graphics,
                       [](Dc dc, int x, int y) { return memory::Buffer_Of(dc)->At(x, y); },
                       [this](int index) { return graphics.system_colors.at(index); }};
};

// The fixture holds nothing: each case builds its own Memory_Controls in the test body, so no
// drawing or colour carries over from one case to the next.
class Memory_Edge_Cases : public ::testing::TestWithParam<Edge_Case> {};
TEST_P(Memory_Edge_Cases, Draws_As_The_Platform) {
  Memory_Controls memory;
  Edge_Case_Run(GetParam(), memory.world);
}
// The last argument names each test after its case instead of its index. GoogleTest needs these
// names to be unique and made of letters, digits and underscores, which binds the name of every
// shared case.
INSTANTIATE_TEST_SUITE_P(Shared, Memory_Edge_Cases, ::testing::ValuesIn(Edge_Cases()),
                         [](const auto& info) { return info.param.name; });

class Memory_Sort_Cases : public ::testing::TestWithParam<Sort_Case> {};
TEST_P(Memory_Sort_Cases, Sorts_As_The_Platform) {
  Memory_Controls memory;
  Sort_Case_Run(GetParam(), memory.world);
}
INSTANTIATE_TEST_SUITE_P(Shared, Memory_Sort_Cases, ::testing::ValuesIn(Sort_Cases()),
                         [](const auto& info) { return info.param.name; });

// Records what reaches the form's owner.
struct Recorder final : Form_Events {
  // One entry per event in order of arrival, so a test can compare both what was heard and its
  // sequence.
  std::vector<std::string> heard;
  void Mouse_Down(int element) override { heard.push_back("down " + std::to_string(element)); }
  void Click(int element) override { heard.push_back("click " + std::to_string(element)); }
  // The casts cut off fractions, so a position is compared in whole pixels.
  void Mouse_Move(int element, float x, float y) override {
    heard.push_back("move " + std::to_string(element) + " " + std::to_string(int(x)) + "," +
                    std::to_string(int(y)));
  }
};

// Members are destroyed in reverse order, so the form goes before the recorder it reports to and
// the platform that made it. The raw pointers refer to controls of that form and are good only
// while it lives.
struct User_World {
  Memory_Platform memory;
  Recorder events;
  std::unique_ptr<Form> form;
  Memory_Form* memory_form = nullptr;
  Surface* panel = nullptr;
  Label* caption = nullptr;
  List_Box* list = nullptr;
  Combo_Box* combo = nullptr;
  Button* button = nullptr;

  User_World() {
    form = memory.toolkit.Create_Form({.caption = "Test",
                                       .border = Border::Sizable,
                                       .show_in_taskbar = false,
                                       .key_preview = false,
                                       .left = 0,
                                       .top = 0,
                                       .width = 300,
                                       .height = 200},
                                      events);
    memory_form = memory.toolkit.Find_Form("Test");
    // Elements are numbered in the order they are added, from 1 here to 5 for the button, with 0
    // for the form itself. The tests expect these numbers, so a new control belongs after the
    // button.
    panel = &form->Add_Picture_Box({"Panel", 0, 0, 200, 100, 0, Border::Fixed_Single, true, true});
    caption = &form->Add_Label({.name = "Caption", .parent = panel, .text = "On"});
    list = &form->Add_List_Box({.name = "List",
                                .parent = panel,
                                .width = 100,
                                .height = 50,
                                .border = Border::Fixed_Single});
    combo = &form->Add_Combo_Box({.name = "Combo", .parent = panel});
    // Without a parent the button lies on the form itself, so it stays usable when the panel is
    // blocked.
    button = &form->Add_Button({.name = "Button", .text = "OK"});
    list->Add_Item("a");
    combo->Add_Item("");
    combo->Add_Item("7");
    form->Show();
  }
  // Every user action on every control: what each one did.
  std::vector<bool> Try_All() {
    Memory_Form& f = *memory_form;
    // A braced list is evaluated from left to right, which fixes the order of the recorded events
    // and lets the pick in the combo box come after the typing.
    return {f.User_Click("Caption"),  f.User_Click("Button"),    f.User_Mouse_Down("Panel"),
            f.User_Select("List", 0), f.User_Type("Combo", "3"), f.User_Choose("Combo", 1)};
  }
};

TEST(Memory_User, Actions_Reach_Only_Shown_And_Enabled_Controls_Of_An_Open_Form) {
  {
    User_World w;
    EXPECT_EQ(w.Try_All(), (std::vector<bool>{true, true, true, true, true, true}));
    // Caption 2, button 5, panel 1, list 3, combo 4 (picked, not typed).
    EXPECT_EQ(w.events.heard, (std::vector<std::string>{"down 2", "click 2", "down 5", "click 5",
                                                        "down 1", "click 3", "click 4"}));
    EXPECT_EQ(w.list->Selected(), 0);
    // Row 1 replaced the typed "3".
    EXPECT_EQ(w.combo->Text(), "7");
  }
  // Each block is applied to a fresh world. Blocking the panel must also stop the caption, list
  // and combo box inside it, though their own states are untouched.
  const std::vector<std::pair<std::string, std::function<void(User_World&)>>> blocks = {
      {"panel disabled", [](User_World& w) { w.panel->Set_Enabled(false); }},
      {"panel hidden", [](User_World& w) { w.panel->Set_Visible(false); }},
      {"form closed", [](User_World& w) { w.form->Close(); }},
  };
  for (const auto& [what, block] : blocks) {
    User_World w;
    block(w);
    // The button sits on the form, beside the panel: only closing the form stops it.
    const bool button = what != "form closed";
    EXPECT_EQ(w.Try_All(), (std::vector<bool>{false, button, false, false, false, false})) << what;
  }
  User_World w;
  w.caption->Set_Enabled(false);
  w.combo->Set_Enabled(false);
  // Disabling a child stops that child alone: the caption's click and both combo box actions fail,
  // while the panel and the list still answer.
  EXPECT_EQ(w.Try_All(), (std::vector<bool>{false, true, true, true, false, false}));
  // No row below the last one.
  EXPECT_FALSE(w.memory_form->User_Select("List", 1));
  EXPECT_FALSE(w.memory_form->User_Select("List", -1));
}

// Scripted input meant for a hidden or disabled child goes to what lies beneath it on screen.
TEST(Memory_User, Pointer_Over_A_Hidden_Or_Disabled_Child_Is_Over_Its_Parent) {
  User_World w;
  Surface& inner = w.form->Add_Picture_Box(
      {"Inner", 10, 20, 30, 30, 0, Border::None, true, true, w.panel});  // element 6
  // Clears the record first, so that the result holds only what this one move caused. The position
  // 5, 6 is relative to the named element, whichever element ends up hearing it.
  auto move = [&w](int element) {
    w.events.heard.clear();
    w.memory.toolkit.Queue({.kind = memory::Scripted_Event::Mouse_Move,
                            .caption = "Test",
                            .element = element,
                            .x = 5,
                            .y = 6});
    w.memory.toolkit.Pump();
    return w.events.heard;
  };
  // The picture box has no border, so the position arrives unchanged.
  EXPECT_EQ(move(6), std::vector<std::string>{"move 6 5,6"});
  inner.Set_Enabled(false);
  // The panel's drawing area, inside its 2-pixel border.
  EXPECT_EQ(move(6), std::vector<std::string>{"move 1 15,26"});
  w.panel->Set_Visible(false);
  // With the panel hidden as well, the move falls through to the form: 10 + 5 + 2 = 17 and 20 + 6
  // + 2 = 28, the 2 being the panel's border.
  EXPECT_EQ(move(6), std::vector<std::string>{"move 0 17,28"});
  // The caption itself is neither hidden nor disabled, but its parent is hidden, so the form hears
  // this move too: 5 + 2 and 6 + 2.
  EXPECT_EQ(move(2), std::vector<std::string>{"move 0 7,8"});  // the caption at 0, 0 in it
}

TEST(Memory_User, Auto_Sized_Label_Takes_Its_Text_And_Border) {
  User_World w;
  Label& label = w.form->Add_Label({.name = "Sized",
                                    .width = 5,
                                    .height = 5,
                                    .text = "ab全",
                                    .font = {"ＭＳ Ｐゴシック", 9.75f, 128, false},
                                    .border = Border::Fixed_Single,
                                    .auto_size = true});
  // 13-pixel lines: two half-width characters of 7, one full-width of 13, and 2 x 2 of border.
  EXPECT_EQ(label.Width(), 7 + 7 + 13 + 4);
  EXPECT_EQ(label.Height(), 13 + 4);
  // A new text measures the label again; with no characters only the border's 2 + 2 pixels of
  // width remain.
  label.Set_Text("");
  EXPECT_EQ(label.Width(), 4);
}

// The second attempt finds the form already closed and must report false without logging another
// Close.
TEST(Memory_User, Close_Box_Runs_Close_Once) {
  User_World w;
  EXPECT_TRUE(w.memory_form->User_Close());
  EXPECT_TRUE(w.memory_form->closed);
  EXPECT_FALSE(w.memory_form->User_Close());
  EXPECT_EQ(w.memory.log.Named("Close").size(), 1u);
}

}  // namespace
}  // namespace plinvar::test
