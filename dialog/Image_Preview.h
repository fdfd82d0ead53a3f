// The preview box's size and size text for a picture: its longer side 100 pixels, the other in
// proportion, and "Size ： W * H" with both numbers in their shortest decimal form.
#pragma once
#include <string>

#include "dialog/Layout.h"

namespace plinvar {

// The preview box's longer side, in pixels.
inline constexpr float Preview_Side = 100;

struct Preview_Size {
  float width = 0, height = 0;
};

// The box for a picture of width x height pixels: a wide picture is 100 wide and proportionally
// less high, any other 100 high and proportionally narrower. A picture smaller than the box is
// enlarged. Computed in double precision, held in single.
Preview_Size Preview_Fit(float width, float height);
// The same into a box whose longer side is `side` pixels (100 scaled to the screen's DPI).
Preview_Size Preview_Fit(float width, float height, float side);

// "Size ： " + width + " * " + height in the Japanese texts, their like in another language; a
// whole number is written without a decimal part.
std::string Preview_Size_Text(const Dialog_Texts& texts, float width, float height);

}  // namespace plinvar
