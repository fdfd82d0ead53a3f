// The one UTF-8 / UTF-16 codec of the program. Texts are UTF-8 in the core; the system's wide
// calls take UTF-16, and where the program compares or counts texts it does so in 16-bit code
// units, as the system does.
//
// Malformed input, the same everywhere: a byte that does not begin a well-formed UTF-8 sequence
// stands alone for U+FFFD (one UTF-16 unit), and decoding goes on with the byte after it. Such a
// byte is a continuation byte (80..BF) met where a character should start, C0, C1 or F5..FF, or
// a lead byte whose sequence is cut short by the end of the text or by a byte that cannot
// continue it (an overlong form, a surrogate, a value above U+10FFFF included). So three bytes
// E3 81 41 decode as U+FFFD, U+FFFD, "A". In UTF-16 input an unpaired surrogate stands for
// U+FFFD likewise.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plinvar {

constexpr char32_t Replacement_Character = 0xFFFD;

struct Code_Point {
  char32_t value;     // U+FFFD for a malformed byte
  std::size_t bytes;  // 1 to 4; 1 for a malformed byte
  friend bool operator==(const Code_Point&, const Code_Point&) = default;
};

// The code point that starts at text[at]; `at` is below text.size().
Code_Point Utf8_Next(std::string_view text, std::size_t at);

// True when no byte of the text is malformed.
bool Utf8_Well_Formed(std::string_view text);

// The UTF-16 units a code point takes: two above U+FFFF, one otherwise.
constexpr std::size_t Utf16_Width(char32_t c) { return c > 0xFFFF ? 2 : 1; }

// The UTF-16 units of a text.
std::size_t Utf16_Units(std::string_view text);

// The longest beginning of the text that takes at most `limit` UTF-16 units: a character that
// would not fit whole, a surrogate pair included, is left out with everything after it.
std::string_view Utf16_Cut(std::string_view text, std::size_t limit);

// The text with the full-width forms of ASCII (U+FF01 to U+FF5E, what an input method types in
// full-width mode) and the ideographic space written as the ASCII characters they stand for;
// everything else, malformed bytes included, as it stands.
std::string Width_Folded(std::string_view text);

// Appends the UTF-8 form of a code point; a surrogate or a value above U+10FFFF appends U+FFFD.
void Utf8_Append(std::string& out, char32_t c);

// Negative, zero or positive as a sorts before, with or after b when both are compared unit by
// unit in UTF-16, a text that begins a longer one first.
int Utf16_Compare(std::string_view a, std::string_view b);
inline bool Utf16_Less(std::string_view a, std::string_view b) { return Utf16_Compare(a, b) < 0; }

// UTF-8 bytes sort in code-point order, which is the UTF-16 order except that a character above
// U+FFFF (a surrogate pair, D800..DFFF) comes before U+E000..U+FFFF. The two meet only where
// their lead bytes differ, F0..F4 against EE or EF, so it is enough to give those two lead bytes
// a place above every other byte. The ranks are a one-to-one map of the bytes: two well-formed
// texts compared byte by byte in rank compare as Utf16_Compare compares them.
constexpr unsigned Utf16_Byte_Rank(unsigned char b) {
  return b >= 0xF0 ? b - 2 : b >= 0xEE ? b + 0x10 : b;
}

// UTF-16 text of any 16-bit unit type (char16_t, or wchar_t where it is 16 bits wide).
template <class Unit>
void Utf16_Append(std::basic_string<Unit>& out, char32_t c) {
  static_assert(sizeof(Unit) == 2);
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = Replacement_Character;
  if (c <= 0xFFFF) {
    out.push_back(static_cast<Unit>(c));
  } else {
    out.push_back(static_cast<Unit>(0xD800 + ((c - 0x10000) >> 10)));
    out.push_back(static_cast<Unit>(0xDC00 + ((c - 0x10000) & 0x3FF)));
  }
}

template <class Unit = char16_t>
std::basic_string<Unit> Utf16_Of(std::string_view utf8) {
  std::basic_string<Unit> out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const Code_Point c = Utf8_Next(utf8, i);
    Utf16_Append(out, c.value);
    i += c.bytes;
  }
  return out;
}

// The UTF-8 form of UTF-16 text into `out`, whose room is kept for the next text.
template <class Unit>
void Utf8_Assign(std::string& out, std::basic_string_view<Unit> utf16) {
  static_assert(sizeof(Unit) == 2);
  out.clear();
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char32_t unit = static_cast<std::uint16_t>(utf16[i]);
    if (unit < 0x80) {
      out.push_back(static_cast<char>(unit));
      continue;
    }
    char32_t c = unit;
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size()) {
      const char32_t low = static_cast<std::uint16_t>(utf16[i + 1]);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        c = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    Utf8_Append(out, c);  // an unpaired surrogate becomes U+FFFD there
  }
}

template <class Unit>
std::string Utf8_Of(std::basic_string_view<Unit> utf16) {
  std::string out;
  Utf8_Assign(out, utf16);
  return out;
}
inline std::string Utf8_Of(std::u16string_view utf16) { return Utf8_Of<char16_t>(utf16); }

}  // namespace plinvar
