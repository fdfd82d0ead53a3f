// The shimmer done by hand in plain Win32, the yardstick of the saver's frame rate: a topmost
// popup over each monitor (the primary first), each monitor's part of the desktop snapshot in
// a memory DC, one 16 x 16 BitBlt per block with a random displacement onto the window's DC,
// then one PeekMessage pump per frame, and the saver's own amplitude schedule. Places are
// rounded with lrint, the plainest call that takes halves to the even neighbour as the saver
// does.
#pragma once
#include <windows.h>

#include <cmath>
#include <vector>

#include "platform/random.h"
#include "saver/Shimmer.h"

namespace plinvar::win32 {

class Plain_Shimmer {
 public:
  Plain_Shimmer() : random_(GetTickCount()) {
    EnumDisplayMonitors(nullptr, nullptr, Monitor_Found, reinterpret_cast<LPARAM>(&stages_));
    if (stages_.empty())
      stages_.push_back({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
    HDC desktop = GetDC(GetDesktopWindow());
    for (Stage& s : stages_) {
      s.columns = static_cast<int>(std::nearbyint(s.width / 16.0)) + 1;
      s.rows = static_cast<int>(std::nearbyint(s.height / 16.0)) + 1;
      s.snapshot = CreateCompatibleDC(desktop);
      s.bitmap = CreateCompatibleBitmap(desktop, s.width, s.height);
      s.old = SelectObject(s.snapshot, s.bitmap);
      BitBlt(s.snapshot, 0, 0, s.width, s.height, desktop, s.left, s.top, SRCCOPY);
    }
    ReleaseDC(GetDesktopWindow(), desktop);

    WNDCLASSW window_class{};
    window_class.style = CS_OWNDC;
    window_class.lpfnWndProc = Procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"Plain_Shimmer";
    RegisterClassW(&window_class);  // fails harmlessly from the second window of a process on
    for (Stage& s : stages_) {
      s.window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"Plain_Shimmer", L"Plain",
                                 WS_POPUP, s.left, s.top, s.width, s.height, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
      ShowWindow(s.window, SW_SHOWNORMAL);
      UpdateWindow(s.window);
      s.screen = GetDC(s.window);
    }
  }

  ~Plain_Shimmer() {
    for (Stage& s : stages_) {
      ReleaseDC(s.window, s.screen);
      DestroyWindow(s.window);
      SelectObject(s.snapshot, s.old);
      DeleteObject(s.bitmap);
      DeleteDC(s.snapshot);
    }
  }

  Plain_Shimmer(const Plain_Shimmer&) = delete;
  Plain_Shimmer& operator=(const Plain_Shimmer&) = delete;

  // One frame at the present amplitude on every monitor, the pump, and the amplitude's step.
  void Frame() {
    const double low = -wave_.Wave_Amp, span = 2.0 * wave_.Wave_Amp + 1.0;
    for (const Stage& s : stages_) {
      const HDC screen = s.screen, snapshot = s.snapshot;
      for (int c = 0; c < s.columns; ++c)
        for (int r = 0; r < s.rows; ++r) {
          const float dx = static_cast<float>(low + random_.Next() * span);
          const float dy = static_cast<float>(low + random_.Next() * span);
          BitBlt(screen, static_cast<int>(std::lrint(c * 16 + static_cast<double>(dx))),
                 static_cast<int>(std::lrint(r * 16 + static_cast<double>(dy))), 16, 16, snapshot,
                 c * 16, r * 16, SRCCOPY);
        }
    }
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Wave_Step(wave_);
  }

 private:
  struct Stage {
    int left = 0, top = 0, width = 0, height = 0, columns = 0, rows = 0;
    HDC snapshot = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    HWND window = nullptr;
    HDC screen = nullptr;
  };

  // The primary goes first, the others after it in the system's order.
  static BOOL CALLBACK Monitor_Found(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info)) return TRUE;
    auto& stages = *reinterpret_cast<std::vector<Stage>*>(list);
    const RECT& r = info.rcMonitor;
    const Stage stage{r.left, r.top, r.right - r.left, r.bottom - r.top};
    if (info.dwFlags & MONITORINFOF_PRIMARY)
      stages.insert(stages.begin(), stage);
    else
      stages.push_back(stage);
    return TRUE;
  }

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_ERASEBKGND) return 1;
    return DefWindowProcW(window, message, wparam, lparam);
  }

  Single_Generator random_;
  Wave_State wave_;
  std::vector<Stage> stages_;
};

}  // namespace plinvar::win32
