// Reading the real dialog's windows and acting on them as a user.
#include "support/dialog_window.h"


namespace plinvar::testing {

std::string Cp932_Of(const std::wstring& text) {
  const int n = WideCharToMultiByte(932, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                    nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(932, 0, text.data(), static_cast<int>(text.size()), bytes.data(), n, nullptr,
                      nullptr);
  return bytes;
}

std::wstring Class_Of(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

std::wstring Text_Of(HWND window) {
  wchar_t text[512] = {};
  const LRESULT n = SendMessageW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
  return std::wstring(text, static_cast<std::size_t>(n));
}

RECT Place_Of(HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  POINT corner{r.left, r.top};
  ScreenToClient(GetParent(child), &corner);
  return {corner.x, corner.y, corner.x + (r.right - r.left), corner.y + (r.bottom - r.top)};
}

POINT Centre_Of(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

namespace {

// A mouse event at a place on the screen, the place carried in the event itself. Under Wine
// each move of the pointer moves the X pointer too, and the program under it hears of that
// later, when it next reads its X events, and takes the pointer back there: a click that only
// took the pointer's place would land where the pointer was a moment ago.
INPUT Mouse_At(POINT at, DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  // 65,536 steps across the screen: the middle of the pixel's steps.
  input.mi.dx = static_cast<LONG>((at.x * 65536LL + 32768) / GetSystemMetrics(SM_CXSCREEN));
  input.mi.dy = static_cast<LONG>((at.y * 65536LL + 32768) / GetSystemMetrics(SM_CYSCREEN));
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | flags;
  return input;
}

}  // namespace

void Point_At(POINT at) {
  INPUT move = Mouse_At(at, 0);
  SendInput(1, &move, sizeof move);
}

void Click_At(POINT at) {
  INPUT click[3] = {Mouse_At(at, 0), Mouse_At(at, MOUSEEVENTF_LEFTDOWN),
                    Mouse_At(at, MOUSEEVENTF_LEFTUP)};
  SendInput(3, click, sizeof(INPUT));
}

void Type(const std::wstring& text) {
  for (const wchar_t c : text) {
    INPUT key[2]{};
    key[0].type = key[1].type = INPUT_KEYBOARD;
    key[0].ki.wScan = key[1].ki.wScan = c;
    key[0].ki.dwFlags = KEYEVENTF_UNICODE;
    key[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
    SendInput(2, key, sizeof(INPUT));
  }
}

POINT On_Screen(HWND window, int x, int y) {
  POINT at{x, y};
  ClientToScreen(window, &at);
  return at;
}

void Press_Key(WORD key) {
  INPUT input[2]{};
  input[0].type = input[1].type = INPUT_KEYBOARD;
  input[0].ki.wVk = input[1].ki.wVk = key;
  input[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, input, sizeof(INPUT));
}

bool Painted(HWND window) {
  bool painted = !GetUpdateRect(window, nullptr, FALSE);
  EnumChildWindows(
      window,
      [](HWND child, LPARAM painted) -> BOOL {
        if (!GetUpdateRect(child, nullptr, FALSE)) return TRUE;
        *reinterpret_cast<bool*>(painted) = false;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&painted));
  return painted;
}

void Send_Key(WORD key, bool shift) {
  INPUT input[4]{};
  int n = 0;
  const auto add = [&](WORD vk, bool up) {
    input[n].type = INPUT_KEYBOARD;
    input[n].ki.wVk = vk;
    input[n].ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    ++n;
  };
  if (shift) add(VK_SHIFT, false);
  add(key, false);
  add(key, true);
  if (shift) add(VK_SHIFT, true);
  SendInput(static_cast<UINT>(n), input, sizeof(INPUT));
}

void Send_Button(bool down) {
  INPUT press{};
  press.type = INPUT_MOUSE;
  press.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
  SendInput(1, &press, sizeof press);
}

void Send_Move(POINT to) {
  SetCursorPos(to.x, to.y);
  INPUT move{};
  move.type = INPUT_MOUSE;
  move.mi.dwFlags = MOUSEEVENTF_MOVE;  // a move of nothing: the window under it is told
  SendInput(1, &move, sizeof move);
}

namespace {
GUITHREADINFO Gui_Of(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
  return info;
}
}  // namespace

HWND Focus_In(HWND window) { return Gui_Of(window).hwndFocus; }
HWND Capture_In(HWND window) { return Gui_Of(window).hwndCapture; }

}  // namespace plinvar::testing
