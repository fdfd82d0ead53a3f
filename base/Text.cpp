#include "base/Text.h"

#include <algorithm>
#include <cstring>

namespace plinvar {
namespace {

constexpr bool Continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Where the comparison of two texts that first differ at byte `i` may start decoding: a place
// that begins a character in both, with the same bytes before it. A byte that is no continuation
// byte always begins a character, and a character takes at most four bytes.
std::size_t Common_Start(std::string_view a, std::size_t i) {
  for (std::size_t k = i; k > 0 && i - k < 3; --k) {
    if (!Continuation(static_cast<unsigned char>(a[k - 1]))) return k - 1;
  }
  return i;
}

// Code points in the order of their UTF-16 units: above U+FFFF (a lead surrogate first) before
// U+E000..U+FFFF.
constexpr char32_t Utf16_Rank(char32_t c) { return c >= 0xE000 && c <= 0xFFFF ? c + 0x200000 : c; }

}  // namespace

Code_Point Utf8_Next(std::string_view text, std::size_t at) {
  const auto b0 = static_cast<unsigned char>(text[at]);
  if (b0 < 0x80) return {b0, 1};
  constexpr Code_Point malformed = {Replacement_Character, 1};
  std::size_t length;
  char32_t c;
  // The range the second byte must lie in: narrower after E0, ED, F0 and F4, which keeps out
  // overlong forms, surrogates and values above U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    c = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    c = b0 & 0x0F;
    if (b0 == 0xE0) low = 0xA0;
    if (b0 == 0xED) high = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    c = b0 & 0x07;
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;
  } else {
    return malformed;
  }
  if (text.size() - at < length) return malformed;
  for (std::size_t k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(text[at + k]);
    if (k == 1 ? (b < low || b > high) : !Continuation(b)) return malformed;
    c = (c << 6) | (b & 0x3F);
  }
  return {c, length};
}

bool Utf8_Well_Formed(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    // Eight bytes at a time while they are ASCII, the usual case for file names.
    if (i + 8 <= text.size()) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + i, 8);
      if ((word & 0x8080808080808080ull) == 0) {
        i += 8;
        continue;
      }
    }
    const Code_Point c = Utf8_Next(text, i);
    if (c.value == Replacement_Character && c.bytes == 1) return false;
    i += c.bytes;
  }
  return true;
}

std::size_t Utf16_Units(std::string_view text) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < text.size();) {
    const Code_Point c = Utf8_Next(text, i);
    units += Utf16_Width(c.value);
    i += c.bytes;
  }
  return units;
}

std::string_view Utf16_Cut(std::string_view text, std::size_t limit) {
  std::size_t units = 0, i = 0;
  while (i < text.size()) {
    const Code_Point c = Utf8_Next(text, i);
    if (units + Utf16_Width(c.value) > limit) break;
    units += Utf16_Width(c.value);
    i += c.bytes;
  }
  return text.substr(0, i);
}

void Utf8_Append(std::string& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = Replacement_Character;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string Width_Folded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Code_Point c = Utf8_Next(text, i);
    if (c.value >= 0xFF01 && c.value <= 0xFF5E)
      out += static_cast<char>(c.value - 0xFF01 + 0x21);
    else if (c.value == 0x3000)
      out += ' ';
    else
      out.append(text.substr(i, c.bytes));
    i += c.bytes;
  }
  return out;
}

int Utf16_Compare(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  const std::size_t differ = static_cast<std::size_t>(
      std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(common), b.begin()).first -
      a.begin());
  // Texts alike up to where they part decode alike up to there; the comparison decodes from the
  // start of the character in which they part. Two different byte runs can still decode to the
  // same character (a malformed byte and U+FFFD itself), so it goes on until the characters
  // differ.
  std::size_t i = Common_Start(a, differ), j = i;
  while (i < a.size() && j < b.size()) {
    const Code_Point x = Utf8_Next(a, i), y = Utf8_Next(b, j);
    if (x.value != y.value) return Utf16_Rank(x.value) < Utf16_Rank(y.value) ? -1 : 1;
    i += x.bytes;
    j += y.bytes;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

}  // namespace plinvar
