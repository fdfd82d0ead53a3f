// The shell group on shell32: ShellExecuteW and the folder browser, texts in UTF-16.
#pragma once
#include "platform/shell.h"

namespace plinvar::win32 {

class Win32_Shell final : public Shell {
 public:
  std::int32_t Shell_Execute(Handle owner, std::string_view operation, std::string_view file,
                             int show) override;
  std::int32_t Browse_For_Folder(const Browse_Record& record, std::string& path) override;
};

}  // namespace plinvar::win32
