// The private-profile calls on Windows: GetPrivateProfileStringW and WritePrivateProfileStringW,
// every text and the file's path handed over in UTF-16, the file's form chosen before a write.
#pragma once
#include "platform/profile.h"

namespace plinvar::win32 {

class Win32_Profile final : public Profile {
 public:
  std::string Get_String(std::string_view section, std::string_view key,
                         std::string_view default_text, int buffer_size,
                         std::string_view file) override;
  std::int32_t Write_String(std::string_view section, std::string_view key,
                            std::string_view value, std::string_view file) override;
};

}  // namespace plinvar::win32
