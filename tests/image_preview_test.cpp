// The preview's box size and size text for pictures of every shape.
#include "dialog/Image_Preview.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/Numeric.h"

namespace plinvar {
namespace {

TEST(Preview_Fit, The_Longer_Side_Becomes_100_And_The_Other_Follows) {
  struct Case {
    float width, height;
    float box_width, box_height;
    std::int32_t copy_width, copy_height;  // as the scaled copy takes them: nearest, halves even
  };
  // The checks compare floats exactly, so an expected side without an exact float value goes
  // through Single. For 300 x 200 the short side is 200 * 100 / 300 = 66.67, which the copy takes
  // as 67. At 1 x 1000 the box keeps a width of 0.1, while the copy's width rounds down to 0.
  const std::vector<Case> cases = {
      {640, 480, 100, 75, 100, 75},
      {480, 640, 75, 100, 75, 100},
      {300, 300, 100, 100, 100, 100},
      {50, 40, 100, 80, 100, 80},  // enlarged
      {300, 200, 100, Single(200.0 * 100 / 300), 100, 67},
      {200, 125, 100, 62.5f, 100, 62},  // a half goes to the even neighbour
      {200, 135, 100, 67.5f, 100, 68},
      {125, 200, 62.5f, 100, 62, 100},
      {29, 25, 100, Single(25.0 * 100 / 29), 100, 86},  // the empty grey box before any picture
      {1, 1000, 0.1f, 100, 0, 100},
  };
  for (const auto& c : cases) {
    const Preview_Size box = Preview_Fit(c.width, c.height);
    EXPECT_EQ(box.width, c.box_width) << c.width << " x " << c.height;
    EXPECT_EQ(box.height, c.box_height) << c.width << " x " << c.height;
    // Rounding halves upward would fail here: 62.5 must give 62, although 67.5 gives 68.
    EXPECT_EQ(Int32_Nearest(box.width), c.copy_width) << c.width << " x " << c.height;
    EXPECT_EQ(Int32_Nearest(box.height), c.copy_height) << c.width << " x " << c.height;
  }
}

TEST(Preview_Fit, A_Size_Of_Nothing_Fits_A_Box_Of_Nothing) {
  // One zero side is enough to empty both. Scaling the longer side of 0 x 10 as usual would leave
  // a box of 0 x 100.
  for (const auto& [w, h] : {std::pair{0.0f, 0.0f}, {0.0f, 10.0f}, {10.0f, 0.0f}}) {
    const Preview_Size box = Preview_Fit(w, h);
    EXPECT_EQ(box.width, 0) << w << " x " << h;
    EXPECT_EQ(box.height, 0) << w << " x " << h;
  }
}

TEST(Preview_Size_Text, Writes_Both_Numbers_In_Their_Shortest_Form) {
  // A million must come out in plain digits, not as 1e+06, and whole numbers carry no decimal
  // point. The colon expected here is the full-width character with a space on both sides.
  const std::vector<std::tuple<float, float, std::string>> cases = {
      {640, 480, "Size ： 640 * 480"},
      {29, 25, "Size ： 29 * 25"},
      {1000000, 3, "Size ： 1000000 * 3"},
      {66.5f, 0.25f, "Size ： 66.5 * 0.25"},
  };
  for (const auto& [w, h, text] : cases) EXPECT_EQ(Preview_Size_Text(Japanese_Texts, w, h), text);
  EXPECT_EQ(Preview_Size_Text(English_Texts, 640, 480), "Size: 640 x 480");
}

}  // namespace
}  // namespace plinvar
