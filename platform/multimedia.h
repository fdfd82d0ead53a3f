// MCI command strings to the multimedia devices and the texts of their error codes. The CD
// player is the only user; texts are UTF-8 here and the backends convert at their edge.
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
  // mciSendString with no callback window. A return size of 0 passes no reply buffer.
  virtual Mci_Reply Mci_Send_String(std::string_view command, int return_size) = 0;
  // mciGetErrorString: the description of a code, or nothing when the code is unknown.
  virtual bool Mci_Get_Error_String(std::int32_t code, std::string& text, int buffer_size) = 0;
};

}  // namespace plinvar
