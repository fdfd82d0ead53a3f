// The fixed single border of a picture box: the classic sunken edge drawn inside the box, in
// two lines each side, the outer first. Every toolkit that draws the frame itself reads it here.
#pragma once
#include <cstdint>

#include "platform/types.h"

namespace plinvar {

constexpr std::int32_t Border_Pixels = 2;
// Shadow and dark shadow along the top and the left, highlight and light along the bottom and
// the right.
constexpr Rgb Sunken_Top_Left[Border_Pixels] = {Rgb_Of(128, 128, 128), Rgb_Of(64, 64, 64)};
constexpr Rgb Sunken_Bottom_Right[Border_Pixels] = {Rgb_Of(255, 255, 255),
                                                    Rgb_Of(212, 208, 200)};

}  // namespace plinvar
