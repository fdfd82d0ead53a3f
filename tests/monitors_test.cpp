// Several monitors: the memory backend's layouts and desktop, and the saver with a stage of its
// own on each monitor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory/Memory_Platform.h"

namespace plinvar {
namespace {

using memory::Dc_Of;
using memory::Memory_Platform;
using memory::Pixel_Buffer;

struct Layout_Case {
  const char* name;
  std::vector<Monitor> monitors;  // in the system's order
  Rect virtual_screen;
};

// Side by side, left of and above the primary, and sizes of every shape.
const Layout_Case Layouts[] = {
    {"one monitor", {{{0, 0, 1024, 768}, true}}, {0, 0, 1024, 768}},
    {"two side by side", {{{0, 0, 1024, 768}, true}, {{1024, 0, 1824, 600}, false}},
     {0, 0, 1824, 768}},
    {"primary right of the other", {{{-800, 0, 0, 600}, false}, {{0, 0, 1024, 768}, true}},
     {-800, 0, 1024, 768}},
    {"one above", {{{0, 0, 1024, 768}, true}, {{112, -600, 912, 0}, false}},
     {0, -600, 1024, 768}},
    {"three of different sizes, one portrait",
     {{{1024, -128, 1792, 896}, false}, {{0, 0, 1024, 768}, true}, {{-1280, 48, 0, 768}, false}},
     {-1280, -128, 1792, 896}},
};

// A colour of its own for every monitor.
Rgb Monitor_Color(std::size_t index) {
  return Rgb_Of(40 + 50 * static_cast<int>(index), 200 - 30 * static_cast<int>(index), 90);
}

TEST(Memory_Monitors, The_Layout_Given_Is_Reported_With_Its_Virtual_Screen_And_Desktop) {
  for (const auto& c : Layouts) {
    SCOPED_TRACE(c.name);
    Memory_Platform world;
    world.toolkit.Set_Monitors(c.monitors);
    const Screen_Layout layout = world.toolkit.Monitors();
    EXPECT_EQ(layout.virtual_screen, c.virtual_screen);
    ASSERT_EQ(layout.monitors.size(), c.monitors.size());
    for (std::size_t i = 0; i < c.monitors.size(); ++i) {
      EXPECT_EQ(layout.monitors[i].area, c.monitors[i].area);
      EXPECT_EQ(layout.monitors[i].primary, c.monitors[i].primary);
    }
    EXPECT_EQ(world.toolkit.Screen_Width(), 1024);
    EXPECT_EQ(world.toolkit.Screen_Height(), 768);
    // Each monitor's part of the desktop, read through the desktop's drawing handle at the
    // monitor's own place in screen coordinates.
    auto& desktop = world.toolkit.desktop;
    ASSERT_EQ(desktop.width, c.virtual_screen.right - c.virtual_screen.left);
    ASSERT_EQ(desktop.height, c.virtual_screen.bottom - c.virtual_screen.top);
    for (std::size_t i = 0; i < c.monitors.size(); ++i) {
      const Rect& a = c.monitors[i].area;
      for (std::int32_t y = a.top; y < a.bottom; ++y)
        for (std::int32_t x = a.left; x < a.right; ++x)
          desktop.Set(x - c.virtual_screen.left, y - c.virtual_screen.top, Monitor_Color(i));
    }
    const Dc screen = world.graphics.Get_Dc(world.graphics.Desktop_Window());
    for (const bool logged : {true, false})
    for (std::size_t i = 0; i < c.monitors.size(); ++i) {
      world.log.on = logged;
      const Rect& a = c.monitors[i].area;
      Pixel_Buffer copy;
      copy.Reset(a.right - a.left, a.bottom - a.top, 0);
      world.graphics.Bit_Blt(Dc_Of(copy), 0, 0, copy.width, copy.height, screen, a.left, a.top);
      EXPECT_EQ(std::count(copy.pixels.begin(), copy.pixels.end(), Monitor_Color(i)),
                static_cast<long>(copy.pixels.size()))
          << "monitor " << i << (logged ? ", logged" : "");
    }
    world.graphics.Release_Dc(world.graphics.Desktop_Window(), screen);
  }
}

}  // namespace
}  // namespace plinvar
