// The multimedia group on winmm. Placeholder until the CD player needs it: every command is
// refused as with no CD audio device.
#pragma once
#include "platform/multimedia.h"

namespace plinvar::win32 {

class Win32_Multimedia final : public Multimedia {
 public:
  Mci_Reply Mci_Send_String(std::string_view, int) override { return {275, {}}; }
  bool Mci_Get_Error_String(std::int32_t, std::string& text, int) override {
    text.clear();
    return false;
  }
};

}  // namespace plinvar::win32
