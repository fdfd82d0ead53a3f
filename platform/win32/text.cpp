// UTF-8 and UTF-16 by the program's own codec, so that a malformed byte means the same on both
// backends.
#include "platform/win32/text.h"

#include "base/Text.h"

namespace plinvar::win32 {

std::wstring Wide_Of(std::string_view utf8) { return Utf16_Of<wchar_t>(utf8); }
std::string Utf8_Of(std::wstring_view wide) { return plinvar::Utf8_Of<wchar_t>(wide); }

}  // namespace plinvar::win32
