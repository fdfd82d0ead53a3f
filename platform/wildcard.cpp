// Folding and wildcard matching of names, as the platform's file listing does them.
#include "platform/wildcard.h"

#include "base/Text.h"

namespace plinvar {
namespace {

// The platform compares names through its upper-case table. These are the ranges where a
// letter and its capital map one to one; every other character is its own capital. The dotless
// i and the final sigma stay themselves, as the system's file name matching leaves them.
char32_t Upper_Of(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  if (c == 0xFF) return 0x178;
  if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) {
    return c & ~char32_t{1};
  }
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c : c - 1;
  if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) return c - 32;
  if (c == 0x3AC) return 0x386;
  if (c >= 0x3AD && c <= 0x3AF) return c - 37;
  if (c == 0x3CC) return 0x38C;
  if (c == 0x3CD || c == 0x3CE) return c - 63;
  if (c >= 0x430 && c <= 0x44F) return c - 32;
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  if (c >= 0xFF41 && c <= 0xFF5A) return c - 32;
  return c;
}

// Characters of a folded text, so that "?" takes a whole character.
std::size_t Char_Length(std::string_view text, std::size_t i) { return Utf8_Next(text, i).bytes; }

}  // namespace

void Fold_Into(std::string& out, std::string_view text) {
  out.clear();
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      out += static_cast<char>(b >= 'a' && b <= 'z' ? b - 32 : b);
      ++i;
      continue;
    }
    const Code_Point c = Utf8_Next(text, i);
    Utf8_Append(out, Upper_Of(c.value));
    i += c.bytes;
  }
}

std::string Folded(std::string_view text) {
  std::string out;
  Fold_Into(out, text);
  return out;
}

// Greedy matching with one remembered star, character by character on folded texts.
bool Folded_Match(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, s = 0, star = std::string_view::npos, mark = 0;
  while (s < name.size()) {
    const std::size_t here = Char_Length(name, s);
    if (p < pattern.size() && pattern[p] == '?') {
      ++p;
      s += here;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = s;
    } else if (p < pattern.size() && pattern.compare(p, here, name.substr(s, here)) == 0) {
      p += here;
      s += here;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      mark += Char_Length(name, mark);
      s = mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace plinvar
