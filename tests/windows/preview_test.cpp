// The preview as the display settings meet it: a stand-in host (hosts/preview_host.exe) makes a
// window with a pane and starts the real "Plinvar.scr /p <pane>"; the preview must become a
// child of the pane covering it exactly, and end when the host closes. Wine does not draw a
// child window of another process, so the picture's pixels are read from the preview steps
// run in this test's own process on the win32 backend, over a pane the test makes.
#include <windows.h>
// The system's picture loader (ocidl.h, olectl.h) needs windows.h before it.
#include <gtest/gtest.h>
#include <ocidl.h>
#include <olectl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "hosts/preview_host.h"
#include "platform/win32/Win32_Graphics.h"
#include "platform/win32/Win32_Platform.h"
#include "platform/win32/Win32_Toolkit.h"
#include "shared/host_window_cases.h"
#include "startup/Main.h"
#include "support/saver_process.h"
#include "support/screen_pattern.h"
#include "support/wait.h"

namespace plinvar::testing {
namespace {

constexpr DWORD Start_Ms = 20000;  // a cold start under Wine is slow
constexpr DWORD Exit_Ms = 15000;

bool Under_Wine() {
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

std::wstring Beside_Module(const wchar_t* name) {
  std::wstring path = Module_Path();
  return path.substr(0, path.find_last_of(L'\\') + 1) + name;
}

// A run of the stand-in host, which starts the preview itself.
class Host_Process {
 public:
  Host_Process(int pane_width, int pane_height) {
    std::wstring line = L"\"" + Beside_Module(L"preview_host.exe") + L"\" \"" + Module_Path() +
                        L"\" " + std::to_wstring(pane_width) + L" " + std::to_wstring(pane_height);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info_))
      info_ = {};
  }
  ~Host_Process() {
    if (preview_) {
      if (WaitForSingleObject(preview_, 0) == WAIT_TIMEOUT) TerminateProcess(preview_, 1);
      CloseHandle(preview_);
    }
    if (!info_.hProcess) return;
    if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(info_.hProcess, 1);
      WaitForSingleObject(info_.hProcess, 5000);
    }
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
  }
  Host_Process(const Host_Process&) = delete;
  Host_Process& operator=(const Host_Process&) = delete;

  HANDLE Process() const { return info_.hProcess; }
  HWND Window() const { return window_; }
  HWND Pane() const { return pane_; }

  // The host's window and pane, once it has made them.
  bool Wait_Pane(DWORD milliseconds) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds) {
      window_ = Window_Of(info_.dwProcessId, Host_Caption);
      pane_ = window_ ? GetWindow(window_, GW_CHILD) : nullptr;
      if (pane_) return true;
      Pump_For(20);
    }
    return false;
  }

  // The visible window of another process inside the pane: the preview. Its process is kept
  // from then on, to see when it ends.
  HWND Wait_Preview(DWORD milliseconds) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds) {
      for (HWND child = GetWindow(pane_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(child, &owner);
        if (owner == info_.dwProcessId || !IsWindowVisible(child)) continue;
        if (!preview_)
          preview_ = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, owner);
        return child;
      }
      Pump_For(20);
    }
    return nullptr;
  }

  // The preview's exit code once it has ended within the time.
  std::optional<DWORD> Wait_Preview_Exit(DWORD milliseconds) const {
    if (!preview_) return std::nullopt;
    const DWORD start = GetTickCount();
    while (WaitForSingleObject(preview_, 0) == WAIT_TIMEOUT) {
      if (GetTickCount() - start >= milliseconds) return std::nullopt;
      Pump_For(20);
    }
    DWORD code = 0;
    GetExitCodeProcess(preview_, &code);
    return code;
  }

 private:
  PROCESS_INFORMATION info_{};
  HWND window_ = nullptr, pane_ = nullptr;
  HANDLE preview_ = nullptr;
};

std::wstring Caption_Of(HWND window) {
  wchar_t text[64];
  const int n = GetWindowTextW(window, text, 64);
  return std::wstring(text, static_cast<std::size_t>(std::max(n, 0)));
}

class Preview_Test : public ::testing::Test {
 protected:
  void SetUp() override { End_Leftover_Savers(); }
  void TearDown() override { End_Leftover_Savers(); }
};

// ---- The window inside the pane ----

TEST_F(Preview_Test, Becomes_A_Child_Of_The_Pane_Covering_It_Exactly) {
  struct Pane_Case {
    int width, height;
    int preview_width, preview_height;  // what the 16-bit placement in twips holds
  };
  const Pane_Case cases[] = {
      {152, 112, 152, 112},
      {1, 1, 1, 1},
      {3000, 2000, 2184, 2000},  // 45000 twips wide: held at 32767, 2184 pixels
  };
  for (const Pane_Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    Host_Process host(c.width, c.height);
    ASSERT_TRUE(host.Wait_Pane(Start_Ms));
    const HWND preview = host.Wait_Preview(Start_Ms);
    ASSERT_NE(preview, nullptr) << "no preview inside the pane";

    EXPECT_EQ(GetParent(preview), host.Pane());
    EXPECT_EQ(Caption_Of(preview), L"Preview Window");
    const LONG style = GetWindowLongW(preview, GWL_STYLE);
    const LONG ex_style = GetWindowLongW(preview, GWL_EXSTYLE);
    EXPECT_TRUE(style & WS_CHILD);
    EXPECT_EQ(style & (WS_CAPTION | WS_THICKFRAME | WS_SYSMENU), 0) << "a frame or title bar";
    EXPECT_FALSE(ex_style & WS_EX_APPWINDOW) << "shown in the taskbar";

    RECT pane, place, client;
    ASSERT_TRUE(GetWindowRect(host.Pane(), &pane));
    ASSERT_TRUE(GetWindowRect(preview, &place));
    GetClientRect(preview, &client);
    EXPECT_EQ(place.left, pane.left);
    EXPECT_EQ(place.top, pane.top);
    EXPECT_EQ(place.right - place.left, c.preview_width);
    EXPECT_EQ(place.bottom - place.top, c.preview_height);
    EXPECT_EQ(client.right, c.preview_width) << "a frame inside the window";
    EXPECT_EQ(client.bottom, c.preview_height);
  }
}

TEST_F(Preview_Test, Wine_Leaves_The_Pane_As_The_Host_Painted_It) {
  Host_Process host(152, 112);
  ASSERT_TRUE(host.Wait_Pane(Start_Ms));
  ASSERT_NE(host.Wait_Preview(Start_Ms), nullptr);
  SetForegroundWindow(host.Window());
  RECT pane;
  ASSERT_TRUE(GetWindowRect(host.Pane(), &pane));
  const long area = (pane.right - pane.left) * (pane.bottom - pane.top);
  const std::uint32_t host_color = (GetRValue(Host_Pane_Color) << 16) |
                                   (GetGValue(Host_Pane_Color) << 8) | GetBValue(Host_Pane_Color);
  // The host comes to the front and paints its pane: the screen is read again until it shows
  // what is expected there, or the time is up.
  long host_pixels = 0;
  Wait_Until([&] {
    const Screen_Capture capture = Capture_Screen();
    host_pixels = 0;
    for (LONG y = pane.top; y < pane.bottom; ++y)
      for (LONG x = pane.left; x < pane.right; ++x) host_pixels += capture.At(x, y) == host_color;
    return Under_Wine() ? host_pixels == area : host_pixels < area / 10;
  });
  if (Under_Wine())
    EXPECT_EQ(host_pixels, area) << "Wine drew another process's child: read the pixels here";
  else
    EXPECT_LT(host_pixels, area / 10) << "the preview does not cover the pane";
}

// ---- The end ----

enum class Host_End { Closes_Its_Window, Destroys_The_Pane, Quits_With_Windows_Standing, Killed };

TEST_F(Preview_Test, Ends_With_The_Host) {
  struct End_Case {
    const char* name;
    Host_End end;
  };
  const End_Case cases[] = {
      {"the host closes its window", Host_End::Closes_Its_Window},
      {"the host destroys the pane, as for another saver", Host_End::Destroys_The_Pane},
      {"the host ends with its windows standing", Host_End::Quits_With_Windows_Standing},
      {"the host is killed", Host_End::Killed},
  };
  for (const End_Case& c : cases) {
    SCOPED_TRACE(c.name);
    Host_Process host(152, 112);
    ASSERT_TRUE(host.Wait_Pane(Start_Ms));
    const HWND preview = host.Wait_Preview(Start_Ms);
    ASSERT_NE(preview, nullptr);
    Pump_For(300);
    EXPECT_EQ(host.Wait_Preview_Exit(0), std::nullopt) << "ended before the host";
    switch (c.end) {
      case Host_End::Closes_Its_Window:
        PostMessageW(host.Window(), WM_CLOSE, 0, 0);
        break;
      case Host_End::Destroys_The_Pane:
        // Only the pane's own thread may destroy it: the host is asked through its window.
        PostMessageW(host.Pane(), WM_CLOSE, 0, 0);
        break;
      case Host_End::Quits_With_Windows_Standing:
        PostMessageW(host.Window(), Host_Quit_Message, 0, 0);
        break;
      case Host_End::Killed:
        TerminateProcess(host.Process(), 1);
        break;
    }
    EXPECT_EQ(host.Wait_Preview_Exit(Exit_Ms), std::optional<DWORD>(0));
  }
}

// ---- Starts that end at once ----

TEST_F(Preview_Test, A_Start_Beside_A_Running_Saver_Ends_At_Once) {
  Saver_Process saver(L"/s");
  ASSERT_TRUE(saver.Started());
  ASSERT_NE(saver.Wait_Window(Start_Ms), nullptr);
  Host_Process host(152, 112);
  ASSERT_TRUE(host.Wait_Pane(Start_Ms));
  Saver_Process preview(L"/p " + std::to_wstring(reinterpret_cast<std::uintptr_t>(host.Pane())));
  ASSERT_TRUE(preview.Started());
  EXPECT_EQ(preview.Wait_Exit(Exit_Ms), std::optional<DWORD>(0));
  // The host's own preview ended the same way: nothing of either is inside the pane.
  EXPECT_EQ(host.Wait_Preview(2000), nullptr);
  EXPECT_TRUE(saver.Alive());
}

TEST_F(Preview_Test, A_Handle_That_Names_No_Window_Ends_At_Once) {
  HWND gone = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(gone, nullptr);
  DestroyWindow(gone);
  const std::wstring stale = std::to_wstring(reinterpret_cast<std::uintptr_t>(gone));
  for (const std::wstring& arguments :
       {std::wstring(L"/p 0"), std::wstring(L"/p"), std::wstring(L"/p abc"), L"/p " + stale,
        std::wstring(L"/p 99999999999")}) {
    SCOPED_TRACE(std::string(arguments.begin(), arguments.end()));
    Saver_Process preview(arguments);
    ASSERT_TRUE(preview.Started());
    EXPECT_EQ(preview.Wait_Exit(Exit_Ms), std::optional<DWORD>(0));
  }
}

// ---- The picture, in this process ----

// A picture as 0x00RRGGBB pixels, top row first.
struct Pixels {
  int width = 0, height = 0;
  std::vector<std::uint32_t> at;
  std::uint32_t At(int x, int y) const { return at[static_cast<std::size_t>(y) * width + x]; }
};

// The bytes of the picture the module carries, read straight from the module file.
std::string Built_In_Bytes() {
  std::string bytes;
  const HMODULE module = LoadLibraryExW(Module_Path().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return bytes;
  if (const HRSRC found = FindResourceW(module, L"IMG_PREV", MAKEINTRESOURCEW(10)))  // RT_RCDATA
    bytes.assign(static_cast<const char*>(LockResource(LoadResource(module, found))),
                 SizeofResource(module, found));
  FreeLibrary(module);
  return bytes;
}

// What the frame header of a JPEG says.
struct Jpeg_Frame {
  int marker = 0;  // 0xC0 for a baseline picture, 0xC2 for a progressive one
  int precision = 0, width = 0, height = 0, components = 0;
};

std::optional<Jpeg_Frame> Frame_Of(const std::string& jpeg) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(jpeg[i]); };
  if (jpeg.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8) return std::nullopt;
  for (std::size_t i = 2; i + 9 < jpeg.size();) {
    if (byte(i) != 0xFF) return std::nullopt;
    const int marker = byte(i + 1);
    const std::size_t length = byte(i + 2) << 8 | byte(i + 3);
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
      return Jpeg_Frame{marker, byte(i + 4), byte(i + 7) << 8 | byte(i + 8),
                        byte(i + 5) << 8 | byte(i + 6), byte(i + 9)};
    i += 2 + length;
  }
  return std::nullopt;
}

TEST(Preview_Picture, The_Module_Carries_A_Baseline_Jpeg_Of_199_By_155_In_Three_Colours) {
  const std::optional<Jpeg_Frame> frame = Frame_Of(Built_In_Bytes());
  ASSERT_TRUE(frame) << "no JPEG among the module's resources";
  EXPECT_EQ(frame->marker, 0xC0) << "not baseline";
  EXPECT_EQ(frame->precision, 8);
  EXPECT_EQ(frame->width, 199);
  EXPECT_EQ(frame->height, 155);
  EXPECT_EQ(frame->components, 3);
}

// The module's built-in picture as the system's own loader decodes it, apart from the backend.
Pixels Built_In_Picture() {
  Pixels result;
  const std::string bytes = Built_In_Bytes();
  const auto size = static_cast<DWORD>(bytes.size());
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, std::max<DWORD>(size, 1));
  std::memcpy(GlobalLock(memory), bytes.data(), size);
  GlobalUnlock(memory);
  IStream* stream = nullptr;
  IPicture* picture = nullptr;
  if (SUCCEEDED(CreateStreamOnHGlobal(memory, TRUE, &stream)) &&
      SUCCEEDED(OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture,
                               reinterpret_cast<void**>(&picture)))) {
    OLE_HANDLE handle = 0;
    picture->get_Handle(&handle);
    const auto bitmap = reinterpret_cast<HBITMAP>(static_cast<std::uintptr_t>(handle));
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = info.bmWidth;
    format.bmiHeader.biHeight = -info.bmHeight;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    result.width = info.bmWidth;
    result.height = info.bmHeight;
    result.at.resize(static_cast<std::size_t>(result.width) * result.height);
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, bitmap, 0, static_cast<UINT>(result.height), result.at.data(), &format,
              DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    for (auto& pixel : result.at) pixel &= 0x00FFFFFF;
    picture->Release();
  }
  if (stream) stream->Release();
  return result;
}

bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d > tolerance || d < -tolerance) return false;
  }
  return true;
}

// Pixels of the rectangle that are not the picture stretched over the whole of it: each must
// be one of the picture's pixels near the place its own place maps to, give or take the run of
// picture pixels that a shrinking copy drops there.
long Not_Stretched(const Screen_Capture& screen, RECT area, const Pixels& picture) {
  const int width = area.right - area.left, height = area.bottom - area.top;
  const double step_x = static_cast<double>(picture.width) / width;
  const double step_y = static_cast<double>(picture.height) / height;
  const int reach_x = std::max(1, static_cast<int>(std::ceil(step_x / 2 + 0.5)));
  const int reach_y = std::max(1, static_cast<int>(std::ceil(step_y / 2 + 0.5)));
  long wrong = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int sx = static_cast<int>(std::lround((x + 0.5) * step_x - 0.5));
      const int sy = static_cast<int>(std::lround((y + 0.5) * step_y - 0.5));
      const std::uint32_t shown = screen.At(area.left + x, area.top + y);
      bool found = false;
      for (int dy = -reach_y; dy <= reach_y && !found; ++dy)
        for (int dx = -reach_x; dx <= reach_x && !found; ++dx) {
          const int px = std::clamp(sx + dx, 0, picture.width - 1);
          const int py = std::clamp(sy + dy, 0, picture.height - 1);
          found = Near(shown, picture.At(px, py), 6);
        }
      if (!found) ++wrong;
    }
  }
  return wrong;
}

// A window of this process with a pane painted in the host's colour: the test is the host.
class Own_Host {
 public:
  Own_Host(int width, int height) {
    WNDCLASSW pane_class{};
    pane_class.lpfnWndProc = [](HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
      if (message == WM_ERASEBKGND) {
        RECT client;
        GetClientRect(window, &client);
        HBRUSH brush = CreateSolidBrush(Host_Pane_Color);
        FillRect(reinterpret_cast<HDC>(wparam), &client, brush);
        DeleteObject(brush);
        return LRESULT{1};
      }
      return DefWindowProcW(window, message, wparam, lparam);
    };
    pane_class.hInstance = GetModuleHandleW(nullptr);
    pane_class.lpszClassName = L"Plinvar_Test_Own_Pane";
    RegisterClassW(&pane_class);  // fails harmlessly for the second host of a run
    window_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"STATIC", L"",
                              WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 60, 50, width + 40,
                              height + 40, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    pane_ = CreateWindowExW(0, L"Plinvar_Test_Own_Pane", L"", WS_CHILD | WS_VISIBLE, 20, 20, width,
                            height, window_, nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  ~Own_Host() {
    if (IsWindow(window_)) DestroyWindow(window_);
  }
  HWND Window() const { return window_; }
  HWND Pane() const { return pane_; }

 private:
  HWND window_ = nullptr, pane_ = nullptr;
};

TEST(Preview_In_This_Process, The_Pane_Shows_The_Built_In_Picture_Stretched_To_It) {
  const Pixels picture = Built_In_Picture();
  ASSERT_EQ(picture.width, 199);
  ASSERT_EQ(picture.height, 155);
  const HMODULE module = LoadLibraryExW(Module_Path().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  struct Pane_Case {
    int width, height;
  };
  // The display settings' pane; one wider and one taller than the picture's proportions; its
  // own size; one smaller.
  for (const Pane_Case c : {Pane_Case{152, 112}, Pane_Case{320, 90}, Pane_Case{96, 240},
                            Pane_Case{199, 155}, Pane_Case{40, 30}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    win32::Win32_Platform real;
    real.toolkit.resource_module = module;
    Platform seam = real.Seam();
    Plinvar_B values;
    Live_Windows windows;
    Own_Host host(c.width, c.height);
    Preview_Show(seam, values, windows,
                 "/p " + std::to_string(reinterpret_cast<std::uintptr_t>(host.Pane())));
    ASSERT_TRUE(windows.preview);
    const HWND preview = reinterpret_cast<HWND>(windows.preview->Window().Window_Handle());
    EXPECT_EQ(GetParent(preview), host.Pane());

    RECT pane;
    GetWindowRect(host.Pane(), &pane);
    const auto not_stretched = [&] { return Not_Stretched(Capture_Screen(), pane, picture); };
    EXPECT_EQ(Wait_For(not_stretched, 0L), 0);
    // Repainted from its own copy, it shows the same.
    RedrawWindow(preview, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_EQ(Wait_For(not_stretched, 0L), 0) << "after a repaint";
  }
  FreeLibrary(module);
}

// ---- The window calls as the memory toolkit answers them ----

// The host's windows are this thread's own here: a hidden borderless top-level window with the pane
// inside at the place asked for.
class Win32_Host final : public test::Host {
 public:
  ~Win32_Host() override {
    for (HWND window : windows_)
      if (IsWindow(window)) DestroyWindow(window);
  }
  Handle Make_Pane(Rect screen) override {
    const int width = screen.right - screen.left, height = screen.bottom - screen.top;
    HWND top = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, screen.left - 8,
                               screen.top - 8, width + 16, height + 16, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    HWND pane = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 8, 8, width, height, top,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    windows_.push_back(top);
    return reinterpret_cast<Handle>(pane);
  }
  void Destroy(Handle window) override { DestroyWindow(reinterpret_cast<HWND>(window)); }

 private:
  std::vector<HWND> windows_;
};

TEST(Host_Windows, Answer_As_The_Memory_Toolkit_Does) {
  for (const auto& c : test::Host_Cases) {
    SCOPED_TRACE(c.name);
    win32::Win32_Toolkit toolkit;
    win32::Win32_Graphics graphics;
    Win32_Host host;
    test::Host_World world{toolkit, graphics, host};
    c.run(world);
  }
}

}  // namespace
}  // namespace plinvar::testing
