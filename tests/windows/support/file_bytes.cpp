/*
 * Reads and writes whole files through the Win32 file calls with wide paths, so that no text
 * conversion touches the contents and names outside the ANSI code page work.
 */
#include "support/file_bytes.h"

#include <windows.h>

#include "platform/win32/text.h"

namespace plinvar::testing {

std::optional<std::string> File_Bytes(const std::string& path) {
  const HANDLE h = CreateFileW(win32::Wide_Of(path).c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                               nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string bytes;
  // A file of 5,000 bytes comes as 4,096 and then 904; the read after that gives 0 and ends the
  // loop.
  char chunk[4096];
  DWORD got = 0;
  while (ReadFile(h, chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.append(chunk, got);
  CloseHandle(h);
  return bytes;
}

bool File_Bytes_Put(const std::string& path, const std::string& bytes) {
  const HANDLE h = CreateFileW(win32::Wide_Of(path).c_str(), GENERIC_WRITE, 0, nullptr,
                               CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(h);
  // A short write counts as a failure too.
  return ok && written == bytes.size();
}

std::string Ansi_Bytes(const std::string& utf8) {
  const std::wstring wide = win32::Wide_Of(utf8);
  // WideCharToMultiByte fails on a length of 0, so empty text is answered here.
  if (wide.empty()) return {};
  // The first call only counts the bytes: two kanji need 4 in code page 932.
  const int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr,
                                    0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(), n,
                      nullptr, nullptr);
  return bytes;
}

}  // namespace plinvar::testing
