// Text conversion at the edge of the win32 backend: the core speaks UTF-8, the system's W calls
// UTF-16, both by the program's own codec.
#pragma once
#include <string>
#include <string_view>

namespace plinvar::win32 {

std::wstring Wide_Of(std::string_view utf8);
std::string Utf8_Of(std::wstring_view wide);

}  // namespace plinvar::win32
