// The shared toolkit and graphics table on the win32 backend, in the test's own process: real
// windows and device contexts, pixels read back with GetPixel, input injected with SendInput so
// that the system routes it as it routes a user's, and the real clock for the timers.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/win32/Win32_Platform.h"
#include "support/wait.h"
#include "tests/shared/toolkit_cases.h"

namespace plinvar::test {
namespace {

using toolkit_cases::Toolkit_Case;

class Win32_Driver final : public toolkit_cases::Toolkit_Driver {
 public:
  Toolkit& toolkit() override { return platform_.toolkit; }
  Graphics& graphics() override { return platform_.graphics; }
  void Sleep(int ms) override { ::Sleep(static_cast<DWORD>(ms)); }
  void Pump_For(int ms) override {
    const DWORD start = GetTickCount();
    do {
      platform_.toolkit.Pump();
      ::Sleep(5);
    } while (GetTickCount() - start < static_cast<DWORD>(ms));
  }
  void Click(Form& form, int box, int x, int y) override {
    POINT at{x, y};
    ClientToScreen(Window_Of(form, box), &at);
    Bring_Forward(form);
    SetCursorPos(at.x, at.y);
    INPUT input[2]{};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, input, sizeof(INPUT));
    Serve_Input();
  }
  void Key(Form& form, int box, int key) override {
    Bring_Forward(form);
    SetFocus(Window_Of(form, box));
    INPUT input[2]{};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[1].ki.wVk = static_cast<WORD>(key);
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
    Serve_Input();
  }
  Rgb Shown(Form& form, int box, int x, int y) override {
    const HWND window = Window_Of(form, box);
    const HDC dc = GetDC(window);
    const COLORREF color = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return color;
  }
  Rgb Pixel(Dc dc, int x, int y) override {
    return GetPixel(reinterpret_cast<HDC>(dc.value), x, y);
  }

 private:
  // The form, or its box: a child window whose id is the box's number.
  static HWND Window_Of(Form& form, int box) {
    const HWND window = reinterpret_cast<HWND>(form.Window_Handle());
    return box == Form_Element ? window : GetDlgItem(window, win32::Child_Id(box));
  }
  // The input sent is queued for this thread: it has been served once none is left.
  void Serve_Input() {
    const DWORD start = GetTickCount();
    while (HIWORD(GetQueueStatus(QS_INPUT)) && GetTickCount() - start < testing::Wait_Ms)
      Pump_For(5);
  }
  // Input goes to the foreground window.
  void Bring_Forward(Form& form) {
    const HWND window = reinterpret_cast<HWND>(form.Window_Handle());
    SetForegroundWindow(window);
    const DWORD start = GetTickCount();
    while (GetForegroundWindow() != window && GetTickCount() - start < testing::Wait_Ms)
      Pump_For(20);
  }

  win32::Win32_Platform platform_;
};

class Win32_Toolkit_Cases : public ::testing::TestWithParam<Toolkit_Case> {};

TEST_P(Win32_Toolkit_Cases, Behaves_As_The_Platform) {
  Win32_Driver driver;
  toolkit_cases::Toolkit_Case_Run(GetParam(), driver);
}

INSTANTIATE_TEST_SUITE_P(Shared, Win32_Toolkit_Cases,
                         ::testing::ValuesIn(toolkit_cases::Toolkit_Cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace plinvar::test
