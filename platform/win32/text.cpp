// UTF-8 and UTF-16 by the program's own codec, so that a malformed byte means the same on both
// backends; the ANSI code page by the system's tables.
#include "platform/win32/text.h"

#include <windows.h>

#include "base/Text.h"

namespace plinvar::win32 {

std::wstring Wide_Of(std::string_view utf8) { return Utf16_Of<wchar_t>(utf8); }
std::string Utf8_Of(std::wstring_view wide) { return plinvar::Utf8_Of<wchar_t>(wide); }

std::string Ansi_Of(std::string_view utf8) {
  const std::wstring wide = Wide_Of(utf8);
  if (wide.empty()) return {};
  const int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr,
                                    0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(), n,
                      nullptr, nullptr);
  return bytes;
}

std::string Utf8_Of_Ansi(std::string_view ansi) {
  if (ansi.empty()) return {};
  const int n =
      MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(), n);
  return Utf8_Of(wide);
}

}  // namespace plinvar::win32
