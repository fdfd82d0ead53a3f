// The saver window: its load step, the shimmer loop, the picture staging, and the handlers that
// end it.
#include "saver/Plinvar_A.h"

#include <algorithm>
#include <array>
#include <exception>
#include <string>

#include "base/Numeric.h"
#include "catalogue/Play_Order.h"

namespace plinvar {
namespace {

constexpr Rgb Black = Rgb_Of(0, 0, 0);
constexpr int Key_Left = 37;
constexpr int Key_Right = 39;
constexpr int Block_Size = 16;

constexpr Form_Spec Saver_Form = {.caption = "Plinvar",
                                  .border = Border::None,
                                  .show_in_taskbar = false,
                                  .key_preview = true,
                                  .left = 0, .top = 0, .width = 640, .height = 480};

// The boxes in element order (Plinvar_A::Box).
constexpr std::array<Picture_Box_Spec, 3> Saver_Boxes = {{
    {"Pic_Orgn", 76, 4, 29, 29, Rgb_Of(192, 192, 192), Border::None, true, false},
    {"Master", 40, 4, 29, 29, Black, Border::None, true, false},
    {"Display", 4, 4, 29, 29, Black, Border::None, true, true},
}};

constexpr int Timer2_Interval_Ms = 200;

std::int32_t Width_Of(const Rect& r) { return r.right - r.left; }
std::int32_t Height_Of(const Rect& r) { return r.bottom - r.top; }

}  // namespace

// Another monitor's stage: a window of its own over that monitor, whose input ends the saver
// as the saver window's does.
class Plinvar_A::Other_Stage final : public Stage, public Form_Events {
 public:
  Other_Stage(Plinvar_A& saver, const Rect& area, std::size_t number)
      : saver_(saver),
        master_name_("Master " + std::to_string(number)),
        display_name_("Display " + std::to_string(number)) {
    Monitor_Area = area;
    form_ = saver.platform_.toolkit.Create_Form(Saver_Form, *this);
    Picture_Box_Spec master_spec = Saver_Boxes[Master_Box - 1];
    Picture_Box_Spec display_spec = Saver_Boxes[Display_Box - 1];
    master_spec.name = master_name_;
    display_spec.name = display_name_;
    window = form_.get();
    master = &form_->Add_Picture_Box(master_spec);
    display = &form_->Add_Picture_Box(display_spec);
  }

  void Mouse_Down(int element) override {
    if (element == Form_Element || element == Other_Display_Box) saver_.Saver_End();
  }
  void Mouse_Move(int element, float x, float y) override {
    if (element == Other_Display_Box) saver_.Display_Moved(*this, x, y);
    if (element == Form_Element) saver_.Window_Moved(*this, x, y);
  }
  void Key_Down(int key_code) override { saver_.Key_Down(key_code); }
  void Display_Changed() override { saver_.Display_Changed(); }
  // Closed from outside (the task list, the end of the session), it ends the saver with the
  // saver window's close step.
  void Unload() override { saver_.Saver_End(); }

 private:
  Plinvar_A& saver_;
  const std::string master_name_, display_name_;
  std::unique_ptr<Form> form_;
};

Plinvar_A::Plinvar_A(Plinvar_B& module, Platform& platform, Saver_Launch launch, Cd_Player* cd)
    : module_(module), platform_(platform), launch_(launch), cd_(cd) {}

Plinvar_A::~Plinvar_A() = default;

void Plinvar_A::Create(const Screen_Layout& layout) {
  form_ = platform_.toolkit.Create_Form(Saver_Form, *this);
  pic_orgn_ = &form_->Add_Picture_Box(Saver_Boxes[0]);
  orgn_natural_ = {Int32_Nearest(pic_orgn_->Width()), Int32_Nearest(pic_orgn_->Height())};
  master = &form_->Add_Picture_Box(Saver_Boxes[1]);
  display = &form_->Add_Picture_Box(Saver_Boxes[2]);
  timer2_ = &form_->Add_Timer(Timer2_Interval_Ms);
  window = form_.get();
  stages_ = {this};
  // The others follow the primary in the system's order.
  for (const Monitor& monitor : layout.monitors) {
    if (monitor.primary) {
      Monitor_Area = monitor.area;
      continue;
    }
    others_.push_back(std::make_unique<Other_Stage>(*this, monitor.area, stages_.size() + 1));
    stages_.push_back(others_.back().get());
  }
}

void Plinvar_A::Stage_Size(Stage& stage) {
  stage.Screen_W = Width_Of(stage.Monitor_Area);
  stage.Screen_H = Height_Of(stage.Monitor_Area);
  stage.window->Resize(static_cast<float>(stage.Screen_W), static_cast<float>(stage.Screen_H));
  stage.window->Set_Back_Color(Black);
  stage.window->Move(static_cast<float>(stage.Monitor_Area.left),
                     static_cast<float>(stage.Monitor_Area.top));
  stage.Last_Column = Int16_Checked(Int32_Nearest(stage.Screen_W / 16.0));
  stage.Last_Row = Int16_Checked(Int32_Nearest(stage.Screen_H / 16.0));
  stage.Block_Grid.assign(
      static_cast<std::size_t>(stage.Last_Column + 1) * (stage.Last_Row + 1), Block_Info{});
}

void Plinvar_A::Desktop_Take() {
  Graphics& graphics = platform_.graphics;
  Desk_Wnd = graphics.Desktop_Window();
  Desk_DC = graphics.Get_Dc(Desk_Wnd);
  for (Stage* stage : stages_) {
    const float w = static_cast<float>(stage->Screen_W), h = static_cast<float>(stage->Screen_H);
    stage->display->Move(0, 0);
    stage->display->Resize(w, h);
    stage->master->Resize(w, h);
    module_.Api_Result =
        graphics.Bit_Blt(stage->master->Drawing_Handle(), 0, 0, stage->Screen_W,
                         stage->Screen_H, Desk_DC, stage->Monitor_Area.left,
                         stage->Monitor_Area.top);
    stage->display->Set_Picture_From(*stage->master);
  }
  module_.Api_Result = graphics.Release_Dc(Desk_Wnd, Desk_DC);
}

void Plinvar_A::Load() {
  Create(platform_.toolkit.Monitors());
  for (Stage* stage : stages_) Stage_Size(*stage);

  image_mode_ = module_.Image_On != 0 && module_.File_Count != 0;
  if (image_mode_) {
    for (Stage* stage : stages_) stage->display->Set_Border(Border::Fixed_Single);
    Picture_Index = 0;
    Picture_Next();
  } else {
    for (Stage* stage : stages_) stage->display->Set_Border(Border::None);
    // The windows are still hidden: the snapshot shows the desktop as the user left it.
    Desktop_Take();
  }

  if (module_.Bgm_Mode == 0) {
    if (cd_) cd_->Cd_Start();
    timer2_->Set_Enabled(true);
  }

  for (Stage* stage : stages_) {
    stage->window->Show();
    module_.Api_Result = stage->window->Set_Topmost();
  }

  try {
    Wave_Loop();
  } catch (const Overflow_Error&) {
    // A screen too large for the 16-bit home coordinates: the last frame stays on screen and
    // the handlers still end the saver from the idle loop.
  }
}

void Plinvar_A::Wave_Loop() {
  for (Stage* stage : stages_) stage->display->Set_Persistent(false);
  Wave_State wave;
  for (;;) {
    Draw_Frame(wave);
    platform_.toolkit.Pump();
    // Seen in the pump: no frame is drawn at the old size.
    if (layout_stale_) Layout_Again();
    if (Wave_Step(wave) && module_.Image_On == 1 && module_.File_Count > 1) Picture_Next();
  }
}

void Plinvar_A::Layout_Again() {
  layout_stale_ = false;
  const Screen_Layout layout = platform_.toolkit.Monitors();
  for (const Monitor& monitor : layout.monitors)
    if (monitor.primary) Monitor_Area = monitor.area;
  if (Width_Of(Monitor_Area) == Screen_W && Height_Of(Monitor_Area) == Screen_H) return;
  Stage_Size(*this);
  if (image_mode_) {
    // Taken again from its file: held at the size the old screen showed, it would be too
    // coarse for a larger one.
    const std::string file = orgn_file_;
    Picture_Show(file.empty() ? nullptr : &file);
  } else {
    Desktop_Take();
  }
}

void Plinvar_A::Draw_Frame(const Wave_State& wave) {
  const Rnd_Bounds displacement(-wave.Wave_Amp, wave.Wave_Amp);
  for (Stage* stage : stages_) Draw_Stage(*stage, displacement);
}

void Plinvar_A::Draw_Stage(Stage& stage, const Rnd_Bounds displacement) {
  Random& random = platform_.random;
  Graphics& graphics = platform_.graphics;
  const Dc display = stage.display->Drawing_Handle();
  const Dc master = stage.master->Drawing_Handle();
  const int rows = stage.Last_Row + 1;
  Block_Info* block = stage.Block_Grid.data();
  for (int column = 0; column <= stage.Last_Column; ++column) {
    const std::int16_t home_x = Int16_Checked(column * Block_Size);
    for (int row = 0; row < rows; ++row, ++block) {
      const std::int16_t home_y = Int16_Checked(row * Block_Size);
      block->X = home_x;
      block->Y = home_y;
      block->DX = Rnd_Range(random, displacement);
      block->DY = Rnd_Range(random, displacement);
      graphics.Bit_Blt(display,
                       Int32_Nearest(static_cast<double>(block->X) + block->DX),
                       Int32_Nearest(static_cast<double>(block->Y) + block->DY), Block_Size,
                       Block_Size, master, home_x, home_y);
    }
  }
}

void Plinvar_A::Picture_Next() {
  // The index never passes File_Count: it goes back to 0 below when it reaches it.
  Picture_Index = static_cast<std::int16_t>(Picture_Index + 1);
  const auto& order = module_.Play_Order;
  const std::size_t at = static_cast<std::size_t>(Picture_Index);
  const std::size_t file = at < order.size() ? static_cast<std::size_t>(order[at]) : 0;
  Picture_Show(file >= 1 && file < module_.File_Name.size() ? &module_.File_Name[file] : nullptr);

  if (Picture_Index == module_.File_Count) {
    Order_Make(module_, platform_.random);
    Picture_Index = 0;
  }
}

void Plinvar_A::Picture_Show(const std::string* file) {
  Graphics& graphics = platform_.graphics;
  for (Stage* stage : stages_) {
    Surface& shown = *stage->display;
    shown.Set_Persistent(true);
    module_.Api_Result = graphics.Fill_Rect(
        shown.Drawing_Handle(), {0, 0, Int32_Nearest(shown.Width()), Int32_Nearest(shown.Height())},
        Black);
  }

  // A picture that cannot be loaded leaves Pic_Orgn as it was: the previous picture, or its
  // empty grey surface before the first one, is staged again. Whatever the loader meets (a
  // file gone since the scan, a broken one, too little memory) ends in that path, so the
  // shimmer always goes on.
  if (file) {
    // Of a picture too large to hold whole, only what is shown is decoded: as much as the
    // largest monitor shows, every other stage takes its own size from that.
    Picture_Want want = {
        module_.Size_Mode != 0 ? Picture_Want::Kind::Fit : Picture_Want::Kind::Top_Left, 0, 0};
    for (const Stage* stage : stages_) {
      want.width = std::max(want.width, stage->Screen_W);
      want.height = std::max(want.height, stage->Screen_H);
    }
    std::unique_ptr<Picture> picture;
    try {
      picture = platform_.pictures.Load_Picture(*file, want);
    } catch (const std::exception&) {
    }
    if (picture) {
      const Picture_Size natural = picture->Natural();
      if (pic_orgn_->Set_Picture_Sized(std::move(picture))) {
        orgn_natural_ = natural;
        orgn_file_ = *file;
      }
    }
  }
  for (Stage* stage : stages_) Stage_Picture(*stage);
}

// Pic_Orgn's picture on one stage, by that monitor's own size.
void Plinvar_A::Stage_Picture(Stage& stage) {
  Graphics& graphics = platform_.graphics;
  Surface& shown = *stage.display;
  Surface& held = *stage.master;
  // The places follow the whole picture's size; Pic_Orgn may hold less of it.
  float w = static_cast<float>(orgn_natural_.width), h = static_cast<float>(orgn_natural_.height);
  const std::int32_t held_w = Int32_Nearest(pic_orgn_->Width());
  const std::int32_t held_h = Int32_Nearest(pic_orgn_->Height());
  const double screen_w = stage.Screen_W, screen_h = stage.Screen_H;
  if (module_.Size_Mode != 0) {
    // By the picture's own orientation: landscape as wide as the screen, any other as high; the
    // other side follows the proportions and may pass the screen's edges.
    const Fitted_Size fitted = Picture_Fit(w, h, screen_w, screen_h);
    const double W = fitted.width, H = fitted.height;
    held.Resize(Single(W), Single(H));
    const Dc master = held.Drawing_Handle();
    module_.Api_Result = graphics.Set_Stretch_Blt_Mode(master, Coloroncolor);
    module_.Api_Result =
        graphics.Stretch_Blt(master, 0, 0, Int32_Nearest(W), Int32_Nearest(H),
                             pic_orgn_->Drawing_Handle(), 0, 0, held_w, held_h);
    shown.Move(Single((screen_w - W) / 2), Single((screen_h - H) / 2));
    shown.Resize(Single(W), Single(H));
  } else {
    // At its actual size, cut to the screen: a larger picture keeps its top-left part.
    if (w > screen_w) w = static_cast<float>(screen_w);
    if (h > screen_h) h = static_cast<float>(screen_h);
    held.Resize(w, h);
    module_.Api_Result = graphics.Bit_Blt(held.Drawing_Handle(), 0, 0, Int32_Nearest(w),
                                          Int32_Nearest(h), pic_orgn_->Drawing_Handle(), 0, 0);
    shown.Move(Single((screen_w - w) / 2), Single((screen_h - h) / 2));
    shown.Resize(w, h);
  }

  shown.Set_Picture_From(held);
  shown.Refresh();
  shown.Set_Persistent(false);
}

void Plinvar_A::Mouse_Down(int element) {
  if (element == Form_Element || element == Display_Box) Saver_End();
}

void Plinvar_A::Mouse_Move(int element, float x, float y) {
  if (element == Display_Box) Display_Moved(*this, x, y);
  if (element == Form_Element) Window_Moved(*this, x, y);
}

// A move from one monitor to the next is a move like any other: places on another stage count
// from the primary's origins, where the two lie apart on the screen.
void Plinvar_A::Display_Moved(const Stage& stage, float x, float y) {
  const auto origin_x = [](const Stage& s) {
    return s.Monitor_Area.left + Int32_Nearest(s.display->Left());
  };
  const auto origin_y = [](const Stage& s) {
    return s.Monitor_Area.top + Int32_Nearest(s.display->Top());
  };
  Move_Rule(Display_Mark, x + static_cast<float>(origin_x(stage) - origin_x(*this)),
            y + static_cast<float>(origin_y(stage) - origin_y(*this)));
}

void Plinvar_A::Window_Moved(const Stage& stage, float x, float y) {
  Move_Rule(Form_Mark, x + static_cast<float>(stage.Monitor_Area.left - Monitor_Area.left),
            y + static_cast<float>(stage.Monitor_Area.top - Monitor_Area.top));
}

void Plinvar_A::Move_Rule(Move_Mark& mark, float x, float y) {
  // Opened directly (no switch), the saver is being looked at, not guarding an idle screen.
  if (launch_.command_line_empty) return;
  if (!mark.Marked) {
    mark = {x, y, true};
    return;
  }
  if (x == mark.X || y == mark.Y) return;
  Saver_End();
}

void Plinvar_A::Key_Down(int key_code) {
  if (module_.Bgm_Mode == 0 && (key_code == Key_Left || key_code == Key_Right)) {
    if (cd_) cd_->Cd_Skip(key_code == Key_Left ? -1 : +1);
    return;
  }
  Saver_End();
}

void Plinvar_A::Query_Unload() { Close_Step(); }

void Plinvar_A::Close_Step() {
  if (close_step_run_) return;
  close_step_run_ = true;
  if (launch_.mode_letter == U'S')
    module_.Cursor_Count = platform_.toolkit.Show_Cursor(true);
  if (timer2_->Enabled()) {
    timer2_->Set_Enabled(false);
    if (cd_) cd_->Cd_Stop();
  }
}

// However the window was closed (by the user's input or by a close request from outside, such as
// the task list), the saver is over: without this a closed saver would go on drawing unseen.
// A window taken down without a close request (its desktop went, the system destroyed it) runs
// the close step here: the cursor must come back and the CD stop however the saver ends.
void Plinvar_A::Unload() {
  Close_Step();
  platform_.toolkit.End_Process();
}

// The stages were laid out for monitors that are no longer as they were: the saver ends as the
// user's input ends it, and the next start covers the new screens.
void Plinvar_A::Display_Changed() { Saver_End(); }

void Plinvar_A::Timer_Tick(int timer) {
  if (timer == 1 && cd_) cd_->Cd_Tick(*timer2_);
}

void Plinvar_A::Saver_End() {
  form_->Close();  // its unload ends the process
  platform_.toolkit.End_Process();
}

}  // namespace plinvar
