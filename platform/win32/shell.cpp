// ShellExecuteA behind the shell seam: the file opened with the program registered for it, no
// parameters and no working folder, every text in the ANSI code page.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "platform/win32/Win32_Shell.h"
#include "platform/win32/text.h"

namespace plinvar::win32 {

std::int32_t Win32_Shell::Shell_Execute(Handle owner, std::string_view operation,
                                        std::string_view file, int show) {
  const HINSTANCE result = ShellExecuteA(reinterpret_cast<HWND>(owner), Ansi_Of(operation).c_str(),
                                         Ansi_Of(file).c_str(), "", "", show);
  return static_cast<std::int32_t>(reinterpret_cast<INT_PTR>(result));
}

}  // namespace plinvar::win32
