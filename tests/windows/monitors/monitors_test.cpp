// The real Plinvar.scr /s on two monitors under Wine, as scripts/wine-monitors.sh lays them out
// (PLINVAR_LAYOUT: "side", the other monitor right of the primary, or "right", the primary right
// of it): the win32 backend's monitors, a shimmer on each monitor from its own part of the
// desktop, a click on either monitor that ends it, and a portrait picture fitted to each
// monitor's own height. Everything is seen from this process, in captures of each monitor's
// area.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/Win32_Toolkit.h"
#include "platform/win32/text.h"
#include "support/file_bytes.h"
#include "support/picture_files.h"
#include "support/saver_process.h"
#include "support/screen_pattern.h"
#include "support/temp_folder.h"
#include "support/wait.h"
#include "tests/shared/settings_cases.h"

namespace plinvar::testing {
namespace {

struct Layout {
  RECT primary, other, virtual_screen;
};

// The layout the script made, in Windows' screen coordinates.
Layout Expected_Layout() {
  const char* name = std::getenv("PLINVAR_LAYOUT");
  const std::string layout = name ? name : "";
  if (layout == "right") return {{0, 0, 1024, 768}, {-800, 0, 0, 600}, {-800, 0, 1024, 768}};
  EXPECT_EQ(layout, "side") << "run by scripts/wine-monitors.sh";
  return {{0, 0, 1024, 768}, {1024, 0, 1824, 600}, {0, 0, 1824, 768}};
}

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class Monitors_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    End_Leftover_Savers();
    ASSERT_EQ(GetSystemMetrics(SM_CMONITORS), 2) << "Wine does not see the two monitors";
    // The script's work area is smaller than each monitor, so that a window on the work area
    // would not be one on the monitor.
    for (const RECT& monitor : {layout.primary, layout.other}) {
      MONITORINFO info{};
      info.cbSize = sizeof info;
      ASSERT_TRUE(GetMonitorInfoW(MonitorFromRect(&monitor, MONITOR_DEFAULTTONULL), &info));
      ASSERT_TRUE(Same(info.rcMonitor, monitor));
      ASSERT_FALSE(Same(info.rcWork, monitor)) << "the work area is the whole monitor";
    }
  }
  void TearDown() override { End_Leftover_Savers(); }
  const Layout layout = Expected_Layout();
};

// The saver's visible windows, once there is one over each monitor.
std::vector<HWND> Wait_Windows(const Saver_Process& saver, std::size_t count) {
  const DWORD start = GetTickCount();
  while (saver.Alive() && GetTickCount() - start < Wait_Ms) {
    std::vector<HWND> shown;
    for (HWND w : Windows_Of(saver.Id(), L"Plinvar"))
      if (IsWindowVisible(w)) shown.push_back(w);
    if (shown.size() >= count) return shown;
    Pump_For(20);
  }
  return {};
}

TEST_F(Monitors_Test, The_Backend_Reports_Both_Monitors_And_The_Virtual_Screen) {
  win32::Win32_Toolkit toolkit;
  const Screen_Layout found = toolkit.Monitors();
  const Rect v = found.virtual_screen;
  EXPECT_TRUE(Same({v.left, v.top, v.right, v.bottom}, layout.virtual_screen));
  ASSERT_EQ(found.monitors.size(), 2u);
  int primaries = 0;
  for (const Monitor& m : found.monitors) {
    const RECT area{m.area.left, m.area.top, m.area.right, m.area.bottom};
    EXPECT_TRUE(Same(area, m.primary ? layout.primary : layout.other)) << m.area.left;
    primaries += m.primary;
  }
  EXPECT_EQ(primaries, 1);
}

// Over a desktop whose every pixel names its place, each monitor shows pixels of its own part
// of the desktop, moved by no more than a block's displacement, and they move.
TEST_F(Monitors_Test, The_Desktop_Shimmers_On_Both_Monitors) {
  const Pattern_Window pattern(layout.virtual_screen);
  const POINT origin{layout.virtual_screen.left, layout.virtual_screen.top};
  // The pattern painted on both monitors before the saver takes its snapshot.
  ASSERT_TRUE(Wait_Until([&] {
    return Survey(Capture_Area(layout.primary), origin).foreign == 0 &&
           Survey(Capture_Area(layout.other), origin).foreign == 0;
  })) << "the pattern is not on the screen";
  Saver_Process saver(L"/s");
  ASSERT_TRUE(saver.Started());
  const auto windows = Wait_Windows(saver, 2);
  ASSERT_EQ(windows.size(), 2u);
  // One topmost window over each monitor.
  int over_primary = 0, over_other = 0;
  for (HWND w : windows) {
    RECT place;
    GetWindowRect(w, &place);
    over_primary += Same(place, layout.primary);
    over_other += Same(place, layout.other);
  }
  EXPECT_EQ(over_primary, 1);
  EXPECT_EQ(over_other, 1);

  for (const RECT& monitor : {layout.primary, layout.other}) {
    SCOPED_TRACE(monitor.left);
    bool shimmered = false;
    std::vector<std::uint32_t> first;
    bool changed = false;
    const DWORD start = GetTickCount();
    while (!(shimmered && changed) && GetTickCount() - start < Wait_Ms && saver.Alive()) {
      const Screen_Capture capture = Capture_Area(monitor);
      const Displacement_Survey survey = Survey(capture, origin);
      // Until the window has painted its picture for the first time it may show its black.
      if (first.empty() && survey.foreign) {
        Pump_For(20);
        continue;
      }
      // A foreign pixel would be the saver's black, or a part of the desktop not its own.
      ASSERT_EQ(survey.foreign, 0);
      ASSERT_GE(survey.min_dx, -7);
      ASSERT_LE(survey.max_dx, 8);
      ASSERT_GE(survey.min_dy, -7);
      ASSERT_LE(survey.max_dy, 8);
      shimmered = shimmered || survey.largest >= 2;
      if (first.empty())
        first = capture.pixels;
      else
        changed = changed || capture.pixels != first;
      Pump_For(100);
    }
    EXPECT_TRUE(shimmered) << "no block moved by more than a pixel";
    EXPECT_TRUE(changed) << "the monitor stood still";
  }
  EXPECT_TRUE(saver.Alive());
}

void Click() {
  INPUT input[2]{};
  input[0].type = input[1].type = INPUT_MOUSE;
  input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, input, sizeof(INPUT));
}

TEST_F(Monitors_Test, A_Click_On_Either_Monitor_Ends_The_Saver) {
  for (const RECT& monitor : {layout.other, layout.primary}) {
    SCOPED_TRACE(monitor.left);
    // The pointer rests in the middle of the monitor before the saver starts: no move comes
    // between the saver's windows and the click.
    SetCursorPos((monitor.left + monitor.right) / 2, (monitor.top + monitor.bottom) / 2);
    Saver_Process saver(L"/s");
    ASSERT_TRUE(saver.Started());
    ASSERT_EQ(Wait_Windows(saver, 2).size(), 2u);
    ASSERT_TRUE(saver.Alive()) << "ended before the click";
    Click();
    EXPECT_EQ(saver.Wait_Exit(Wait_Ms), std::optional<DWORD>(0));
  }
}

// A copy of the module in a folder of its own, whose settings show the folder's pictures fitted
// to the screen, without music.
struct Program_Folder : Temp_Folder {
  explicit Program_Folder(const std::string& pictures) : Temp_Folder(L"plinvar_monitors") {
    EXPECT_TRUE(CopyFileW(Module_Path().c_str(), module.c_str(), FALSE));
    using namespace settings_cases::sjis;
    std::vector<std::string> lines = {Image_On + "=1", Folder + "=" + Ansi_Bytes(pictures),
                                      Order + "=0", Size + "=1", Bgm + "=1"};
    for (int kind = 0; kind < 4; ++kind) lines.push_back(Kind + std::to_string(kind) + "=1");
    EXPECT_TRUE(File_Bytes_Put(path + "\\Plinvar.ini", settings_cases::Ini_Text(lines)));
  }
  const std::wstring module = wide + L"\\Plinvar.scr";
};

constexpr Rgb Green = Rgb_Of(0, 160, 0);

// Where a row (or a column) of the capture shows the picture: its first and last pixel.
struct Span {
  int first = -1, last = -1;
};
Span Green_Span(const Screen_Capture& capture, bool row, int at) {
  Span span;
  const int length = row ? capture.width : capture.height;
  for (int i = 0; i < length; ++i) {
    const std::uint32_t pixel = row ? capture.At(i, at) : capture.At(at, i);
    // The capture is 0x00RRGGBB, the colour 0x00BBGGRR: green alone reads the same.
    if (!Near(static_cast<Rgb>(pixel), Green, 24)) continue;
    if (span.first < 0) span.first = i;
    span.last = i;
  }
  return span;
}

TEST_F(Monitors_Test, A_Portrait_Picture_Is_Fitted_To_Each_Monitor_s_Own_Height) {
  const Temp_Folder folder(L"plinvar_monitor_pictures");
  ASSERT_TRUE(
      File_Bytes_Put(folder.path + "\\portrait.bmp", Bmp_Bytes(300, 400, Solid_Paint(Green))));
  Program_Folder program(folder.path);
  Saver_Process saver(L"/s", program.module);
  ASSERT_TRUE(saver.Started());
  ASSERT_EQ(Wait_Windows(saver, 2).size(), 2u);
  for (const RECT& monitor : {layout.primary, layout.other}) {
    SCOPED_TRACE(monitor.left);
    const int width = monitor.right - monitor.left, height = monitor.bottom - monitor.top;
    // Fitted by its orientation to the monitor's height: 300 x 400 becomes (300 x height / 400)
    // x height, centred; its border takes 2 pixels a side and the shimmer moves the blocks at
    // its edges by up to 8.
    const int shown = 300 * height / 400;
    Span across, down;
    const DWORD start = GetTickCount();
    auto placed = [&] {
      return std::abs(across.first - (width - shown) / 2 - 2) <= 8 &&
             std::abs(across.last - ((width + shown) / 2 - 3)) <= 8 && down.first >= 0 &&
             down.first <= 10 && down.last >= height - 11;
    };
    while (GetTickCount() - start < Wait_Ms && saver.Alive()) {
      const Screen_Capture capture = Capture_Area(monitor);
      across = Green_Span(capture, true, height / 2);
      down = Green_Span(capture, false, width / 2);
      if (placed()) break;
      Pump_For(100);
    }
    EXPECT_TRUE(placed()) << "across " << across.first << ".." << across.last << ", down "
                          << down.first << ".." << down.last << ", expected " << shown
                          << " wide centred on " << width;
  }
  EXPECT_TRUE(saver.Alive());
}

}  // namespace
}  // namespace plinvar::testing
