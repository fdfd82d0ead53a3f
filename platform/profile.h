// The private-profile (ini) calls. Texts are UTF-8 here; a backend stores them in the system's
// ANSI code page, as GetPrivateProfileStringA and WritePrivateProfileStringA do.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace plinvar {

class Profile {
 public:
  virtual ~Profile() = default;
  // The value of the key with the blanks around it removed, or the default when the file, the
  // section or the key is missing; at most buffer_size - 1 bytes in the ANSI code page.
  virtual std::string Get_String(std::string_view section, std::string_view key,
                                 std::string_view default_text, int buffer_size,
                                 std::string_view file) = 0;
  // Creates the file, section and key as needed and replaces an existing value in place.
  // Nonzero on success, 0 on failure.
  virtual std::int32_t Write_String(std::string_view section, std::string_view key,
                                    std::string_view value, std::string_view file) = 0;
};

}  // namespace plinvar
