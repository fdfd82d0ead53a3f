// The one-key routines of the settings file and the save button's ten writes.
#include "module/Settings_File.h"

#include <algorithm>
#include <optional>

#include "base/Numeric.h"
#include "base/Text.h"

namespace plinvar {
namespace {

constexpr std::string_view Ini_Name = "\\Plinvar.ini";
constexpr int Read_Buffer_Size = 256;
// The fixed 128-character name buffers leave room for 127 characters and the NUL.
constexpr std::size_t Name_Limit = 127;

// A blank before zero and positive numbers, the minus sign in its place otherwise.
std::string Number_Text(std::int16_t value) {
  std::string text = value < 0 ? std::string() : std::string(" ");
  return text.append(std::to_string(value));
}

// The repeat box: a number rounded half to even, anything else none; a number beyond 16 bits
// keeps the track that was set. Digits typed with the input method on are full-width, and
// read as the same number.
void Repeat_Read_Back(Plinvar_B& module, std::string_view repeat_text) {
  if (const std::optional<double> number = Number_Parse(Width_Folded(repeat_text))) {
    if (const auto track = Int16_Of(Round_Even(*number))) module.Repeat_Track = *track;
  } else {
    module.Repeat_Track = 0;
  }
}

}  // namespace

std::string Ini_Path(Toolkit& toolkit) { return toolkit.Program_Folder() + std::string(Ini_Name); }

std::string Ini_Read(Profile& profile, std::string_view section, std::string_view key,
                     std::string_view file) {
  return profile.Get_String(section, key, "", Read_Buffer_Size, file);
}

std::int32_t Ini_Write(Plinvar_B& module, Profile& profile, std::string_view section,
                       std::string_view key, std::string_view value, std::string_view file) {
  module.Api_Result =
      profile.Write_String(Utf16_Cut(section, Name_Limit), Utf16_Cut(key, Name_Limit), value, file);
  return module.Api_Result;
}

Setting_Save_Result Setting_Save(Plinvar_B& module, Platform& platform,
                                 std::string_view folder_caption, std::string_view repeat_text) {
  Setting_Save_Result result;
  for (const Setting_Key& entry : Setting_Keys) {
    std::string value;
    if (entry.role == Setting_Role::Folder) {
      module.Image_Folder = std::string(folder_caption);
      value = module.Image_Folder;
    } else {
      if (entry.role == Setting_Role::Repeat) Repeat_Read_Back(module, repeat_text);
      value = Number_Text(entry.number(module));
    }
    if (Ini_Write(module, platform.profile, Section_Name, entry.key, value,
                  Ini_Path(platform.toolkit)) == 0)
      result.failed_keys.emplace_back(entry.key);
  }
  return result;
}

}  // namespace plinvar
