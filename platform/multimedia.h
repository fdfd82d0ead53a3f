// MCI command strings to the multimedia devices and the texts of their error codes.
// No backend yet: the CD player is the first to need them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace plinvar {

struct Mci_Reply {
  std::int32_t code = 0;  // 0 on success, else an MCI error code
  std::string text;       // the return string, at most return_size - 1 bytes
};

class Multimedia {
 public:
  virtual ~Multimedia() = default;
  // mciSendStringA with no callback window.
  virtual Mci_Reply Mci_Send_String(std::string_view command, int return_size) = 0;
  // mciGetErrorStringA: the description of a code, or nothing when the code is unknown.
  virtual bool Mci_Get_Error_String(std::int32_t code, std::string& text, int buffer_size) = 0;
};

}  // namespace plinvar
