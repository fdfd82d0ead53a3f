// The memory backend's multimedia group. Placeholder until the CD device is simulated: every
// command is refused as a machine with no CD audio device refuses it.
#pragma once
#include "platform/memory/Call_Log.h"
#include "platform/multimedia.h"

namespace plinvar::memory {

class Memory_Multimedia final : public Multimedia {
 public:
  explicit Memory_Multimedia(Call_Log& log) : log_(log) {}
  Mci_Reply Mci_Send_String(std::string_view command, int return_size) override {
    log_.Add("mciSendString", {}, {double(return_size)}, std::string(command));
    return {275, {}};  // MCIERR_CANNOT_LOAD_DRIVER
  }
  bool Mci_Get_Error_String(std::int32_t, std::string& text, int) override {
    text.clear();
    return false;
  }

 private:
  Call_Log& log_;
};

}  // namespace plinvar::memory
