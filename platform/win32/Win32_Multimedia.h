// The multimedia group on winmm: MCI command strings, ASCII at the call, and the texts of their
// error codes, UTF-16 at the call; UTF-8 on this side.
#pragma once
#include "platform/multimedia.h"

namespace plinvar::win32 {

class Win32_Multimedia final : public Multimedia {
 public:
  Mci_Reply Mci_Send_String(std::string_view command, int return_size) override;
  bool Mci_Get_Error_String(std::int32_t code, std::string& text, int buffer_size) override;
};

}  // namespace plinvar::win32
