// Looking up the settings dialog's layout table.
#include "dialog/Layout.h"

namespace plinvar {

std::string Full_Name(const Layout_Row& row) {
  std::string name(row.name);
  if (row.index != No_Index) name.append("(").append(std::to_string(row.index)).append(")");
  return name;
}

const Layout_Row* Layout_Find(std::string_view name, std::int16_t index) {
  for (const Layout_Row& row : Dialog_Layout)
    if (row.name == name && row.index == index) return &row;
  return nullptr;
}

}  // namespace plinvar
