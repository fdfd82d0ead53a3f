// The shell group on shell32: ShellExecuteA, the file opened with the program registered for it,
// no parameters and no working folder; the folder browser, SHBrowseForFolderA with the dialog's
// browse record, then SHGetPathFromIDListA on the item. Every text is in the ANSI code page: a
// folder whose path that code page cannot spell comes back as the system spells it there.
#include <windows.h>
// After windows.h, which they need.
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/Win32_Shell.h"
#include "platform/win32/text.h"

namespace plinvar::win32 {

std::int32_t Win32_Shell::Shell_Execute(Handle owner, std::string_view operation,
                                        std::string_view file, int show) {
  const HINSTANCE result = ShellExecuteA(reinterpret_cast<HWND>(owner), Ansi_Of(operation).c_str(),
                                         Ansi_Of(file).c_str(), "", "", show);
  return static_cast<std::int32_t>(reinterpret_cast<INT_PTR>(result));
}

std::int32_t Win32_Shell::Browse_For_Folder(const Browse_Record& record, std::string& path) {
  path.clear();
  // The browser's tree is made of COM objects; a thread that has COM already keeps it as it is.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  std::vector<char> display_name(
      static_cast<std::size_t>(std::max<std::int32_t>(record.display_name_length, MAX_PATH)), '\0');
  const std::string title = Ansi_Of(record.title);
  BROWSEINFOA info{};
  info.hwndOwner = reinterpret_cast<HWND>(record.owner);
  info.pidlRoot = reinterpret_cast<LPCITEMIDLIST>(record.root);
  info.pszDisplayName = display_name.data();
  info.lpszTitle = title.c_str();
  info.ulFlags = record.flags;
  info.lpfn = nullptr;
  info.lParam = 0;
  info.iImage = 0;
  LPITEMIDLIST item = SHBrowseForFolderA(&info);
  std::int32_t result = 0;
  // A cancel gives no item: there is nothing to look a path up for.
  if (item) {
    char buffer[MAX_PATH] = {};
    result = SHGetPathFromIDListA(item, buffer);
    if (result) path = Utf8_Of_Ansi(std::string(buffer, strnlen(buffer, MAX_PATH)));
    CoTaskMemFree(item);
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return result;
}

}  // namespace plinvar::win32
