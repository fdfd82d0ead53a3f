// Cases of the dialog's toolkit that both backends must pass, the memory backend natively and
// the win32 one under Wine, so that the fake cannot drift from the real thing: the pixels of a
// 3-D edge, by system colour, and the order a sorted list box keeps its rows in.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/Numeric.h"
#include "platform/Platform.h"

namespace plinvar::test {

// What a backend's world gives the cases.
struct Controls_World {
  Toolkit& toolkit;
  Graphics& graphics;
  std::function<Rgb(Dc, int x, int y)> pixel;  // a pixel of a drawing handle
  std::function<Rgb(int index)> system_color;  // GetSysColor
};

constexpr int Untouched = -1;  // the pixel keeps the box's own colour
constexpr int Shadow = 16, Highlight = 20, Dark = 21, Light = 22;  // COLOR_* indexes

struct Edge_Pixel {
  int x, y, color;  // a system colour index, or Untouched
};

struct Edge_Case {
  std::string name;
  std::int32_t edge, flags;
  int width, height;
  std::vector<Edge_Pixel> pixels;
};
inline void PrintTo(const Edge_Case& c, std::ostream* os) { *os << c.name; }

inline const std::vector<Edge_Case>& Edge_Cases() {
  static const std::vector<Edge_Case> cases = {
      // The right and bottom lines are drawn after the left and top ones and own the corners
      // they share; the inner lines stop short of the outer corners.
      {"Raised_Switch_Box",
       5,
       15,
       13,
       13,
       {{0, 0, Light},
        {6, 0, Light},
        {0, 6, Light},
        {12, 0, Dark},
        {0, 12, Dark},
        {12, 12, Dark},
        {6, 12, Dark},
        {12, 6, Dark},
        {1, 1, Highlight},
        {6, 1, Highlight},
        {1, 6, Highlight},
        {11, 1, Shadow},
        {1, 11, Shadow},
        {11, 11, Shadow},
        {6, 11, Shadow},
        {11, 6, Shadow},
        {2, 2, Untouched},
        {6, 6, Untouched},
        {10, 10, Untouched}}},
      {"Sunken_Switch_Box",
       10,
       15,
       13,
       13,
       {{0, 0, Shadow},
        {6, 0, Shadow},
        {12, 0, Highlight},
        {0, 12, Highlight},
        {12, 12, Highlight},
        {1, 1, Dark},
        {6, 1, Dark},
        {11, 1, Light},
        {1, 11, Light},
        {11, 11, Light},
        {2, 2, Untouched},
        {6, 6, Untouched}}},
      {"Raised_Preview_Box",
       5,
       15,
       100,
       100,
       {{0, 0, Light},
        {99, 0, Dark},
        {0, 99, Dark},
        {99, 99, Dark},
        {1, 1, Highlight},
        {98, 98, Shadow},
        {98, 1, Shadow},
        {50, 50, Untouched}}},
      // Left and top only: the top line runs the whole width, nothing on the right or bottom.
      {"Raised_Left_And_Top",
       5,
       3,
       13,
       13,
       {{0, 0, Light},
        {12, 0, Light},
        {0, 12, Light},
        {1, 1, Highlight},
        {12, 1, Highlight},
        {1, 12, Highlight},
        {12, 12, Untouched},
        {11, 11, Untouched}}},
      // Inner bits alone are drawn on the outer line.
      {"Raised_Inner_Only",
       4,
       15,
       13,
       13,
       {{0, 0, Highlight}, {12, 12, Shadow}, {1, 1, Untouched}, {11, 11, Untouched}}},
  };
  return cases;
}

// A box of the case's size, filled with a colour no edge uses, gets the edge drawn into its
// kept bitmap.
inline void Edge_Case_Run(const Edge_Case& c, Controls_World& world) {
  static const Form_Spec form_spec = {.caption = "Edge test",
                                      .border = Border::None,
                                      .show_in_taskbar = false,
                                      .key_preview = false,
                                      .left = 0,
                                      .top = 0,
                                      .width = 200,
                                      .height = 200};
  constexpr Rgb Marker = Rgb_Of(10, 200, 30);
  Form_Events events;
  std::unique_ptr<Form> form = world.toolkit.Create_Form(form_spec, events);
  Surface& box = form->Add_Picture_Box(
      {"Box", 0, 0, float(c.width), float(c.height), Marker, Border::None, true, false});
  const Rect inside{0, 0, Int32_Nearest(box.Scale_Width()), Int32_Nearest(box.Scale_Height())};
  ASSERT_EQ(inside.right, c.width);
  EXPECT_NE(world.graphics.Draw_Edge(box.Drawing_Handle(), inside, c.edge, c.flags), 0);
  for (const Edge_Pixel& p : c.pixels) {
    const Rgb want = p.color == Untouched ? Marker : world.system_color(p.color);
    EXPECT_EQ(world.pixel(box.Drawing_Handle(), p.x, p.y), want)
        << "pixel " << p.x << ", " << p.y << " should be colour " << p.color;
  }
}

struct Sort_Case {
  std::string name;
  std::vector<std::string> added;   // in the order they are added
  std::vector<std::string> listed;  // in the order the list shows them
};
inline void PrintTo(const Sort_Case& c, std::ostream* os) { *os << c.name; }

inline const std::vector<Sort_Case>& Sort_Cases() {
  static const std::vector<Sort_Case> cases = {
      {"Without_Regard_To_Case",
       {"b.jpg", "A.bmp", "C.gif", "a2.wmf"},
       {"A.bmp", "a2.wmf", "b.jpg", "C.gif"}},
      {"Digits_Before_Letters_Character_By_Character",
       {"photo.gif", "9.jpg", "10.jpg", "Zoo.bmp", "1.bmp"},
       {"1.bmp", "10.jpg", "9.jpg", "photo.gif", "Zoo.bmp"}},
      {"A_Shorter_Name_Comes_First",
       {"abc.jpg", "ab.jpg", "abcd.jpg"},
       {"ab.jpg", "abc.jpg", "abcd.jpg"}},
  };
  return cases;
}

inline void Sort_Case_Run(const Sort_Case& c, Controls_World& world) {
  static const Form_Spec form_spec = {.caption = "List test",
                                      .border = Border::None,
                                      .show_in_taskbar = false,
                                      .key_preview = false,
                                      .left = 0,
                                      .top = 0,
                                      .width = 200,
                                      .height = 200};
  Form_Events events;
  std::unique_ptr<Form> form = world.toolkit.Create_Form(form_spec, events);
  List_Box& list = form->Add_List_Box({.name = "List",
                                       .width = 150,
                                       .height = 150,
                                       .font = {"ＭＳ Ｐゴシック", 9.75f, 128, false},
                                       .sorted = true,
                                       .visible = false});
  for (const auto& row : c.added) list.Add_Item(row);
  std::vector<std::string> listed;
  for (int i = 0; i < list.Count(); ++i) listed.push_back(list.Item(i));
  EXPECT_EQ(listed, c.listed);
  EXPECT_EQ(list.Selected(), -1);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace plinvar::test
