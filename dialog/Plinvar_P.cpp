// The settings dialog's window: its controls made from the layout table, the opening steps, the
// textured panels, the zoom animations, save, cancel, the close box and the link.
#include "dialog/Plinvar_P.h"

#include <stdexcept>
#include <string>

#include "base/Numeric.h"

namespace plinvar {
namespace {

constexpr Form_Spec Dialog_Form = {.caption = "",
                                   .border = Border::Sizable,
                                   .show_in_taskbar = false,
                                   .key_preview = false,
                                   .left = 0,
                                   .top = 0,
                                   .width = 557,
                                   .height = 376};

// The list scrolls sideways over this much more than its own width.
constexpr std::int32_t List_Extent_Beyond = 300;
constexpr std::int32_t Animation_Caption = 3;  // IDANI_CAPTION
constexpr int Show_Normal = 1;                 // SW_SHOWNORMAL

// Who gets the pointing hand A at opening, in this order.
constexpr std::string_view Hand_Switches[] = {"Pic_G",    "lbl_G",    "Pic_Rdm_Seq", "lbl_Rdm_Seq",
                                              "Pic_Size", "lbl_Size", "Pic_BGM",     "lbl_BGM"};
constexpr std::string_view Hand_Singles[] = {"cmd_Can", "List_1", "Folder", "BGM_Repeat",
                                             "Cmd_Clr"};
constexpr std::string_view Hand_Kinds[] = {"Pic_kind", "lbl_Kind"};
constexpr Name_Run Hand_Order[] = {{Hand_Switches, 2}, {Hand_Singles, 0}, {Hand_Kinds, 4}};

// The order Tab moves the focus in, and round again: 設定, ｷｬﾝｾﾙ and the link, then the
// switches as they are read down the left, the music panel's repeat box, and the image panel.
// The controls of one panel stay together.
constexpr struct {
  std::string_view name;
  std::int16_t index;
} Focus_Order[] = {
    {"cmd_OK", No_Index},     {"cmd_Can", No_Index}, {"lbl_URL", No_Index},
    {"Pic_G", 0},             {"Pic_G", 1},          {"Pic_Rdm_Seq", 0},
    {"Pic_Rdm_Seq", 1},       {"Pic_Size", 0},       {"Pic_Size", 1},
    {"Pic_BGM", 0},           {"Pic_BGM", 1},        {"BGM_Repeat", No_Index},
    {"List_1", No_Index},     {"Pic_kind", 0},       {"Pic_kind", 1},
    {"Pic_kind", 2},          {"Pic_kind", 3},       {"Folder", No_Index},
    {"Cmd_Clr", No_Index},
};

Border Border_Of(const Layout_Row& row) {
  return row.look & Look_Sunken ? Border::Fixed_Single : Border::None;
}

}  // namespace

Plinvar_P::Plinvar_P(Plinvar_B& module, Platform& platform)
    : module_(module),
      platform_(platform),
      texts_(Dialog_Texts_For(platform.toolkit.User_Ui_Language())) {}

Plinvar_P::~Plinvar_P() = default;

// ---- Making the controls ----

void Plinvar_P::Create() {
  Form_Spec form = Dialog_Form;
  form.caption = texts_.caption;
  form_ = platform_.toolkit.Create_Form(form, *this);
  dpi_ = form_->Dpi();
  made_.assign(Dialog_Layout.size(), Made{});
  for (std::size_t i = 0; i < Dialog_Layout.size(); ++i) {
    const Layout_Row& row = Dialog_Layout[i];
    const Layout_Place place = Layout_Scaled(row, texts_, dpi_);
    const Caption_Row* caption = Caption_Of(texts_, row);
    const std::string name = Full_Name(row);
    Surface* parent = nullptr;
    for (std::size_t p = 0; p < i && !row.parent.empty(); ++p)
      if (made_[p].box && Full_Name(Dialog_Layout[p]) == row.parent) parent = made_[p].box;
    Made& made = made_[i];
    if (row.kind == Kind_Box) {
      const Picture_Box_Spec spec{name,           place.left,   place.top,
                                  place.width,    place.height, row.back,
                                  Border_Of(row), true,         !(row.look & Look_Hidden),
                                  parent};
      made.box = &form_->Add_Picture_Box(spec);
      made.control = made.box;
      // A built-in picture, loaded as any picture is; the box takes its size.
      if (!row.picture.empty())
        if (auto picture =
                platform_.pictures.Load_Picture_Bytes(platform_.toolkit.Resource(row.picture)))
          made.box->Set_Picture_Sized(std::move(picture));
      if (row.pointer) made.box->Set_Pointer(row.pointer);
      continue;
    }
    if (row.kind == Kind_Line) {
      made.control = &form_->Add_Line({.name = name,
                                       .parent = parent,
                                       .x1 = place.left,
                                       .y1 = place.top,
                                       .x2 = place.left + place.width,
                                       .y2 = place.top + place.height,
                                       .color = row.back});
      continue;
    }
    const Control_Spec spec{.name = name,
                            .parent = parent,
                            .left = place.left,
                            .top = place.top,
                            .width = place.width,
                            .height = place.height,
                            .text = caption ? caption->text : std::string_view(),
                            .font = Font_Of(row),
                            .transparent = (row.look & Look_Clear) != 0,
                            .back_color = row.back,
                            .border = Border_Of(row),
                            .align = row.look & Look_Right ? Align::Right : Align::Left,
                            .auto_size = (row.look & Look_Fit) != 0,
                            .path_ellipsis = (row.look & Look_Path) != 0,
                            .sorted = (row.look & Look_Sorted) != 0,
                            .visible = !(row.look & Look_Hidden),
                            .pointer = row.pointer};
    switch (row.kind) {
      case Kind_Label:
        made.control = made.label = &form_->Add_Label(spec);
        break;
      case Kind_Button:
        made.control = made.button = &form_->Add_Button(spec);
        break;
      case Kind_List:
        made.control = made.list = &form_->Add_List_Box(spec);
        break;
      case Kind_Combo:
        made.control = made.combo = &form_->Add_Combo_Box(spec);
        break;
      case Kind_Box:
      case Kind_Line:
        break;
    }
  }
  // The keyboard: Enter saves as 設定 does, Esc cancels as ｷｬﾝｾﾙ does.
  std::vector<Control*> order;
  for (const auto& [name, index] : Focus_Order) order.push_back(Made_Of(name, index).control);
  form_->Set_Dialog_Keys(order, Made_Of("cmd_OK", No_Index).button,
                         Made_Of("cmd_Can", No_Index).button);
}

float Plinvar_P::Scaled(float pixels) const {
  return static_cast<float>(Dpi_Scaled(pixels, dpi_));
}

Font_Spec Plinvar_P::Font_Of(const Layout_Row& row) const {
  Font_Spec font = texts_.font;
  font.underline = (row.look & Look_Underlined) != 0;
  font.dpi = dpi_;
  return font;
}

const Plinvar_P::Made& Plinvar_P::Made_Of(std::string_view name, std::int16_t index) const {
  const Layout_Row* row = Layout_Find(name, index);
  if (!row || made_.empty()) throw std::out_of_range("no control " + std::string(name));
  return made_[static_cast<std::size_t>(row - Dialog_Layout.data())];
}

Surface& Plinvar_P::Box(std::string_view name, std::int16_t index) const {
  return *Made_Of(name, index).box;
}
Label& Plinvar_P::Label_Of(std::string_view name, std::int16_t index) const {
  return *Made_Of(name, index).label;
}
List_Box& Plinvar_P::List_1() const { return *Made_Of("List_1", No_Index).list; }
Combo_Box& Plinvar_P::BGM_Repeat() const { return *Made_Of("BGM_Repeat", No_Index).combo; }

// ---- Opening ----

void Plinvar_P::Show_Modal() {
  Create();
  Load();
  form_->Show_Modal();
}

void Plinvar_P::Load() {
  Toolkit& toolkit = platform_.toolkit;

  // 1, 2. Centred on the screen.
  const Window_Size size = Window_Fit();
  form_->Move(Single((toolkit.Screen_Width() - size.width) / 2),
              Single((toolkit.Screen_Height() - size.height) / 2));

  // 3.
  List_Extent_Set();

  // 4, 5.
  Panels_Tile();
  Edge_Draw(Box("Pic_K"), Edge_Raised);

  // 6 to 9.
  Label_Of("Folder_Path").Set_Text(module_.Image_Folder);
  List_Fill_At_Opening();
  Label_Of("lbl_PreSize").Set_Text("");
  Kind_Boxes_At_Opening();

  // 10.
  Switches_Set();

  // 11, 12.
  Repeat_Box_Fill();
  Edge_Draw(Box("Pic_K"), Edge_Raised);

  // 13.
  for (const Name_Run& run : Hand_Order) {
    if (run.members == 0)
      for (std::string_view name : run.names) Made_Of(name, No_Index).control->Set_Pointer(Hand_A);
    for (std::int16_t member = 0; member < run.members; ++member)
      for (std::string_view name : run.names) Made_Of(name, member).control->Set_Pointer(Hand_A);
  }

  // 14. A coordinate that does not fit in 16 bits keeps the anchor's value.
  std::int32_t x = 0, y = 0;
  module_.Api_Result = toolkit.Cursor_Position(x, y);
  if (module_.Api_Result != 0) {
    if (const auto zoom_x = Int16_Of(x)) module_.Zoom_X = *zoom_x;
    if (const auto zoom_y = Int16_Of(y)) module_.Zoom_Y = *zoom_y;
  } else {
    module_.Zoom_X = 0;
    module_.Zoom_Y = 0;
  }

  // 15, 16.
  Zoom_Open(form_->Window_Handle());
  toolkit.Set_Screen_Pointer(Screen_Pointer::Default);
}

Plinvar_P::Window_Size Plinvar_P::Window_Fit() {
  // The client area is exactly Pic_C under this platform's frame.
  Surface& pic_c = Box("Pic_C");
  const Window_Size size{static_cast<double>(pic_c.Width()) + form_->Frame_Width(),
                         static_cast<double>(pic_c.Height()) + form_->Frame_Height()};
  form_->Resize(Single(size.width), Single(size.height));
  return size;
}

void Plinvar_P::Panels_Tile() {
  Back_Tile(Box("Pic_C"));
  for (std::int16_t panel = 0; panel <= 2; ++panel) Back_Tile(Box("Pic_1", panel));
}

void Plinvar_P::Switches_Set() {
  // Each switch clicked with a copy of its setting; the image switch runs first.
  for (const Switch_Family& family : Switch_Families) {
    const std::int16_t value = family.setting(module_);
    Switch_Click(family, value);
  }
}

void Plinvar_P::List_Extent_Set() {
  List_Extent = Int32_Nearest(Layout_Scaled(*Layout_Find("List_1"), dpi_).width) +
                Dpi_Scaled(List_Extent_Beyond, dpi_);
  module_.Api_Result = List_1().Set_Horizontal_Extent(List_Extent);
}

void Plinvar_P::Back_Tile(Surface& target) {
  Surface& tile = Box("Pic_Mbl");
  // Pic_Mbl holds the tile as it is drawn, for 96 dpi; on another screen each copy of it is
  // scaled as the layout is.
  const std::int32_t drawn_width = Int32_Nearest(tile.Width());
  const std::int32_t drawn_height = Int32_Nearest(tile.Height());
  const std::int32_t tile_width = Dpi_Scaled(drawn_width, dpi_);
  const std::int32_t tile_height = Dpi_Scaled(drawn_height, dpi_);
  // An empty tile would never step past the target.
  if (tile_width <= 0 || tile_height <= 0) return;
  const Dc to = target.Drawing_Handle();
  const Dc from = tile.Drawing_Handle();
  const bool scaled = dpi_ != Layout_Dpi;
  if (scaled) module_.Api_Result = platform_.graphics.Set_Stretch_Blt_Mode(to, Coloroncolor);
  std::int32_t x = 0, y = 0;
  for (;;) {
    module_.Api_Result =
        scaled ? platform_.graphics.Stretch_Blt(to, x, y, tile_width, tile_height, from, 0, 0,
                                                drawn_width, drawn_height)
               : platform_.graphics.Bit_Blt(to, x, y, tile_width, tile_height, from, 0, 0);
    // Strictly greater: the last row and column start beyond the edge and are clipped.
    if (y > target.Height()) {
      if (x > target.Width()) return;
      x += tile_width;
      y = 0;
    } else {
      y += tile_height;
    }
  }
}

void Plinvar_P::Zoom_Open(Handle window) {
  const Rect anchor{module_.Zoom_X, module_.Zoom_Y, module_.Zoom_X, module_.Zoom_Y};
  Rect place;
  module_.Api_Result = platform_.toolkit.Get_Window_Rect(window, place);
  platform_.toolkit.Draw_Animated_Rects(window, Animation_Caption, anchor, place);
}

void Plinvar_P::Zoom_Close(Handle window) {
  const Rect anchor{module_.Zoom_X, module_.Zoom_Y, module_.Zoom_X, module_.Zoom_Y};
  Rect place;
  module_.Api_Result = platform_.toolkit.Get_Window_Rect(window, place);
  platform_.toolkit.Draw_Animated_Rects(window, Animation_Caption, place, anchor);
}

// ---- Events ----

void Plinvar_P::Click(int element) {
  if (element < 1 || element > static_cast<int>(Dialog_Layout.size())) return;
  const Layout_Row& row = Dialog_Layout[static_cast<std::size_t>(element - 1)];
  if (row.name == "cmd_OK") return Save();
  if (row.name == "cmd_Can") return Cancel();
  if (row.name == "Folder") return search_.Folder_Pick();
  if (row.name == "List_1") return Preview();
  if (row.name == "Cmd_Clr") return Clear();
  if (row.name == "Pic_kind" || row.name == "lbl_Kind") return Kind_Switch(row.index);
  for (const Switch_Family& family : Switch_Families)
    if (row.name == family.boxes || row.name == family.captions)
      return Switch_Click(family, row.index);
}

void Plinvar_P::Mouse_Down(int element) {
  if (element < 1 || element > static_cast<int>(Dialog_Layout.size())) return;
  if (Dialog_Layout[static_cast<std::size_t>(element - 1)].name == "lbl_URL") Link();
}

void Plinvar_P::Unload() {
  // A folder search still running under this handler must not touch the window again.
  search_.Search_Abandon();
  Zoom_Close(form_->Window_Handle());
}

void Plinvar_P::Dpi_Changed(std::int32_t dpi, const Rect& suggested) {
  dpi_ = dpi;
  for (std::size_t i = 0; i < Dialog_Layout.size(); ++i) {
    const Layout_Row& row = Dialog_Layout[i];
    const Layout_Place place = Layout_Scaled(row, texts_, dpi_);
    const Made& made = made_[i];
    // A box that has taken the size of its picture keeps it.
    if (!row.picture.empty() || (row.name == "Pic_F" && pic_f_loaded_)) {
      made.box->Move(place.left, place.top);
      continue;
    }
    made.control->Set_Place(place.left, place.top, place.width, place.height);
    made.control->Set_Font(Font_Of(row));
  }
  // With no picture loaded, what the preview shows is Pic_F's own surface at its new size.
  if (previewed_ && !pic_f_loaded_)
    pic_f_natural_ = {Int32_Nearest(Box("Pic_F").Width()), Int32_Nearest(Box("Pic_F").Height())};

  // The opening's steps that size and draw, for the new DPI; the settings stay as they are.
  Window_Fit();
  form_->Move(static_cast<float>(suggested.left), static_cast<float>(suggested.top));
  List_Extent_Set();
  Panels_Tile();
  if (previewed_) {
    Preview_Draw();
  } else {
    Box("Pic_K").Set_Back_Color(Layout_Find("Pic_K")->back);
    Edge_Draw(Box("Pic_K"), Edge_Raised);
  }
  Kind_Boxes_At_Opening();
  Switches_Set();
}

void Plinvar_P::Save() {
  const Setting_Save_Result saved =
      Setting_Save(module_, platform_, Label_Of("Folder_Path").Text(), BGM_Repeat().Text());
  // Nothing is lost without a word: the user can cancel, or free the file and save again.
  if (!saved.Ok()) {
    platform_.toolkit.Message_Box(form_->Window_Handle(),
                                  std::string(texts_.save_failed) + Ini_Path(platform_.toolkit),
                                  Message_Caption);
    return;
  }
  form_->Close();
  platform_.toolkit.End_Process();
}

void Plinvar_P::Cancel() {
  form_->Close();
  platform_.toolkit.End_Process();
}

void Plinvar_P::Link() {
  Toolkit& toolkit = platform_.toolkit;
  toolkit.Set_Screen_Pointer(Screen_Pointer::Wait);
  // The label's text is the address: what is shown is what is opened.
  platform_.shell.Shell_Execute(form_->Window_Handle(), "open", Label_Of("lbl_URL").Text(),
                                Show_Normal);
  toolkit.Set_Screen_Pointer(Screen_Pointer::Default);
}

}  // namespace plinvar
