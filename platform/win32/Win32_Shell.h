// The shell group on shell32: ShellExecuteA with texts in the ANSI code page. The folder browser
// is still a placeholder that is always cancelled.
#pragma once
#include "platform/shell.h"

namespace plinvar::win32 {

class Win32_Shell final : public Shell {
 public:
  std::int32_t Shell_Execute(Handle owner, std::string_view operation, std::string_view file,
                             int show) override;
  std::optional<std::string> Browse_For_Folder(Handle, std::string_view) override {
    return std::nullopt;
  }
};

}  // namespace plinvar::win32
