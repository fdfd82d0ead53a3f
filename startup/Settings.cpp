// The start-up's read of the settings file: the keys in their read order, floored numbers, and
// the folder test and scan between the kinds and the rest.
#include "startup/Settings.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/Numeric.h"
#include "catalogue/File_List.h"

namespace plinvar {
namespace {

// A setting read from text: floored, and only when it fits in 16 bits.
std::optional<std::int16_t> Setting_Number(std::string_view text) {
  const std::optional<double> value = Number_Parse(text);
  if (!value) return std::nullopt;
  return Int16_Of(std::floor(*value));
}

void Folder_Read(Plinvar_B& module, Platform& platform, std::string_view key) {
  module.File_Count = 0;
  module.Image_Folder = Ini_Read(platform.profile, Section_Name, key, Ini_Path(platform.toolkit));
  if (Folder_Check(platform.files, module.Image_Folder) == 0)
    module.Image_Folder.clear();
  else
    File_List_Make(module, platform.files, module.Image_Folder);
}

}  // namespace

void Setting_Load(Plinvar_B& module, Platform& platform) {
  std::array<const Setting_Key*, Setting_Keys.size()> read_order;
  std::transform(Setting_Keys.begin(), Setting_Keys.end(), read_order.begin(),
                 [](const Setting_Key& entry) { return &entry; });
  std::sort(read_order.begin(), read_order.end(),
            [](const Setting_Key* a, const Setting_Key* b) { return a->read_rank < b->read_rank; });
  for (const Setting_Key* entry : read_order) {
    if (entry->role == Setting_Role::Folder) {
      Folder_Read(module, platform, entry->key);
      continue;
    }
    const std::string text =
        Ini_Read(platform.profile, Section_Name, entry->key, Ini_Path(platform.toolkit));
    // A value that is there but no 16-bit number leaves the setting as it was.
    if (text.empty())
      entry->number(module) = entry->missing;
    else if (const auto number = Setting_Number(text))
      entry->number(module) = *number;
  }
}

}  // namespace plinvar
