// The settings dialog: a sizable window whose textured panels hold the image, order, size and
// music switches, the repeat box, the image panel and the two buttons. Every way out of it ends
// the process: "設定" writes the settings first, "ｷｬﾝｾﾙ" and the close box write nothing.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "base/Numeric.h"
#include "dialog/Image_Search.h"
#include "dialog/Layout.h"
#include "module/Plinvar_B.h"
#include "module/Settings_File.h"
#include "platform/Platform.h"

namespace plinvar {

// DrawEdge's kinds and sides.
constexpr std::int32_t Edge_Raised = 5;
constexpr std::int32_t Edge_Sunken = 10;
constexpr std::int32_t Edge_All_Sides = 15;

// One of the four two-way switches: two boxes, a caption beside each, the setting it writes.
struct Switch_Family {
  std::string_view boxes, captions;
  Number_Of setting;
  Rgb selected;
  bool enables_controls;  // the image switch enables or disables the dependent controls
};

constexpr Rgb Bright_Red = Rgb_Of(255, 0, 0);
constexpr Rgb Bright_Yellow = Rgb_Of(255, 255, 0);
// A box that is not selected, and a kind that is off.
constexpr Rgb Off_Grey = Rgb_Of(192, 192, 192);

// The image switch runs first at opening: with the images off, the others are drawn disabled.
inline constexpr std::array<Switch_Family, 4> Switch_Families = {{
    {"Pic_G", "lbl_G", [](Plinvar_B& m) -> std::int16_t& { return m.Image_On; }, Bright_Red, true},
    {"Pic_Rdm_Seq", "lbl_Rdm_Seq", [](Plinvar_B& m) -> std::int16_t& { return m.Order_Mode; },
     Bright_Yellow, false},
    {"Pic_Size", "lbl_Size", [](Plinvar_B& m) -> std::int16_t& { return m.Size_Mode; },
     Bright_Yellow, false},
    {"Pic_BGM", "lbl_BGM", [](Plinvar_B& m) -> std::int16_t& { return m.Bgm_Mode; }, Bright_Yellow,
     false},
}};

class Plinvar_P final : public Form_Events, private Search_Window {
 public:
  Plinvar_P(Plinvar_B& module, Platform& platform);
  ~Plinvar_P() override;

  // Makes the window, runs its opening steps and shows it modally. The save and cancel buttons
  // end the process from inside; the close box comes back here.
  void Show_Modal();

  // Events.
  void Click(int element) override;
  void Mouse_Down(int element) override;
  void Unload() override;
  // Moved to a monitor of another DPI: the window lays itself out again for it.
  void Dpi_Changed(std::int32_t dpi, const Rect& suggested) override;

  // Fields of the window.
  std::int32_t List_Extent = 0;

  // The controls as the layout table names them.
  Form& Window() const { return *form_; }
  Surface& Box(std::string_view name, std::int16_t index = No_Index) const;
  Label& Label_Of(std::string_view name, std::int16_t index = No_Index) const;
  List_Box& List_1() const;
  Combo_Box& BGM_Repeat() const;

  // Tiles the background picture over the box's surface from its top-left corner.
  void Back_Tile(Surface& target);
  void Zoom_Open(Handle window);
  void Zoom_Close(Handle window);
  // A 3-D edge of the kind around the whole inside of the box, into its kept bitmap.
  void Edge_Draw(Surface& box, std::int32_t kind);
  void Controls_Enable(bool enabled);
  void Switch_Click(const Switch_Family& family, std::int16_t index);

  // The image panel's handlers.
  void Preview();
  void Kind_Switch(std::int16_t index);
  void Clear();
  const Image_Search& Search() const { return search_; }
  const Dialog_Texts& Texts() const { return texts_; }

 private:
  struct Made {
    Control* control = nullptr;
    Surface* box = nullptr;
    Label* label = nullptr;
    Button* button = nullptr;
    List_Box* list = nullptr;
    Combo_Box* combo = nullptr;
  };
  const Made& Made_Of(std::string_view name, std::int16_t index) const;
  void Create();
  void Load();
  // The layout's pixels on the screen the window lies on.
  float Scaled(float pixels) const;
  Font_Spec Font_Of(const Layout_Row& row) const;
  // The window's outer size for Pic_C as its client area under the frame, given to it.
  struct Window_Size {
    double width, height;
  };
  Window_Size Window_Fit();
  // The texture over Pic_C and the three panels.
  void Panels_Tile();
  // The four switches set from their settings.
  void Switches_Set();
  // The list's sideways extent for the list's present width.
  void List_Extent_Set();
  void Save();
  void Cancel();
  void Link();
  void Repeat_Box_Fill();
  // Steps of the opening that belong to the image panel.
  void List_Fill_At_Opening();
  void Kind_Boxes_At_Opening();
  void Kind_Look(std::int16_t index);
  // The preview box fitted to Pic_F's picture, drawn and framed at its place.
  void Preview_Draw();
  // The list emptied and filled with the image list's file names; the number of rows.
  int Image_List_Rows();

  Plinvar_B& module_;
  Platform& platform_;
  // The user's language, chosen once as the dialog is made.
  const Dialog_Texts& texts_;
  std::unique_ptr<Form> form_;
  std::vector<Made> made_;  // by row of the layout table
  // The DPI the controls are laid out for: the monitor's the window lies on.
  std::int32_t dpi_ = Layout_Dpi;
  Picture_Size pic_f_natural_;  // the whole size of the picture Pic_F holds (all or part of)
  // Pic_F holds a loaded picture and has its size; the preview box shows it.
  bool pic_f_loaded_ = false, previewed_ = false;

  // What the folder pick shows, on the image panel's controls.
  Handle Owner() const override;
  void Folder_Show(std::string_view path) override;
  void Count_Show(std::string_view count) override;
  void Rows_Clear() override;
  void Row_Add(std::string_view name) override;
  int Row_Count() const override;
  void Wait_Cursor(bool on) override;
  void Message(std::string_view text) override;
  Image_Search search_{module_, platform_, *this, texts_};
};

}  // namespace plinvar
