// Looking up the settings dialog's layout table.
#include "dialog/Layout.h"

#include "base/Numeric.h"

namespace plinvar {

std::string Full_Name(const Layout_Row& row) {
  std::string name(row.name);
  // Index 0 is a real array member, so it gives "Pic_1(0)", the form the parent column uses.
  if (row.index != No_Index) name.append("(").append(std::to_string(row.index)).append(")");
  return name;
}

Layout_Place Layout_Scaled(const Layout_Row& row, std::int32_t dpi) {
  const auto scaled = [dpi](float pixels) { return static_cast<float>(Dpi_Scaled(pixels, dpi)); };
  return {scaled(row.left), scaled(row.top), scaled(row.width), scaled(row.height)};
}

const Layout_Row* Layout_Find(std::string_view name, std::int16_t index) {
  // Both parts must match: "Pic_1" without an index finds nothing, as its rows are 0 to 2. The
  // pointer refers into the constant table.
  for (const Layout_Row& row : Dialog_Layout)
    if (row.name == name && row.index == index) return &row;
  return nullptr;
}

}  // namespace plinvar
