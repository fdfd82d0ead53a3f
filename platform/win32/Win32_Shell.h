// The shell group on shell32. Placeholder until the settings dialog needs it: the browser is
// always cancelled and nothing opens.
#pragma once
#include "platform/shell.h"

namespace plinvar::win32 {

class Win32_Shell final : public Shell {
 public:
  std::int32_t Shell_Execute(Handle, std::string_view, std::string_view, int) override {
    return 2;
  }
  std::optional<std::string> Browse_For_Folder(Handle, std::string_view) override {
    return std::nullopt;
  }
};

}  // namespace plinvar::win32
