#include "base/Numeric.h"

#include <cstdlib>
#include <string>

namespace plinvar {

std::optional<double> Number_Parse(std::string_view text) {
  std::size_t i = 0, n = text.size();
  auto blank = [&](std::size_t k) { return k < n && (text[k] == ' ' || text[k] == '\t'); };
  auto digit = [&](std::size_t k) { return k < n && text[k] >= '0' && text[k] <= '9'; };
  while (blank(i)) ++i;
  const std::size_t start = i;
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (digit(i)) ++i, ++digits;
  if (i < n && text[i] == '.') {
    ++i;
    while (digit(i)) ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t k = i + 1;
    if (k < n && (text[k] == '+' || text[k] == '-')) ++k;
    if (!digit(k)) return std::nullopt;
    while (digit(k)) ++k;
    i = k;
  }
  const std::size_t end = i;
  while (blank(i)) ++i;
  if (i != n) return std::nullopt;
  // strtod follows the C locale here: the program never changes it.
  const std::string number(text.substr(start, end - start));
  const double value = std::strtod(number.c_str(), nullptr);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace plinvar
