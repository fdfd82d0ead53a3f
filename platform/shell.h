// The shell calls of the settings dialog: opening an address, and the folder picker.
// No backend yet: the settings dialog is the first to need them.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace plinvar {

class Shell {
 public:
  virtual ~Shell() = default;
  // ShellExecuteA(owner, operation, file, no parameters, no folder, show); its result.
  virtual std::int32_t Shell_Execute(Handle owner, std::string_view operation,
                                     std::string_view file, int show) = 0;
  // SHBrowseForFolder then SHGetPathFromIDList: the chosen folder, or nothing on cancel.
  virtual std::optional<std::string> Browse_For_Folder(Handle owner, std::string_view title) = 0;
};

}  // namespace plinvar
