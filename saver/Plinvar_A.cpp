// The saver window: its load step, the shimmer loop, the picture staging, and the handlers that
// end it.
#include "saver/Plinvar_A.h"

#include <array>
#include <exception>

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

}  // namespace

Plinvar_A::Plinvar_A(Plinvar_B& module, Platform& platform, Saver_Launch launch, Cd_Player* cd)
    : module_(module), platform_(platform), launch_(launch), cd_(cd) {}

Plinvar_A::~Plinvar_A() = default;

void Plinvar_A::Create() {
  form_ = platform_.toolkit.Create_Form(Saver_Form, *this);
  pic_orgn_ = &form_->Add_Picture_Box(Saver_Boxes[0]);
  orgn_natural_ = {Int32_Nearest(pic_orgn_->Width()), Int32_Nearest(pic_orgn_->Height())};
  master_ = &form_->Add_Picture_Box(Saver_Boxes[1]);
  display_ = &form_->Add_Picture_Box(Saver_Boxes[2]);
  timer2_ = &form_->Add_Timer(Timer2_Interval_Ms);
}

void Plinvar_A::Load() {
  Create();
  Toolkit& toolkit = platform_.toolkit;
  Graphics& graphics = platform_.graphics;

  Screen_W = toolkit.Screen_Width();
  Screen_H = toolkit.Screen_Height();
  form_->Resize(static_cast<float>(Screen_W), static_cast<float>(Screen_H));
  form_->Set_Back_Color(Black);
  form_->Move(0, 0);

  Last_Column = Int16_Checked(Int32_Nearest(Screen_W / 16.0));
  Last_Row = Int16_Checked(Int32_Nearest(Screen_H / 16.0));
  Block_Grid.assign(static_cast<std::size_t>(Last_Column + 1) * (Last_Row + 1), Block_Info{});

  const bool image_mode = module_.Image_On != 0 && module_.File_Count != 0;
  if (image_mode) {
    display_->Set_Border(Border::Fixed_Single);
    Picture_Index = 0;
    Picture_Next();
  } else {
    display_->Set_Border(Border::None);
    // The window is still hidden: the snapshot shows the desktop as the user left it.
    Desk_Wnd = graphics.Desktop_Window();
    Desk_DC = graphics.Get_Dc(Desk_Wnd);
    display_->Move(0, 0);
    display_->Resize(static_cast<float>(Screen_W), static_cast<float>(Screen_H));
    master_->Resize(static_cast<float>(Screen_W), static_cast<float>(Screen_H));
    module_.Api_Result =
        graphics.Bit_Blt(master_->Drawing_Handle(), 0, 0, Screen_W, Screen_H, Desk_DC, 0, 0);
    display_->Set_Picture_From(*master_);
    module_.Api_Result = graphics.Release_Dc(Desk_Wnd, Desk_DC);
  }

  if (module_.Bgm_Mode == 0) {
    if (cd_) cd_->Cd_Start();
    timer2_->Set_Enabled(true);
  }

  form_->Show();
  module_.Api_Result = form_->Set_Topmost();

  try {
    Wave_Loop();
  } catch (const Overflow_Error&) {
    // A screen too large for the 16-bit home coordinates: the last frame stays on screen and
    // the handlers still end the saver from the idle loop.
  }
}

void Plinvar_A::Wave_Loop() {
  display_->Set_Persistent(false);
  Wave_State wave;
  for (;;) {
    Draw_Frame(wave);
    platform_.toolkit.Pump();
    if (Wave_Step(wave) && module_.Image_On == 1 && module_.File_Count > 1) Picture_Next();
  }
}

void Plinvar_A::Draw_Frame(const Wave_State& wave) {
  Random& random = platform_.random;
  Graphics& graphics = platform_.graphics;
  const Dc display = display_->Drawing_Handle();
  const Dc master = master_->Drawing_Handle();
  const Rnd_Bounds displacement(-wave.Wave_Amp, wave.Wave_Amp);
  const int rows = Last_Row + 1;
  for (int column = 0; column <= Last_Column; ++column) {
    const std::int16_t home_x = Int16_Checked(column * Block_Size);
    Block_Info* block = &Block_Grid[static_cast<std::size_t>(column) * rows];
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
  Graphics& graphics = platform_.graphics;
  // The index never passes File_Count: it goes back to 0 below when it reaches it.
  Picture_Index = static_cast<std::int16_t>(Picture_Index + 1);
  display_->Set_Persistent(true);
  module_.Api_Result = graphics.Fill_Rect(
      display_->Drawing_Handle(),
      {0, 0, Int32_Nearest(display_->Width()), Int32_Nearest(display_->Height())}, Black);

  // A picture that cannot be loaded leaves Pic_Orgn as it was: the previous picture, or its
  // empty grey surface before the first one, is staged again. Whatever the loader meets (a
  // file gone since the scan, a broken one, too little memory) ends in that path, so the
  // shimmer always goes on.
  {
    const auto& order = module_.Play_Order;
    const std::size_t at = static_cast<std::size_t>(Picture_Index);
    const std::size_t file = at < order.size() ? static_cast<std::size_t>(order[at]) : 0;
    if (file >= 1 && file < module_.File_Name.size()) {
      // Of a picture too large to hold whole, only what is shown is decoded.
      const Picture_Want want = {
          module_.Size_Mode != 0 ? Picture_Want::Kind::Fit : Picture_Want::Kind::Top_Left,
          Screen_W, Screen_H};
      std::unique_ptr<Picture> picture;
      try {
        picture = platform_.pictures.Load_Picture(module_.File_Name[file], want);
      } catch (const std::exception&) {
      }
      if (picture) {
        const Picture_Size natural = picture->Natural();
        if (pic_orgn_->Set_Picture_Sized(std::move(picture))) orgn_natural_ = natural;
      }
    }
  }
  // The places follow the whole picture's size; Pic_Orgn may hold less of it.
  float w = static_cast<float>(orgn_natural_.width), h = static_cast<float>(orgn_natural_.height);
  const std::int32_t held_w = Int32_Nearest(pic_orgn_->Width());
  const std::int32_t held_h = Int32_Nearest(pic_orgn_->Height());

  const double screen_w = Screen_W, screen_h = Screen_H;
  if (module_.Size_Mode != 0) {
    // By the picture's own orientation: landscape as wide as the screen, any other as high; the
    // other side follows the proportions and may pass the screen's edges.
    double W, H;
    if (w > h) {
      W = screen_w;
      H = static_cast<double>(h) * screen_w / w;
    } else {
      W = static_cast<double>(w) * screen_h / h;
      H = screen_h;
    }
    master_->Resize(Single(W), Single(H));
    const Dc master = master_->Drawing_Handle();
    module_.Api_Result = graphics.Set_Stretch_Blt_Mode(master, Coloroncolor);
    module_.Api_Result =
        graphics.Stretch_Blt(master, 0, 0, Int32_Nearest(W), Int32_Nearest(H),
                             pic_orgn_->Drawing_Handle(), 0, 0, held_w, held_h);
    display_->Move(Single((screen_w - W) / 2), Single((screen_h - H) / 2));
    display_->Resize(Single(W), Single(H));
  } else {
    // At its actual size, cut to the screen: a larger picture keeps its top-left part.
    if (w > screen_w) w = static_cast<float>(screen_w);
    if (h > screen_h) h = static_cast<float>(screen_h);
    master_->Resize(w, h);
    module_.Api_Result = graphics.Bit_Blt(master_->Drawing_Handle(), 0, 0, Int32_Nearest(w),
                                          Int32_Nearest(h), pic_orgn_->Drawing_Handle(), 0, 0);
    display_->Move(Single((screen_w - w) / 2), Single((screen_h - h) / 2));
    display_->Resize(w, h);
  }

  display_->Set_Picture_From(*master_);
  display_->Refresh();
  display_->Set_Persistent(false);

  if (Picture_Index == module_.File_Count) {
    Order_Make(module_, platform_.random);
    Picture_Index = 0;
  }
}

void Plinvar_A::Mouse_Down(int element) {
  if (element == Form_Element || element == Display_Box) Saver_End();
}

void Plinvar_A::Mouse_Move(int element, float x, float y) {
  if (element == Display_Box) Move_Rule(Display_Mark, x, y);
  if (element == Form_Element) Move_Rule(Form_Mark, x, y);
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

void Plinvar_A::Query_Unload() {
  if (launch_.mode_letter == U'S')
    module_.Cursor_Count = platform_.toolkit.Show_Cursor(true);
  if (timer2_->Enabled()) {
    timer2_->Set_Enabled(false);
    if (cd_) cd_->Cd_Stop();
  }
}

// However the window was closed (by the user's input or by a close request from outside, such as
// the task list), the saver is over: without this a closed saver would go on drawing unseen.
void Plinvar_A::Unload() { platform_.toolkit.End_Process(); }

void Plinvar_A::Timer_Tick(int timer) {
  if (timer == 1 && cd_) cd_->Cd_Tick(*timer2_);
}

void Plinvar_A::Saver_End() {
  form_->Close();  // its unload ends the process
  platform_.toolkit.End_Process();
}

}  // namespace plinvar
