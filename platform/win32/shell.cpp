// The shell group on shell32, all in UTF-16: ShellExecuteW, the file opened with the program
// registered for it, no parameters and no working folder; the folder browser,
// SHBrowseForFolderW with the dialog's browse record, then the item's file-system path by
// SHGetNameFromIDList, which has no length limit of its own.
#include <windows.h>
// After windows.h, which they need.
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/Win32_Shell.h"
#include "platform/win32/text.h"

namespace plinvar::win32 {

std::int32_t Win32_Shell::Shell_Execute(Handle owner, std::string_view operation,
                                        std::string_view file, int show) {
  const HINSTANCE result = ShellExecuteW(reinterpret_cast<HWND>(owner), Wide_Of(operation).c_str(),
                                         Wide_Of(file).c_str(), L"", L"", show);
  return static_cast<std::int32_t>(reinterpret_cast<INT_PTR>(result));
}

std::int32_t Win32_Shell::Browse_For_Folder(const Browse_Record& record, std::string& path) {
  path.clear();
  // The browser's tree is made of COM objects; a thread that has COM already keeps it as it is.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  std::vector<wchar_t> display_name(
      static_cast<std::size_t>(std::max<std::int32_t>(record.display_name_length, MAX_PATH)),
      L'\0');
  const std::wstring title = Wide_Of(record.title);
  BROWSEINFOW info{};
  info.hwndOwner = reinterpret_cast<HWND>(record.owner);
  info.pidlRoot = reinterpret_cast<LPCITEMIDLIST>(record.root);
  info.pszDisplayName = display_name.data();
  info.lpszTitle = title.c_str();
  info.ulFlags = record.flags;
  info.lpfn = nullptr;
  info.lParam = 0;
  info.iImage = 0;
  LPITEMIDLIST item = SHBrowseForFolderW(&info);
  std::int32_t result = 0;
  // A cancel gives no item: there is nothing to look a path up for. An item without a
  // file-system path (a printer, the network) gives none and the result 0.
  if (item) {
    PWSTR name = nullptr;
    if (SUCCEEDED(SHGetNameFromIDList(item, SIGDN_FILESYSPATH, &name)) && name) {
      path = Utf8_Of(std::wstring_view(name));
      result = 1;
    }
    CoTaskMemFree(name);
    CoTaskMemFree(item);
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return result;
}

}  // namespace plinvar::win32
