#include "base/Numeric.h"

#include <cstdlib>
#include <string>

namespace plinvar {
namespace {
bool Blank_At(std::string_view text, std::size_t k) {
  return k < text.size() && (text[k] == ' ' || text[k] == '\t');
}
}  // namespace

std::optional<Number_Read> Number_Prefix(std::string_view text) {
  std::size_t i = 0, n = text.size();
  auto digit = [&](std::size_t k) { return k < n && text[k] >= '0' && text[k] <= '9'; };
  while (Blank_At(text, i)) ++i;
  const std::size_t start = i;
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (digit(i)) ++i, ++digits;
  if (i < n && text[i] == '.') {
    ++i;
    while (digit(i)) ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  // An exponent counts only with its digits: "2e" is the number 2 followed by a letter.
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t k = i + 1;
    if (k < n && (text[k] == '+' || text[k] == '-')) ++k;
    if (digit(k)) {
      while (digit(k)) ++k;
      i = k;
    }
  }
  // strtod follows the C locale here: the program never changes it.
  const std::string number(text.substr(start, i - start));
  const double value = std::strtod(number.c_str(), nullptr);
  if (!std::isfinite(value)) return std::nullopt;
  return Number_Read{value, i};
}

std::optional<double> Number_Parse(std::string_view text) {
  const std::optional<Number_Read> read = Number_Prefix(text);
  if (!read) return std::nullopt;
  std::size_t i = read->end;
  while (Blank_At(text, i)) ++i;
  if (i != text.size()) return std::nullopt;
  return read->value;
}

}  // namespace plinvar
