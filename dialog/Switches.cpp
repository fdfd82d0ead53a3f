// The dialog's option switches: a click selects one side of a switch and writes its setting,
// the image switch also enables the dependent controls; edges for every box; the repeat box.
#include <string>

#include "base/Numeric.h"
#include "dialog/Plinvar_P.h"

namespace plinvar {
namespace {

// What the image switch enables and disables, in this order; never itself, the buttons or the
// preview.
constexpr std::string_view Enable_Switches[] = {"Pic_Rdm_Seq", "lbl_Rdm_Seq", "Pic_Size",
                                                "lbl_Size",    "Pic_BGM",     "lbl_BGM"};
constexpr std::string_view Enable_Kinds[] = {"Pic_kind", "lbl_Kind"};
constexpr std::string_view Enable_Singles[] = {"BGM_Repeat", "List_1", "Folder", "Cmd_Clr"};
constexpr Name_Run Enable_Order[] = {{Enable_Switches, 2}, {Enable_Kinds, 4}, {Enable_Singles, 0}};

// The repeat box lists the tracks 0 (as an empty row) to 99.
constexpr int Repeat_Rows = 100;

// The number with the pattern "##": no leading zeros, nothing at all for 0.
std::string Two_Digit_Pattern(int number) {
  return number == 0 ? std::string() : std::to_string(number);
}

}  // namespace

void Plinvar_P::Switch_Click(const Switch_Family& family, std::int16_t index) {
  family.setting(module_) = index;
  // A value other than 0 or 1 (from the settings file) finds no box: both keep their looks.
  const std::int16_t other = static_cast<std::int16_t>(index ^ 1);
  if (Layout_Find(family.boxes, index)) {
    Surface& chosen = Box(family.boxes, index);
    chosen.Set_Back_Color(family.selected);
    Edge_Draw(chosen, Edge_Sunken);
  }
  if (Layout_Find(family.boxes, other)) {
    Surface& left = Box(family.boxes, other);
    left.Set_Back_Color(Off_Grey);
    Edge_Draw(left, Edge_Raised);
  }
  if (family.enables_controls) Controls_Enable(module_.Image_On != 0);
}

void Plinvar_P::Edge_Draw(Surface& box, std::int32_t kind) {
  // The box's scale: pixels from its top-left corner over its drawing area.
  const Rect inside{0, 0, Int32_Nearest(box.Scale_Width()), Int32_Nearest(box.Scale_Height())};
  platform_.graphics.Draw_Edge(box.Drawing_Handle(), inside, kind, Edge_All_Sides);
}

void Plinvar_P::Controls_Enable(bool enabled) {
  for (const Name_Run& run : Enable_Order) {
    if (run.members == 0)
      for (std::string_view name : run.names) Made_Of(name, No_Index).control->Set_Enabled(enabled);
    for (std::int16_t member = 0; member < run.members; ++member)
      for (std::string_view name : run.names) Made_Of(name, member).control->Set_Enabled(enabled);
  }
}

void Plinvar_P::Repeat_Box_Fill() {
  Combo_Box& repeat = BGM_Repeat();
  repeat.Set_Text(Two_Digit_Pattern(module_.Repeat_Track));
  for (int track = 0; track < Repeat_Rows; ++track) repeat.Add_Item(Two_Digit_Pattern(track));
}

}  // namespace plinvar
