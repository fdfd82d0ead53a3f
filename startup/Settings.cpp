// The settings file: its ten keys and their defaults in one table that both the reader and the
// save button's writer walk, and the two one-key routines under them. The dialog's own
// controls are not here; the save receives their texts.
#include "startup/Settings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "catalogue/File_List.h"
#include "startup/Numeric.h"

namespace plinvar {
namespace {

constexpr std::string_view Section_Name = "Section";
constexpr std::string_view Ini_Name = "\\Plinvar.ini";
constexpr int Read_Buffer_Size = 256;
// The fixed 128-character name buffers leave room for 127 characters and the NUL.
constexpr std::size_t Name_Limit = 127;

using Number_Of = std::int16_t& (*)(Plinvar_B&);

struct Setting_Key {
  std::string_view key;
  std::int16_t missing;  // taken when the key is missing or empty
  Number_Of number;      // the numeric setting it carries; none for the folder
};

// In the order the save button writes them; a file made by the program lists them so.
constexpr std::array<Setting_Key, 10> Setting_Keys = {{
    {"画像の設定", 0, [](Plinvar_B& m) -> std::int16_t& { return m.Image_On; }},
    {"画像のﾌｫﾙﾀﾞ", 0, nullptr},
    {"画像ﾁｪﾝｼﾞの順序", 0, [](Plinvar_B& m) -> std::int16_t& { return m.Order_Mode; }},
    {"画像のｻｲｽﾞ", 1, [](Plinvar_B& m) -> std::int16_t& { return m.Size_Mode; }},
    {"画像種類_0", 1, [](Plinvar_B& m) -> std::int16_t& { return m.Kind_On[0]; }},
    {"画像種類_1", 1, [](Plinvar_B& m) -> std::int16_t& { return m.Kind_On[1]; }},
    {"画像種類_2", 1, [](Plinvar_B& m) -> std::int16_t& { return m.Kind_On[2]; }},
    {"画像種類_3", 1, [](Plinvar_B& m) -> std::int16_t& { return m.Kind_On[3]; }},
    {"BGM有無", 1, [](Plinvar_B& m) -> std::int16_t& { return m.Bgm_Mode; }},
    {"BGMﾘﾋﾟｰﾄ", 0, [](Plinvar_B& m) -> std::int16_t& { return m.Repeat_Track; }},
}};

constexpr std::size_t Folder_Key = 1;
constexpr std::size_t Repeat_Key = 9;

// The reader takes the kinds before the folder, since the scan between the reads needs them.
constexpr std::array<std::size_t, 10> Read_Order = {0, 4, 5, 6, 7, Folder_Key, 2, 3, 8, 9};

// A setting read from text: floored, and only when it fits in 16 bits.
std::optional<std::int16_t> Setting_Number(std::string_view text) {
  const std::optional<double> value = Number_Parse(text);
  if (!value) return std::nullopt;
  return Int16_Of(std::floor(*value));
}

// A blank before zero and positive numbers, the minus sign in its place otherwise.
std::string Number_Text(std::int16_t value) {
  std::string text = value < 0 ? std::string() : std::string(" ");
  return text.append(std::to_string(value));
}

// The first `limit` UTF-16 code units of a UTF-8 text, never half a character.
std::string_view Cut_Units(std::string_view text, std::size_t limit) {
  std::size_t units = 0, i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const std::size_t width = bytes == 4 ? 2 : 1;
    if (units + width > limit) break;
    units += width;
    i += bytes;
  }
  return text.substr(0, std::min(i, text.size()));
}

void Folder_Read(Plinvar_B& module, Platform& platform) {
  module.File_Count = 0;
  module.Image_Folder = Ini_Read(platform.profile, Section_Name, Setting_Keys[Folder_Key].key,
                                 Ini_Path(platform.toolkit));
  if (Folder_Check(platform.files, module.Image_Folder) == 0)
    module.Image_Folder.clear();
  else
    File_List_Make(module, platform.files, module.Image_Folder);
}

}  // namespace

std::string Ini_Path(Toolkit& toolkit) { return toolkit.Program_Folder() + std::string(Ini_Name); }

std::string Ini_Read(Profile& profile, std::string_view section, std::string_view key,
                     std::string_view file) {
  return profile.Get_String(section, key, "", Read_Buffer_Size, file);
}

std::int32_t Ini_Write(Plinvar_B& module, Profile& profile, std::string_view section,
                       std::string_view key, std::string_view value, std::string_view file) {
  module.Api_Result = profile.Write_String(Cut_Units(section, Name_Limit), Cut_Units(key, Name_Limit),
                                           value, file);
  return module.Api_Result;
}

void Setting_Load(Plinvar_B& module, Platform& platform) {
  for (const std::size_t index : Read_Order) {
    const Setting_Key& entry = Setting_Keys[index];
    if (!entry.number) {
      Folder_Read(module, platform);
      continue;
    }
    const std::string text =
        Ini_Read(platform.profile, Section_Name, entry.key, Ini_Path(platform.toolkit));
    // A value that is there but no 16-bit number leaves the setting as it was.
    if (text.empty())
      entry.number(module) = entry.missing;
    else if (const auto number = Setting_Number(text))
      entry.number(module) = *number;
  }
}

Setting_Save_Result Setting_Save(Plinvar_B& module, Platform& platform,
                                 std::string_view folder_caption, std::string_view repeat_text) {
  Setting_Save_Result result;
  for (std::size_t index = 0; index < Setting_Keys.size(); ++index) {
    const Setting_Key& entry = Setting_Keys[index];
    std::string value;
    if (index == Folder_Key) {
      module.Image_Folder = std::string(folder_caption);
      value = module.Image_Folder;
    } else {
      if (index == Repeat_Key) {
        // The repeat box: a number rounded half to even, anything else none; a number beyond
        // 16 bits keeps the track that was set.
        if (const std::optional<double> number = Number_Parse(repeat_text)) {
          if (const auto track = Int16_Of(Round_Even(*number))) module.Repeat_Track = *track;
        } else {
          module.Repeat_Track = 0;
        }
      }
      value = Number_Text(entry.number(module));
    }
    if (Ini_Write(module, platform.profile, Section_Name, entry.key, value,
                  Ini_Path(platform.toolkit)) == 0)
      result.failed_keys.emplace_back(entry.key);
  }
  return result;
}

}  // namespace plinvar
