// The cut of a value read from an ini file, one rule for every backend that stands in for the
// system's profile calls.
#include "platform/profile.h"

namespace plinvar {
namespace {

constexpr bool Lead_Surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

std::size_t Units_Of_Character(std::u16string_view text, std::size_t at) {
  return Lead_Surrogate(text[at]) && at + 1 < text.size() && text[at + 1] >= 0xDC00 &&
                 text[at + 1] <= 0xDFFF
             ? 2
             : 1;
}

}  // namespace

std::u16string_view Profile_Value_Cut(std::u16string_view copied, int buffer_size,
                                      Profile_Form form, Ansi_Width ansi_width) {
  if (buffer_size <= 0) return {};
  const auto limit = static_cast<std::size_t>(buffer_size - 1);
  if (form == Profile_Form::Unicode) {
    copied = copied.substr(0, limit);
    // The call copies units: a pair cut in two leaves its lead surrogate last.
    if (copied.size() == limit && !copied.empty() && Lead_Surrogate(copied.back()))
      copied.remove_suffix(1);
    return copied;
  }
  std::size_t at = 0, bytes = 0;
  while (at < copied.size()) {
    const std::size_t units = Units_Of_Character(copied, at);
    const std::size_t width = ansi_width(copied.substr(at, units));
    if (bytes + width > limit) break;
    bytes += width;
    at += units;
  }
  return copied.substr(0, at);
}

}  // namespace plinvar
