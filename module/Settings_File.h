// The settings file beside the program: one section, ten keys, their defaults and roles in one
// table that the start-up's reader and the dialog's save button both walk, and the two one-key
// routines under them.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "module/Plinvar_B.h"
#include "platform/Platform.h"

namespace plinvar {

constexpr std::string_view Section_Name = "Section";

// What a key carries: a plain number, the image folder (read between the kinds and the rest,
// since the scan needs the kinds), or the repeat track (saved from the text of its box).
enum class Setting_Role { Number, Folder, Repeat };

using Number_Of = std::int16_t& (*)(Plinvar_B&);

struct Setting_Key {
  std::string_view key;
  Setting_Role role;
  std::int16_t missing;  // taken when the key is missing or empty
  Number_Of number;      // the numeric setting it carries; none for the folder
  int read_rank;         // the reader takes the keys in ascending rank
};

// In the order the save button writes them; a file made by the program lists them so. The
// reader takes the kinds before the folder, since the scan between the reads needs them.
inline constexpr std::array<Setting_Key, 10> Setting_Keys = {{
    {"画像の設定", Setting_Role::Number, 0,
     [](Plinvar_B& m) -> std::int16_t& { return m.Image_On; }, 0},
    {"画像のﾌｫﾙﾀﾞ", Setting_Role::Folder, 0, nullptr, 5},
    {"画像ﾁｪﾝｼﾞの順序", Setting_Role::Number, 0,
     [](Plinvar_B& m) -> std::int16_t& { return m.Order_Mode; }, 6},
    {"画像のｻｲｽﾞ", Setting_Role::Number, 1,
     [](Plinvar_B& m) -> std::int16_t& { return m.Size_Mode; }, 7},
    {"画像種類_0", Setting_Role::Number, 1,
     [](Plinvar_B& m) -> std::int16_t& { return m.Kind_On[0]; }, 1},
    {"画像種類_1", Setting_Role::Number, 1,
     [](Plinvar_B& m) -> std::int16_t& { return m.Kind_On[1]; }, 2},
    {"画像種類_2", Setting_Role::Number, 1,
     [](Plinvar_B& m) -> std::int16_t& { return m.Kind_On[2]; }, 3},
    {"画像種類_3", Setting_Role::Number, 1,
     [](Plinvar_B& m) -> std::int16_t& { return m.Kind_On[3]; }, 4},
    {"BGM有無", Setting_Role::Number, 1,
     [](Plinvar_B& m) -> std::int16_t& { return m.Bgm_Mode; }, 8},
    {"BGMﾘﾋﾟｰﾄ", Setting_Role::Repeat, 0,
     [](Plinvar_B& m) -> std::int16_t& { return m.Repeat_Track; }, 9},
}};

// The path of the ini file: the program's folder followed by "\Plinvar.ini".
std::string Ini_Path(Toolkit& toolkit);
// One value, the empty text when the file, section or key is missing.
std::string Ini_Read(Profile& profile, std::string_view section, std::string_view key,
                     std::string_view file);
// One write; the platform's result goes to Api_Result and is returned (nonzero on success).
std::int32_t Ini_Write(Plinvar_B& module, Profile& profile, std::string_view section,
                       std::string_view key, std::string_view value, std::string_view file);

// The keys whose write failed, in write order; empty when all ten were written.
struct Setting_Save_Result {
  std::vector<std::string> failed_keys;
  bool Ok() const { return failed_keys.empty(); }
};
// The save button's writes, in their order. `folder_caption` is the folder the dialog shows,
// `repeat_text` the text of its repeat box.
Setting_Save_Result Setting_Save(Plinvar_B& module, Platform& platform,
                                 std::string_view folder_caption, std::string_view repeat_text);

}  // namespace plinvar
