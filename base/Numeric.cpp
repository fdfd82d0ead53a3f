#include "base/Numeric.h"

#include <cstdlib>
#include <string>

namespace plinvar {
namespace {

bool Blank(char c) { return c == ' ' || c == '\t'; }

// The end of the decimal real that starts at `i` (a sign, digits with an optional fraction, an
// optional exponent), or `i` itself when none starts there.
std::size_t Number_End(std::string_view text, std::size_t i) {
  const std::size_t n = text.size(), start = i;
  auto digit = [&](std::size_t k) { return k < n && text[k] >= '0' && text[k] <= '9'; };
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (digit(i)) ++i, ++digits;
  if (i < n && text[i] == '.') {
    ++i;
    while (digit(i)) ++i, ++digits;
  }
  if (digits == 0) return start;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t k = i + 1;
    if (k < n && (text[k] == '+' || text[k] == '-')) ++k;
    if (digit(k)) {
      while (digit(k)) ++k;
      i = k;
    }
  }
  return i;
}

double Number_Value(std::string_view number) {
  // strtod follows the C locale here: the program never changes it.
  return std::strtod(std::string(number).c_str(), nullptr);
}

}  // namespace

std::optional<double> Number_Parse(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && Blank(text[i])) ++i;
  const std::size_t start = i, end = Number_End(text, start);
  if (end == start) return std::nullopt;
  for (i = end; i < text.size(); ++i)
    if (!Blank(text[i])) return std::nullopt;
  const double value = Number_Value(text.substr(start, end - start));
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

double Number_Lead(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && Blank(text[start])) ++start;
  const std::size_t end = Number_End(text, start);
  return end == start ? 0.0 : Number_Value(text.substr(start, end - start));
}

}  // namespace plinvar
