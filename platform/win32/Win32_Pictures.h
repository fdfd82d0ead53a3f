// The picture loader on the system's own. Placeholder until the picture staging needs it: no
// file loads.
#pragma once
#include "platform/pictures.h"

namespace plinvar::win32 {

class Win32_Pictures final : public Pictures {
 public:
  std::unique_ptr<Picture> Load_Picture(std::string_view) override { return nullptr; }
};

}  // namespace plinvar::win32
