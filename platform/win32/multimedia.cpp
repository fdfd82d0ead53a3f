// MCI on winmm: mciSendStringA without a callback window, and mciGetErrorStringA. Commands go
// out in the ANSI code page; replies and descriptions come back as UTF-8, cut at their NUL.
#include <windows.h>
// After windows.h, whose types it uses.
#include <mmsystem.h>

#include <algorithm>
#include <cstring>

#include "platform/win32/Win32_Multimedia.h"
#include "platform/win32/text.h"

namespace plinvar::win32 {
namespace {

// The text before the first NUL of a buffer the call filled.
std::string Utf8_Of_Buffer(const std::string& buffer) {
  return Utf8_Of_Ansi(std::string_view(buffer.data(), strnlen(buffer.data(), buffer.size())));
}

}  // namespace

Mci_Reply Win32_Multimedia::Mci_Send_String(std::string_view command, int return_size) {
  const std::string ansi = Ansi_Of(command);
  const UINT size = static_cast<UINT>(std::max(return_size, 0));
  std::string buffer(size, '\0');
  const MCIERROR code = mciSendStringA(ansi.c_str(), size ? buffer.data() : nullptr, size, nullptr);
  return {static_cast<std::int32_t>(code), Utf8_Of_Buffer(buffer)};
}

bool Win32_Multimedia::Mci_Get_Error_String(std::int32_t code, std::string& text, int buffer_size) {
  std::string buffer(static_cast<std::size_t>(std::max(buffer_size, 1)), '\0');
  const BOOL found = mciGetErrorStringA(static_cast<MCIERROR>(code), buffer.data(),
                                        static_cast<UINT>(std::max(buffer_size, 0)));
  text = found ? Utf8_Of_Buffer(buffer) : std::string();
  return found != FALSE;
}

}  // namespace plinvar::win32
