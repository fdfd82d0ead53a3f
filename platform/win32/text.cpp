// UTF-8, UTF-16 and ANSI code page conversions with the system's own tables.
#include "platform/win32/text.h"

#include <windows.h>

namespace plinvar::win32 {
namespace {

std::wstring Wide_From(UINT code_page, std::string_view text) {
  if (text.empty()) return {};
  const int n = MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()),
                                    nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}

std::string Bytes_From(UINT code_page, std::wstring_view wide) {
  if (wide.empty()) return {};
  const int n = WideCharToMultiByte(code_page, 0, wide.data(), static_cast<int>(wide.size()),
                                    nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(code_page, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(), n,
                      nullptr, nullptr);
  return bytes;
}

}  // namespace

std::wstring Wide_Of(std::string_view utf8) { return Wide_From(CP_UTF8, utf8); }
std::string Utf8_Of(std::wstring_view wide) { return Bytes_From(CP_UTF8, wide); }
std::string Ansi_Of(std::string_view utf8) { return Bytes_From(CP_ACP, Wide_From(CP_UTF8, utf8)); }
std::string Utf8_Of_Ansi(std::string_view ansi) {
  return Bytes_From(CP_UTF8, Wide_From(CP_ACP, ansi));
}

}  // namespace plinvar::win32
