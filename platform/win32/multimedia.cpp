// MCI on winmm: mciSendStringA without a callback window, and mciGetErrorStringW. Commands and
// replies are ASCII, crossed by a codec of their own; descriptions come back in UTF-16, as the
// system words them in its language, and leave as UTF-8, cut at their NUL.
#include <windows.h>
// After windows.h, whose types it uses.
#include <mmsystem.h>

#include <algorithm>
#include <cstring>

#include "platform/win32/Win32_Multimedia.h"
#include "platform/win32/text.h"

namespace plinvar::win32 {
namespace {

// A command string is made of the device's ASCII words (its type, verbs, numbers) and its reply
// is a number or a mode word, so both cross as bytes, one a character: the return size the
// command layer gives keeps its meaning in bytes, and no code page of the system can change a
// command. A character outside ASCII belongs to no command; it goes as "?", never as a
// look-alike that the device might take for a word.
std::string Ascii_Of(std::string_view utf8) {
  std::string ascii;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      ascii += static_cast<char>(b);
      ++i;
    } else {
      ascii += '?';
      ++i;
      while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) ++i;
    }
  }
  return ascii;
}

// The reply before its NUL; a byte outside ASCII, which no device answers, is U+FFFD.
std::string Utf8_Of_Reply(const std::string& buffer) {
  std::string text;
  for (const char c : std::string_view(buffer.data(), strnlen(buffer.data(), buffer.size())))
    text += static_cast<unsigned char>(c) < 0x80 ? std::string(1, c) : "\xEF\xBF\xBD";
  return text;
}

}  // namespace

Mci_Reply Win32_Multimedia::Mci_Send_String(std::string_view command, int return_size) {
  const std::string ascii = Ascii_Of(command);
  const UINT size = static_cast<UINT>(std::max(return_size, 0));
  std::string buffer(size, '\0');
  const MCIERROR code =
      mciSendStringA(ascii.c_str(), size ? buffer.data() : nullptr, size, nullptr);
  return {static_cast<std::int32_t>(code), Utf8_Of_Reply(buffer)};
}

bool Win32_Multimedia::Mci_Get_Error_String(std::int32_t code, std::string& text, int buffer_size) {
  std::wstring buffer(static_cast<std::size_t>(std::max(buffer_size, 1)), L'\0');
  const BOOL found = mciGetErrorStringW(static_cast<MCIERROR>(code), buffer.data(),
                                        static_cast<UINT>(std::max(buffer_size, 0)));
  text = found ? Utf8_Of(std::wstring_view(buffer.c_str())) : std::string();
  return found != FALSE;
}

}  // namespace plinvar::win32
