// Temporary folders through the wide file calls, so that any name can be made and removed.
#include "support/temp_folder.h"

#include <windows.h>

#include "platform/win32/text.h"

namespace plinvar::testing {

void Folder_Empty(const std::wstring& folder) {
  WIN32_FIND_DATAW data;
  const HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::wstring path = folder + L"\\" + name;
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);  // read-only would refuse
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      Tree_Remove(path);
    } else {
      DeleteFileW(path.c_str());
    }
  } while (FindNextFileW(find, &data));
  FindClose(find);
}

void Tree_Remove(const std::wstring& folder) {
  Folder_Empty(folder);
  SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
  RemoveDirectoryW(folder.c_str());
}

Temp_Folder::Temp_Folder(const std::wstring& stem) {
  wchar_t temp[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH, temp);
  std::wstring base(temp);
  if (!base.empty() && base.back() == L'\\') base.pop_back();
  // Process ids come round again under Wine: the tick count and a counter keep names apart,
  // and a folder that an earlier run left is emptied.
  for (unsigned attempt = 0;; ++attempt) {
    wide = base + L"\\" + stem + L"_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
           std::to_wstring(GetTickCount()) + L"_" + std::to_wstring(attempt);
    if (CreateDirectoryW(wide.c_str(), nullptr)) break;
    if (attempt > 1000) {
      Folder_Empty(wide);
      break;
    }
  }
  path = win32::Utf8_Of(wide);
}

Temp_Folder::~Temp_Folder() { Tree_Remove(wide); }

}  // namespace plinvar::testing
