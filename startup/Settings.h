// The settings file beside the program: one section, ten keys, read once at start and written
// only by the dialog's save button.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"
#include "startup/Plinvar_B.h"

namespace plinvar {

// The path of the ini file: the program's folder followed by "\Plinvar.ini".
std::string Ini_Path(Toolkit& toolkit);
// One value, the empty text when the file, section or key is missing.
std::string Ini_Read(Profile& profile, std::string_view section, std::string_view key,
                     std::string_view file);
// One write; the platform's result goes to Api_Result and is returned (nonzero on success).
std::int32_t Ini_Write(Plinvar_B& module, Profile& profile, std::string_view section,
                       std::string_view key, std::string_view value, std::string_view file);
// Fills every setting and builds the image list between its reads.
void Setting_Load(Plinvar_B& module, Platform& platform);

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
