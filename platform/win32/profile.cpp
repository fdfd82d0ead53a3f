// The profile calls of Win32, in their ANSI form so that the file stays in the system's code
// page. Nothing here interprets ini text: trimming, quotes and cutting are the system's.
#include "platform/win32/Win32_Profile.h"

#include <windows.h>

#include <cstring>

#include "platform/win32/text.h"

namespace plinvar::win32 {

std::string Win32_Profile::Get_String(std::string_view section, std::string_view key,
                                      std::string_view default_text, int buffer_size,
                                      std::string_view file) {
  if (buffer_size <= 0) return {};
  // All NUL first: when a double-byte character does not fit, the call reports a full buffer
  // but leaves the byte before the terminator as it found it.
  std::string buffer(static_cast<std::size_t>(buffer_size), '\0');
  GetPrivateProfileStringA(Ansi_Of(section).c_str(), Ansi_Of(key).c_str(),
                           Ansi_Of(default_text).c_str(), buffer.data(),
                           static_cast<DWORD>(buffer_size), Ansi_Of(file).c_str());
  buffer.resize(std::strlen(buffer.c_str()));
  return Utf8_Of_Ansi(buffer);
}

std::int32_t Win32_Profile::Write_String(std::string_view section, std::string_view key,
                                         std::string_view value, std::string_view file) {
  return WritePrivateProfileStringA(Ansi_Of(section).c_str(), Ansi_Of(key).c_str(),
                                    Ansi_Of(value).c_str(), Ansi_Of(file).c_str());
}

}  // namespace plinvar::win32
