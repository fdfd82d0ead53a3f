// The image panel: the file list filled from the image list with its count at opening and after
// a kind switch, the kind boxes, the preview of the selected file, Clear, and what the folder
// pick shows on the panel's controls.
#include <exception>
#include <string>

#include "base/Numeric.h"
#include "catalogue/File_List.h"
#include "dialog/Image_Preview.h"
#include "dialog/Plinvar_P.h"

namespace plinvar {

void Plinvar_P::List_Fill_At_Opening() {
  const int rows = Image_List_Rows();
  // With an empty image list the count label keeps its empty text.
  if (module_.File_Count != 0) Label_Of("lbl_Kei").Set_Text(std::to_string(rows));
}

int Plinvar_P::Image_List_Rows() {
  List_Box& list = List_1();
  list.Clear();
  for (int i = 1; i <= module_.File_Count; ++i)
    list.Add_Item(Path_Name(module_.File_Name[static_cast<std::size_t>(i)]));
  return list.Count();
}

void Plinvar_P::Kind_Boxes_At_Opening() {
  for (std::int16_t kind = 0; kind <= 3; ++kind) Kind_Look(kind);
}

// On only for a setting of exactly 1: a 2 from the file shows off.
void Plinvar_P::Kind_Look(std::int16_t index) {
  Surface& box = Box("Pic_kind", index);
  const bool on = module_.Kind_On[static_cast<std::size_t>(index)] == 1;
  box.Set_Back_Color(on ? Bright_Yellow : Off_Grey);
  Edge_Draw(box, on ? Edge_Sunken : Edge_Raised);
}

void Plinvar_P::Kind_Switch(std::int16_t index) {
  // The kinds a running search looked for are no longer the ones asked for: it ends here.
  search_.Search_Stop();
  std::int16_t& kind = module_.Kind_On[static_cast<std::size_t>(index)];
  kind = kind != 0 ? 0 : 1;
  Kind_Look(index);
  module_.Image_Folder = Label_Of("Folder_Path").Text();
  if (Folder_Check(platform_.files, module_.Image_Folder) == 0) return;
  File_List_Make(module_, platform_.files, module_.Image_Folder);
  Label_Of("lbl_Kei").Set_Text(std::to_string(Image_List_Rows()));
}

void Plinvar_P::Clear() {
  // A running search lists what it found first, so that it cannot refill the list afterwards.
  search_.Search_Stop();
  List_1().Clear();
  Label_Of("Folder_Path").Set_Text("");
}

void Plinvar_P::Preview() {
  List_Box& list = List_1();
  const int row = list.Selected();
  if (row < 0) return;
  Toolkit& toolkit = platform_.toolkit;
  toolkit.Set_Screen_Pointer(Screen_Pointer::Wait);
  Surface& pic_k = Box("Pic_K");
  Surface& pic_f = Box("Pic_F");
  pic_k.Set_Visible(false);

  // A file that is not a picture, or one too large to hold, leaves Pic_F with the picture it
  // had: that one is shown again.
  // Of a picture too large to hold whole, only what the preview shows is decoded.
  const std::string path = Label_Of("Folder_Path").Text() + "\\" + list.Item(row);
  if (pic_f_natural_.width == 0)  // no picture yet: Pic_F's own surface, whole
    pic_f_natural_ = {Int32_Nearest(pic_f.Width()), Int32_Nearest(pic_f.Height())};
  try {
    const Picture_Want want = {Picture_Want::Kind::Fit, Int32_Nearest(Scaled(Preview_Side)),
                               Int32_Nearest(Scaled(Preview_Side))};
    if (auto picture = platform_.pictures.Load_Picture(path, want)) {
      const Picture_Size natural = picture->Natural();
      if (pic_f.Set_Picture_Sized(std::move(picture))) {
        pic_f_natural_ = natural;
        pic_f_loaded_ = true;
      }
    }
  } catch (const std::exception&) {
  }
  // The size text and the fit tell the whole picture; Pic_F may hold less of it.
  Label_Of("lbl_PreSize")
      .Set_Text(Preview_Size_Text(texts_, static_cast<float>(pic_f_natural_.width),
                                  static_cast<float>(pic_f_natural_.height)));
  previewed_ = true;
  Preview_Draw();
  pic_k.Set_Visible(true);
  toolkit.Set_Screen_Pointer(Screen_Pointer::Default);
}

void Plinvar_P::Preview_Draw() {
  Surface& pic_k = Box("Pic_K");
  Surface& pic_f = Box("Pic_F");
  const float w = static_cast<float>(pic_f_natural_.width);
  const float h = static_cast<float>(pic_f_natural_.height);
  // The top-left corner stays where the layout puts it; nothing is centred.
  const Preview_Size box = Preview_Fit(w, h, Scaled(Preview_Side));
  pic_k.Resize(box.width, box.height);
  const Dc to = pic_k.Drawing_Handle();
  module_.Api_Result = platform_.graphics.Set_Stretch_Blt_Mode(to, Coloroncolor);
  module_.Api_Result = platform_.graphics.Stretch_Blt(
      to, 0, 0, Int32_Nearest(box.width), Int32_Nearest(box.height), pic_f.Drawing_Handle(), 0, 0,
      Int32_Nearest(pic_f.Width()), Int32_Nearest(pic_f.Height()));
  const Layout_Place place = Layout_Scaled(*Layout_Find("Pic_K"), dpi_);
  pic_k.Move(place.left, place.top);
  Edge_Draw(pic_k, Edge_Raised);
  pic_k.Refresh();
}

// ---- What the folder pick shows ----

Handle Plinvar_P::Owner() const { return form_->Window_Handle(); }
void Plinvar_P::Folder_Show(std::string_view path) { Label_Of("Folder_Path").Set_Text(path); }
void Plinvar_P::Count_Show(std::string_view count) { Label_Of("lbl_Kei").Set_Text(count); }
void Plinvar_P::Rows_Clear() { List_1().Clear(); }
void Plinvar_P::Row_Add(std::string_view name) { List_1().Add_Item(name); }
int Plinvar_P::Row_Count() const { return List_1().Count(); }
void Plinvar_P::Wait_Cursor(bool on) {
  platform_.toolkit.Set_Screen_Pointer(on ? Screen_Pointer::Wait : Screen_Pointer::Default);
}
void Plinvar_P::Message(std::string_view text) {
  platform_.toolkit.Message_Box(form_->Window_Handle(), text, Message_Caption);
}

}  // namespace plinvar
