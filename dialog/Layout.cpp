// Looking up the settings dialog's layout table and its texts.
#include "dialog/Layout.h"

#include "base/Numeric.h"

namespace plinvar {

// The parent column of Dialog_Layout spells its boxes in this same form, such as "Pic_1(0)", so
// the two must change together.
std::string Full_Name(const Layout_Row& row) {
  std::string name(row.name);
  if (row.index != No_Index) name.append("(").append(std::to_string(row.index)).append(")");
  return name;
}

// Each of the four values is rounded alone: at 144 dpi a height of 13 gives 19.5 and becomes 20.
Layout_Place Layout_Scaled(const Layout_Row& row, std::int32_t dpi) {
  const auto scaled = [dpi](float pixels) { return static_cast<float>(Dpi_Scaled(pixels, dpi)); };
  return {scaled(row.left), scaled(row.top), scaled(row.width), scaled(row.height)};
}

Layout_Place Layout_Scaled(const Layout_Row& row, const Dialog_Texts& texts, std::int32_t dpi) {
  Layout_Place place = Layout_Scaled(row, dpi);
  // A width of 0 keeps the row's own; English "Random" has 44, which is 66 at 144 dpi.
  if (const Caption_Row* caption = Caption_Of(texts, row); caption && caption->width != 0)
    place.width = static_cast<float>(Dpi_Scaled(caption->width, dpi));
  return place;
}

const Dialog_Texts& Dialog_Texts_For(std::uint16_t ui_language) {
  constexpr std::uint16_t Lang_Japanese = 0x11;
  // The low ten bits are the primary language: 0x0411 gives 0x11.
  return (ui_language & 0x3FF) == Lang_Japanese ? Japanese_Texts : English_Texts;
}

const Caption_Row* Caption_Of(const Dialog_Texts& texts, const Layout_Row& row) {
  for (const Caption_Row& caption : texts.captions)
    if (caption.name == row.name && caption.index == row.index) return &caption;
  return nullptr;
}

// The match is case-sensitive: "Pic_kind" has rows, "Pic_Kind" gives nullptr.
const Layout_Row* Layout_Find(std::string_view name, std::int16_t index) {
  for (const Layout_Row& row : Dialog_Layout)
    if (row.name == name && row.index == index) return &row;
  return nullptr;
}

}  // namespace plinvar
