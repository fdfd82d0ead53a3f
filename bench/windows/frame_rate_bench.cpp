// Frames per second of the real saver window (its load step and shimmer through the seam on the
// win32 backend) against a plain Win32 loop doing the same work by hand: a topmost popup over
// the screen, the desktop snapshot in a memory DC, one 16 x 16 BitBlt per block with a random
// displacement onto the window's DC, one PeekMessage pump per frame. Goal: the saver runs at
// 0.9 times the plain loop or better.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/win32/Win32_Platform.h"
#include "saver/Plinvar_A.h"
#include "saver/Shimmer.h"
#include "tests/windows/support/pass_through_toolkit.h"

namespace plinvar::win32 {
namespace {

constexpr long Frames_Per_Round = 600;
constexpr int Rounds = 5;
constexpr double Goal = 0.9;

double Seconds_Now() {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// ---- The real saver ----

struct Frames_Done {};

// The real toolkit, with a count of the shimmer's pumps: the clock starts at the first pump
// (the load step is behind it) and the loop is stopped after the last.
class Counting_Toolkit final : public testing::Pass_Through_Toolkit {
 public:
  Counting_Toolkit(Toolkit& real, long frames) : Pass_Through_Toolkit(real), frames_(frames) {}
  void Pump() override {
    real_.Pump();
    if (pumps_ == 0) start_ = Seconds_Now();
    if (++pumps_ > frames_) {
      seconds = Seconds_Now() - start_;
      throw Frames_Done{};
    }
  }
  std::string Command_Line() override { return "/s"; }

  double seconds = 0;

 private:
  long frames_;
  long pumps_ = 0;
  double start_ = 0;
};

double Saver_Frames_Per_Second(Win32_Platform& platform) {
  Counting_Toolkit toolkit(platform.toolkit, Frames_Per_Round);
  Platform seam{toolkit,          platform.graphics,   platform.profile, platform.files,
                platform.random, platform.multimedia, platform.shell,   platform.pictures};
  Plinvar_B module;
  module.Bgm_Mode = 1;  // no CD: the frames alone are measured
  Plinvar_A saver(module, seam, Saver_Launch{U'S', false});
  try {
    saver.Load();
  } catch (const Frames_Done&) {
  }
  return toolkit.seconds > 0 ? Frames_Per_Round / toolkit.seconds : 0;
}

// ---- The plain loop ----

LRESULT CALLBACK Plain_Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_ERASEBKGND) return 1;
  return DefWindowProcW(window, message, wparam, lparam);
}

double Plain_Frames_Per_Second() {
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  HDC desktop = GetDC(GetDesktopWindow());
  HDC snapshot = CreateCompatibleDC(desktop);
  HBITMAP bitmap = CreateCompatibleBitmap(desktop, width, height);
  HGDIOBJ old = SelectObject(snapshot, bitmap);
  BitBlt(snapshot, 0, 0, width, height, desktop, 0, 0, SRCCOPY);
  ReleaseDC(GetDesktopWindow(), desktop);

  WNDCLASSW window_class{};
  window_class.style = CS_OWNDC;
  window_class.lpfnWndProc = Plain_Procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = L"Plain_Shimmer";
  RegisterClassW(&window_class);
  HWND window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"Plain_Shimmer", L"Plain",
                                WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  HDC screen = GetDC(window);

  const int columns = static_cast<int>(std::nearbyint(width / 16.0)) + 1;
  const int rows = static_cast<int>(std::nearbyint(height / 16.0)) + 1;
  Single_Generator random(GetTickCount());
  Wave_State wave;
  double start = 0;
  for (long frame = 0; frame <= Frames_Per_Round; ++frame) {
    const double low = -wave.Wave_Amp, span = 2.0 * wave.Wave_Amp + 1.0;
    for (int c = 0; c < columns; ++c)
      for (int r = 0; r < rows; ++r) {
        const float dx = static_cast<float>(low + random.Next() * span);
        const float dy = static_cast<float>(low + random.Next() * span);
        BitBlt(screen, static_cast<int>(std::nearbyint(c * 16 + static_cast<double>(dx))),
               static_cast<int>(std::nearbyint(r * 16 + static_cast<double>(dy))), 16, 16,
               snapshot, c * 16, r * 16, SRCCOPY);
      }
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (frame == 0) start = Seconds_Now();
    Wave_Step(wave);
  }
  const double seconds = Seconds_Now() - start;

  ReleaseDC(window, screen);
  DestroyWindow(window);
  SelectObject(snapshot, old);
  DeleteObject(bitmap);
  DeleteDC(snapshot);
  return Frames_Per_Round / seconds;
}

int Bench() {
  Win32_Platform platform;
  std::vector<double> plain, saver;
  // Alternating rounds share out whatever else the machine is doing.
  for (int round = 0; round < Rounds; ++round) {
    plain.push_back(Plain_Frames_Per_Second());
    saver.push_back(Saver_Frames_Per_Second(platform));
    std::printf("round %d: plain loop %.1f frames/s, saver %.1f frames/s\n", round + 1,
                plain.back(), saver.back());
  }
  // The best round of each is the one least disturbed by the rest of the machine.
  const double plain_best = *std::max_element(plain.begin(), plain.end());
  const double saver_best = *std::max_element(saver.begin(), saver.end());
  const double ratio = saver_best / plain_best;
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  const int blocks = (static_cast<int>(std::nearbyint(width / 16.0)) + 1) *
                     (static_cast<int>(std::nearbyint(height / 16.0)) + 1);
  std::printf("best of %d rounds of %ld frames (%d x %d screen, %d blocks a frame):\n", Rounds,
              Frames_Per_Round, width, height, blocks);
  std::printf("  plain Win32 loop  %8.1f frames/s\n", plain_best);
  std::printf("  Plinvar saver     %8.1f frames/s\n", saver_best);
  std::printf("  ratio             %8.3f (goal %.2f or more: %s)\n", ratio, Goal,
              ratio >= Goal ? "met" : "missed");
  return 0;
}

}  // namespace
}  // namespace plinvar::win32

int main() { return plinvar::win32::Bench(); }
