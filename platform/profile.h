// The private-profile (ini) calls. Texts are UTF-8 here and reach the system whole, in UTF-16.
// A file stays in the system's ANSI code page while every text written to it converts to that
// code page exactly, so a file of today keeps its bytes; a text that would lose a character
// there (a best fit or the default character) puts the file in the profile calls' own Unicode
// form, UTF-16LE after a byte-order mark, which it then keeps.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plinvar {

// The two forms of an ini file the profile calls read and write; a missing file is written in
// the ANSI form when its texts allow.
enum class Profile_Form { Ansi, Unicode };

class Profile {
 public:
  virtual ~Profile() = default;
  // The value of the key with the blanks around it removed, or the default when the file, the
  // section or the key is missing; cut as Profile_Value_Cut says.
  virtual std::string Get_String(std::string_view section, std::string_view key,
                                 std::string_view default_text, int buffer_size,
                                 std::string_view file) = 0;
  // Creates the file, section and key as needed and replaces an existing value in place. An
  // ANSI file that cannot hold one of the texts is first rewritten whole in the Unicode form.
  // Nonzero on success, 0 on failure.
  virtual std::int32_t Write_String(std::string_view section, std::string_view key,
                                    std::string_view value, std::string_view file) = 0;
};

// The bytes a character (one code point, in UTF-16) takes in the ANSI code page.
using Ansi_Width = std::size_t (*)(std::u16string_view character);

// What a read gives of the text the wide-character call copied into a buffer of `buffer_size`
// units: from an ANSI file (or none) at most buffer_size - 1 bytes in the ANSI code page, as the
// ANSI call always gave; from a Unicode file at most buffer_size - 1 units. Either way a
// character that does not fit whole, a double-byte character or a surrogate pair, is left out.
std::u16string_view Profile_Value_Cut(std::u16string_view copied, int buffer_size,
                                      Profile_Form form, Ansi_Width ansi_width);

}  // namespace plinvar
