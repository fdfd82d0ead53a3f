// The shimmer done by hand in plain Win32, the yardstick of the saver's frame rate: a topmost
// popup over the screen, the desktop snapshot in a memory DC, one 16 x 16 BitBlt per block with
// a random displacement onto the window's DC, one PeekMessage pump per frame, and the saver's
// own amplitude schedule. Places are rounded with lrint, the plainest call that takes halves to
// the even neighbour as the saver does.
#pragma once
#include <windows.h>

#include <cmath>

#include "platform/random.h"
#include "saver/Shimmer.h"

namespace plinvar::win32 {

class Plain_Shimmer {
 public:
  Plain_Shimmer()
      : width_(GetSystemMetrics(SM_CXSCREEN)),
        height_(GetSystemMetrics(SM_CYSCREEN)),
        columns_(static_cast<int>(std::nearbyint(width_ / 16.0)) + 1),
        rows_(static_cast<int>(std::nearbyint(height_ / 16.0)) + 1),
        random_(GetTickCount()) {
    HDC desktop = GetDC(GetDesktopWindow());
    snapshot_ = CreateCompatibleDC(desktop);
    bitmap_ = CreateCompatibleBitmap(desktop, width_, height_);
    old_ = SelectObject(snapshot_, bitmap_);
    BitBlt(snapshot_, 0, 0, width_, height_, desktop, 0, 0, SRCCOPY);
    ReleaseDC(GetDesktopWindow(), desktop);

    WNDCLASSW window_class{};
    window_class.style = CS_OWNDC;
    window_class.lpfnWndProc = Procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"Plain_Shimmer";
    RegisterClassW(&window_class);  // fails harmlessly from the second window of a process on
    window_ =
        CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"Plain_Shimmer", L"Plain", WS_POPUP, 0,
                        0, width_, height_, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ShowWindow(window_, SW_SHOWNORMAL);
    UpdateWindow(window_);
    screen_ = GetDC(window_);
  }

  ~Plain_Shimmer() {
    ReleaseDC(window_, screen_);
    DestroyWindow(window_);
    SelectObject(snapshot_, old_);
    DeleteObject(bitmap_);
    DeleteDC(snapshot_);
  }

  Plain_Shimmer(const Plain_Shimmer&) = delete;
  Plain_Shimmer& operator=(const Plain_Shimmer&) = delete;

  // One frame at the present amplitude, the pump, and the amplitude's step.
  void Frame() {
    const double low = -wave_.Wave_Amp, span = 2.0 * wave_.Wave_Amp + 1.0;
    for (int c = 0; c < columns_; ++c)
      for (int r = 0; r < rows_; ++r) {
        const float dx = static_cast<float>(low + random_.Next() * span);
        const float dy = static_cast<float>(low + random_.Next() * span);
        BitBlt(screen_, static_cast<int>(std::lrint(c * 16 + static_cast<double>(dx))),
               static_cast<int>(std::lrint(r * 16 + static_cast<double>(dy))), 16, 16, snapshot_,
               c * 16, r * 16, SRCCOPY);
      }
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Wave_Step(wave_);
  }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_ERASEBKGND) return 1;
    return DefWindowProcW(window, message, wparam, lparam);
  }

  const int width_, height_, columns_, rows_;
  Single_Generator random_;
  Wave_State wave_;
  HDC snapshot_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  HWND window_ = nullptr;
  HDC screen_ = nullptr;
};

}  // namespace plinvar::win32
