// The MCI command layer over the multimedia group of the platform.
#include "cdaudio/Mci.h"

namespace plinvar {
namespace {

// The capacities of the reply and description buffers handed to MCI.
constexpr int Mci_Return_Size = 512;
constexpr int Mci_Error_Size = 256;

constexpr std::string_view No_Command_Text = "コマンド文字列が指定されていません";
constexpr std::string_view No_Description_Text = "Error (文字列が取れません)";
constexpr std::string_view Status_Error_Prefix = "Error:";

}  // namespace

std::int32_t Mci::Mci_Send(std::string_view command, std::string& text) {
  // This return leaves Api_Result as the previous command set it, since nothing reaches the
  // device.
  if (command.empty()) {
    text = No_Command_Text;
    return -1;
  }
  Mci_Reply reply = multimedia_.Mci_Send_String(command, Mci_Return_Size);
  module_.Api_Result = reply.code;
  if (reply.code != 0) {
    std::string description;
    // The lookup's own outcome only picks the text; Api_Result keeps the command's code.
    text = multimedia_.Mci_Get_Error_String(reply.code, description, Mci_Error_Size)
               ? std::move(description)
               : std::string(No_Description_Text);
    return reply.code;
  }
  text = std::move(reply.text);
  return 0;
}

std::string Mci::Mci_Status(std::string_view command) {
  const std::int32_t code = Mci_Send(command, Mci_Text);
  // Repeats what Mci_Send stored, except for an empty command, where this line is what records the
  // -1.
  module_.Api_Result = code;
  // Code 263 gives "Error:263" and an empty command "Error:-1"; the description stays behind in
  // Mci_Text.
  if (code != 0) return std::string(Status_Error_Prefix) + std::to_string(code);
  return Mci_Text;
}

std::int32_t Mci::Mci_Play(std::string_view device, std::string_view from, std::string_view to) {
  std::string command = "play ";
  command += device;
  // Each bound is left out on its own: device "cd", from "3" and an empty `to` give "play cd from
  // 3".
  if (!from.empty()) command.append(" from ").append(from);
  if (!to.empty()) command.append(" to ").append(to);
  return Mci_Send(command, Mci_Text);
}

}  // namespace plinvar
