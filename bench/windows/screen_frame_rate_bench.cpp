// The module's frame rate as a user's machine runs it, measured from outside: the real
// `Plinvar.scr /s` in its own process against the plain shimmer (Plain_Shimmer.h) in its own
// process, started as this program with /bare. Neither is asked anything: over a desktop whose
// pixels change by a fixed step per pixel, the distance of the screen's centre from the still
// desktop follows the shimmer's amplitude, and a 64 x 64 capture of the centre every 40 ms times
// the amplitude's ebbs. Two ebbs are 1,400 frames apart. Rounds alternate which of the two runs
// first, so that whatever else the machine does falls on both. Goal: the median of the rounds'
// ratios (module / plain) is 0.95 or more.
// On several monitors both programs cover every one of them over a desktop that spans them all,
// and the capture stays at the primary's centre: the one amplitude ebbs on every monitor at once.
// scripts/bench.sh runs it on one monitor and on two (1024 x 768 and 800 x 600).
// PLINVAR_SCREEN_ROUNDS sets the number of rounds; PLINVAR_SCREEN_TRACE names a folder where each
// run's samples (seconds, distance) are added to bare.csv and module.csv, a blank line after each.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "bench/windows/Plain_Shimmer.h"

namespace plinvar::win32 {
namespace {

constexpr int Default_Rounds = 13;
constexpr double Goal = 0.95;
constexpr double Frames_Between_Ebbs = 1400;
constexpr int Capture_Size = 64;
constexpr DWORD Capture_Period_Ms = 40;
constexpr double Run_Limit_Seconds = 120;
constexpr int Ramp_Step = 2;  // colour levels per pixel, in red along x and green along y

double Seconds_Now() {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Serves this thread's windows until the time, so that the desktop stays painted.
void Pump_Until(double seconds) {
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    const double left = seconds - Seconds_Now();
    if (left <= 0) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left * 1000) + 1, QS_ALLINPUT);
  }
}

// A top-down 32-bit DIB section.
HBITMAP Dib_Section(int width, int height, std::uint32_t** bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* memory = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
  *bits = static_cast<std::uint32_t*>(memory);
  return bitmap;
}

// The desktop: a window of this process over the virtual screen, not topmost, whose red rises by
// a fixed step along x and green along y, both at their middle level at the primary screen's
// centre (a block moved by (dx, dy) there differs from its place by |dx| + |dy| steps a pixel).
class Ramp_Desktop {
 public:
  Ramp_Desktop() {
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    const int centre_x = GetSystemMetrics(SM_CXSCREEN) / 2;
    const int centre_y = GetSystemMetrics(SM_CYSCREEN) / 2;
    image_dc_ = CreateCompatibleDC(nullptr);
    std::uint32_t* bits = nullptr;
    image_ = Dib_Section(width, height, &bits);
    old_ = SelectObject(image_dc_, image_);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const auto red =
            static_cast<std::uint32_t>(128 + (left + x - centre_x) * Ramp_Step) & 0xFF;
        const auto green =
            static_cast<std::uint32_t>(128 + (top + y - centre_y) * Ramp_Step) & 0xFF;
        bits[static_cast<std::size_t>(y) * width + x] = red << 16 | green << 8 | 0x40;
      }
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = Procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"Ramp_Desktop";
    RegisterClassW(&window_class);
    window_ = CreateWindowExW(WS_EX_TOOLWINDOW, L"Ramp_Desktop", L"Ramp desktop", WS_POPUP, left,
                              top, width, height, nullptr, nullptr, GetModuleHandleW(nullptr),
                              nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(image_dc_));
    ShowWindow(window_, SW_SHOWNORMAL);
    UpdateWindow(window_);
  }
  ~Ramp_Desktop() {
    DestroyWindow(window_);
    SelectObject(image_dc_, old_);
    DeleteObject(image_);
    DeleteDC(image_dc_);
  }
  Ramp_Desktop(const Ramp_Desktop&) = delete;
  Ramp_Desktop& operator=(const Ramp_Desktop&) = delete;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_ERASEBKGND) return 1;
    if (message == WM_PAINT) {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      auto image = reinterpret_cast<HDC>(GetWindowLongPtrW(window, GWLP_USERDATA));
      RECT client;
      GetClientRect(window, &client);
      BitBlt(dc, 0, 0, client.right, client.bottom, image, 0, 0, SRCCOPY);
      EndPaint(window, &paint);
      return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
  }
  HWND window_ = nullptr;
  HDC image_dc_ = nullptr;
  HBITMAP image_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// The 64 x 64 pixels at the screen's centre, as GetDC(NULL) and BitBlt show them.
class Centre_Capture {
 public:
  Centre_Capture() {
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = Dib_Section(Capture_Size, Capture_Size, &bits_);
    old_ = SelectObject(dc_, bitmap_);
  }
  ~Centre_Capture() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  Centre_Capture(const Centre_Capture&) = delete;
  Centre_Capture& operator=(const Centre_Capture&) = delete;

  std::vector<std::uint32_t> Take() {
    const int left = (GetSystemMetrics(SM_CXSCREEN) - Capture_Size) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - Capture_Size) / 2;
    HDC screen = GetDC(nullptr);
    BitBlt(dc_, 0, 0, Capture_Size, Capture_Size, screen, left, top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    GdiFlush();
    return {bits_, bits_ + Capture_Size * Capture_Size};
  }

 private:
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  std::uint32_t* bits_ = nullptr;
};

// The mean over the pixels of the differences in red and green from the still desktop, or
// nothing when most pixels are not the desktop's (the saver's black window before its first
// frame): only pixels with the desktop's blue count.
std::optional<double> Distance(const std::vector<std::uint32_t>& capture,
                               const std::vector<std::uint32_t>& still) {
  long total = 0, counted = 0;
  for (std::size_t i = 0; i < capture.size(); ++i) {
    if ((capture[i] & 0xFF) != (still[i] & 0xFF)) continue;
    ++counted;
    for (int shift = 8; shift < 24; shift += 8)
      total += std::abs(static_cast<int>(capture[i] >> shift & 0xFF) -
                        static_cast<int>(still[i] >> shift & 0xFF));
  }
  if (2 * counted < static_cast<long>(capture.size())) return std::nullopt;
  return static_cast<double>(total) / static_cast<double>(counted);
}

struct Sample {
  double seconds, distance;
};

// The moving mean of the distances around each sample, against the noise of single captures.
std::vector<double> Smoothed(const std::vector<Sample>& samples) {
  constexpr int Half = 2;
  std::vector<double> smooth(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const std::size_t from = i >= Half ? i - Half : 0;
    const std::size_t to = std::min(samples.size(), i + Half + 1);
    double sum = 0;
    for (std::size_t j = from; j < to; ++j) sum += samples[j].distance;
    smooth[i] = sum / static_cast<double>(to - from);
  }
  return smooth;
}

// The times of the ebbs between swells. The schedule is the same on both sides of an ebb, so
// the dip below the middle level is symmetric about it: its centre of mass is the ebb, whatever
// shape the distance takes against the amplitude.
std::vector<double> Ebb_Times(const std::vector<Sample>& samples) {
  if (samples.empty()) return {};
  const std::vector<double> smooth = Smoothed(samples);
  const double largest = *std::max_element(smooth.begin(), smooth.end());
  // Each dip runs from the last sample above 60% to the next one above 60%, through one below
  // 40%; the wait before the program's first frame is no dip.
  std::vector<double> ebbs;
  constexpr std::size_t None = static_cast<std::size_t>(-1);
  std::size_t last_high = None, dip_from = None;
  for (std::size_t i = 0; i < smooth.size(); ++i) {
    if (smooth[i] > 0.6 * largest) {
      if (dip_from != None) {
        double weight = 0, moment = 0;
        for (std::size_t j = dip_from; j <= i; ++j) {
          const double w = std::max(0.0, 0.5 * largest - smooth[j]);
          weight += w;
          moment += w * samples[j].seconds;
        }
        if (weight > 0) ebbs.push_back(moment / weight);
        dip_from = None;
      }
      last_high = i;
    } else if (smooth[i] < 0.4 * largest && last_high != None && dip_from == None) {
      dip_from = last_high;
    }
  }
  return ebbs;
}

// One run of a program from its start until two whole ebbs are behind it, then ended. Its frames
// per second, or nothing when it never showed two ebbs.
std::optional<double> Frames_Per_Second(const std::wstring& command_line, Centre_Capture& capture,
                                        const std::vector<std::uint32_t>& still,
                                        const char* trace_name) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::wstring line = command_line;
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    return std::nullopt;
  std::vector<Sample> samples;
  const double start = Seconds_Now();
  for (long k = 1; Ebb_Times(samples).size() < 2 && Seconds_Now() - start < Run_Limit_Seconds;
       ++k) {
    Pump_Until(start + k * Capture_Period_Ms / 1000.0);
    if (WaitForSingleObject(process.hProcess, 0) != WAIT_TIMEOUT) break;
    if (const std::optional<double> distance = Distance(capture.Take(), still)) {
      samples.push_back({Seconds_Now() - start, *distance});
    }
  }
  TerminateProcess(process.hProcess, 1);
  WaitForSingleObject(process.hProcess, 10000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  if (const char* folder = std::getenv("PLINVAR_SCREEN_TRACE")) {
    const std::string path = std::string(folder) + "\\" + trace_name + ".csv";
    if (FILE* file = std::fopen(path.c_str(), "a")) {
      for (const auto& sample : samples)
        std::fprintf(file, "%.4f,%.3f\n", sample.seconds, sample.distance);
      std::fprintf(file, "\n");
      std::fclose(file);
    }
  }
  // The desktop shows again before the next run starts.
  const double settle = Seconds_Now();
  while (Distance(capture.Take(), still) != 0.0 && Seconds_Now() - settle < 10)
    Pump_Until(Seconds_Now() + 0.05);

  const std::vector<double> ebbs = Ebb_Times(samples);
  if (ebbs.size() < 2) return std::nullopt;
  return Frames_Between_Ebbs / (ebbs[1] - ebbs[0]);
}

std::wstring This_Program() {
  std::wstring path(MAX_PATH, L'\0');
  const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  path.resize(n);
  return path;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int Bench() {
  const char* rounds_text = std::getenv("PLINVAR_SCREEN_ROUNDS");
  const int rounds = rounds_text ? std::max(1, std::atoi(rounds_text)) : Default_Rounds;
  const std::wstring self = This_Program();
  const std::wstring folder = self.substr(0, self.find_last_of(L'\\'));
  // The module from a folder of its own: no settings file left beside the build's copy by a
  // test decides what it shows. Its defaults are a user's first run.
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring module_folder = std::wstring(temp) + L"plinvar_screen_bench";
  CreateDirectoryW(module_folder.c_str(), nullptr);
  const std::wstring module_path = module_folder + L"\\Plinvar.scr";
  DeleteFileW((module_folder + L"\\Plinvar.ini").c_str());
  if (!CopyFileW((folder + L"\\Plinvar.scr").c_str(), module_path.c_str(), FALSE)) {
    std::printf("Plinvar.scr not found beside this program\n");
    return 1;
  }
  const std::wstring bare_line = L"\"" + self + L"\" /bare";
  const std::wstring module_line = L"\"" + module_path + L"\" /s";

  Ramp_Desktop desktop;
  Pump_Until(Seconds_Now() + 1.0);
  Centre_Capture capture;
  const std::vector<std::uint32_t> still = capture.Take();

  std::vector<double> bare_rates, module_rates, ratios;
  for (int round = 0; round < rounds; ++round) {
    std::optional<double> bare, module;
    if (round % 2 == 0) {
      bare = Frames_Per_Second(bare_line, capture, still, "bare");
      module = Frames_Per_Second(module_line, capture, still, "module");
    } else {
      module = Frames_Per_Second(module_line, capture, still, "module");
      bare = Frames_Per_Second(bare_line, capture, still, "bare");
    }
    std::printf("round %2d: bare saver ", round + 1);
    if (bare)
      std::printf("%6.1f frames/s", *bare);
    else
      std::printf("  none        ");
    std::printf(", Plinvar.scr ");
    if (module)
      std::printf("%6.1f frames/s", *module);
    else
      std::printf("  none        ");
    if (bare) bare_rates.push_back(*bare);
    if (module) module_rates.push_back(*module);
    if (bare && module) {
      ratios.push_back(*module / *bare);
      std::printf(", ratio %.3f", ratios.back());
    }
    std::printf("\n");
    std::fflush(stdout);
  }
  DeleteFileW(module_path.c_str());
  RemoveDirectoryW(module_folder.c_str());
  if (ratios.empty()) {
    std::printf("no round timed both programs\n");
    return 1;
  }
  const double bare_best = *std::max_element(bare_rates.begin(), bare_rates.end());
  const double module_best = *std::max_element(module_rates.begin(), module_rates.end());
  const double median = Median(ratios);
  std::printf("from outside, %d rounds on %d monitor(s), frames/s from the time between two ebbs"
              " (%g frames):\n",
              rounds, GetSystemMetrics(SM_CMONITORS), Frames_Between_Ebbs);
  std::printf("  bare saver, best    %8.1f frames/s\n", bare_best);
  std::printf("  Plinvar.scr, best   %8.1f frames/s\n", module_best);
  std::printf("  ratio of the bests  %8.3f\n", module_best / bare_best);
  std::printf("  median round ratio  %8.3f (goal %.2f or more: %s)\n", median, Goal,
              median >= Goal ? "met" : "missed");
  return 0;
}

}  // namespace
}  // namespace plinvar::win32

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "/bare") {
    plinvar::win32::Plain_Shimmer shimmer;
    for (;;) shimmer.Frame();
  }
  return plinvar::win32::Bench();
}
