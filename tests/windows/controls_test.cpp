// The shared edge and sort tables on the win32 backend: DrawEdge into a picture box's kept
// bitmap, read back with GetPixel, and a real sorted LISTBOX.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/win32/Win32_Platform.h"
#include "shared/controls_cases.h"

namespace plinvar::test {
namespace {

struct Win32_Controls {
  win32::Win32_Platform real;
  Controls_World world{
      real.toolkit, real.graphics,
      [](Dc dc, int x, int y) {
        return static_cast<Rgb>(GetPixel(reinterpret_cast<HDC>(dc.value), x, y) & 0x00FFFFFF);
      },
      [](int index) { return static_cast<Rgb>(GetSysColor(index)); }};
};

class Win32_Edge_Cases : public ::testing::TestWithParam<Edge_Case> {};
TEST_P(Win32_Edge_Cases, Draws_As_The_Platform) {
  Win32_Controls win32;
  Edge_Case_Run(GetParam(), win32.world);
}
INSTANTIATE_TEST_SUITE_P(Shared, Win32_Edge_Cases, ::testing::ValuesIn(Edge_Cases()),
                         [](const auto& info) { return info.param.name; });

class Win32_Sort_Cases : public ::testing::TestWithParam<Sort_Case> {};
TEST_P(Win32_Sort_Cases, Sorts_As_The_Platform) {
  Win32_Controls win32;
  Sort_Case_Run(GetParam(), win32.world);
}
INSTANTIATE_TEST_SUITE_P(Shared, Win32_Sort_Cases, ::testing::ValuesIn(Sort_Cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace plinvar::test
