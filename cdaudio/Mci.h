// The MCI command layer: one command string sent and its outcome given back as a code and a
// text (the device's reply or a description of the failure). It never shows or raises anything.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "module/Plinvar_B.h"
#include "platform/multimedia.h"

namespace plinvar {

class Mci {
 public:
  Mci(Plinvar_B& module, Multimedia& multimedia) : module_(module), multimedia_(multimedia) {}

  // Sends the command; `text` gets the reply, or the failure's description. Returns the code:
  // 0 on success, the MCI error code, or -1 for an empty command, which is not sent.
  std::int32_t Mci_Send(std::string_view command, std::string& text);
  // The reply, or "Error:" and the decimal code when the command failed.
  std::string Mci_Status(std::string_view command);
  // "play <device>", with " from <from>" and " to <to>" when they are not empty.
  std::int32_t Mci_Play(std::string_view device, std::string_view from, std::string_view to);

  // The text of the last Mci_Status or Mci_Play.
  std::string Mci_Text;

 private:
  Plinvar_B& module_;
  Multimedia& multimedia_;
};

}  // namespace plinvar
