// The preview's arithmetic, apart from the window so that every size can be checked alone.
#include "dialog/Image_Preview.h"

#include <charconv>
#include <string>

#include "base/Numeric.h"
#include "platform/pictures.h"

namespace plinvar {
namespace {

// The shortest decimal text that reads back as the same single-precision value, never in
// exponent form, so a whole number has no decimal part at all.
std::string Number_Text(float value) {
  char text[64];
  const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  return std::string(text, written.ptr);
}

}  // namespace

Preview_Size Preview_Fit(float width, float height) {
  return Preview_Fit(width, height, Preview_Side);
}

Preview_Size Preview_Fit(float width, float height, float side) {
  // No picture of no pixels is ever loaded; a box of nothing is what such a size would fit.
  if (!(width > 0 && height > 0)) return {};
  const Fitted_Size box = Picture_Fit(width, height, side, side);
  return {Single(box.width), Single(box.height)};
}

std::string Preview_Size_Text(const Dialog_Texts& texts, float width, float height) {
  return std::string(texts.size_word) + Number_Text(width) + std::string(texts.size_between) +
         Number_Text(height);
}

}  // namespace plinvar
