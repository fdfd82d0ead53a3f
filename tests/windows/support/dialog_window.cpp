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

void Point_At(POINT at) {
  SetCursorPos(at.x, at.y);
  INPUT move{};
  move.type = INPUT_MOUSE;
  move.mi.dwFlags = MOUSEEVENTF_MOVE;  // a move of nothing: the window under it is told
  SendInput(1, &move, sizeof move);
}

void Click_At(POINT at) {
  Point_At(at);
  INPUT click[2]{};
  click[0].type = click[1].type = INPUT_MOUSE;
  click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, click, sizeof(INPUT));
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

}  // namespace plinvar::testing
