// Text conversion at the edge of the win32 backend: the core speaks UTF-8, the A calls take the
// ANSI code page, the W calls UTF-16.
#pragma once
#include <string>
#include <string_view>

namespace plinvar::win32 {

std::wstring Wide_Of(std::string_view utf8);
std::string Utf8_Of(std::wstring_view wide);
std::string Ansi_Of(std::string_view utf8);
std::string Utf8_Of_Ansi(std::string_view ansi);

}  // namespace plinvar::win32
