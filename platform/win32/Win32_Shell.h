// The shell group on shell32: the folder browser with texts in the ANSI code page. Opening an
// address is still a placeholder that opens nothing.
#pragma once
#include "platform/shell.h"

namespace plinvar::win32 {

class Win32_Shell final : public Shell {
 public:
  std::int32_t Shell_Execute(Handle, std::string_view, std::string_view, int) override { return 2; }
  std::int32_t Browse_For_Folder(const Browse_Record& record, std::string& path) override;
};

}  // namespace plinvar::win32
