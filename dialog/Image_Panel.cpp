// The image panel's part in the dialog's opening: the file list filled from the image list with
// its count, and each kind box showing its setting.
#include <string>

#include "dialog/Plinvar_P.h"

namespace plinvar {
namespace {

// The name under which the folder listing returned the path: its last element.
std::string_view File_Name_Of(std::string_view path) {
  const std::size_t separator = path.find_last_of('\\');
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

}  // namespace

void Plinvar_P::List_Fill_At_Opening() {
  List_Box& list = List_1();
  list.Clear();
  // With an empty image list the count label keeps its empty text.
  if (module_.File_Count == 0) return;
  for (int i = 1; i <= module_.File_Count; ++i)
    list.Add_Item(File_Name_Of(module_.File_Name[static_cast<std::size_t>(i)]));
  Label_Of("lbl_Kei").Set_Text(std::to_string(list.Count()));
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

}  // namespace plinvar
