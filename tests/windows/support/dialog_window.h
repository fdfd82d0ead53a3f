// What the Windows-side tests of the settings dialog use on the real dialog's windows: their
// texts and places, and a user's clicks and keys, sent with SendInput so that they travel the
// way a user's do. Input is queued and served in order, but later than it is sent: a test
// waits for what the input does, never for a time.
#pragma once
#include <windows.h>

#include <string>

namespace plinvar::testing {

std::string Cp932_Of(const std::wstring& text);
std::wstring Class_Of(HWND window);
std::wstring Text_Of(HWND window);
// A child's place in its parent's client area and its outer size.
RECT Place_Of(HWND child);
POINT Centre_Of(HWND window);
// A point in a child's client area, on the screen.
POINT On_Screen(HWND window, int x, int y);
void Point_At(POINT at);
void Click_At(POINT at);
void Type(const std::wstring& text);
// A key pressed and released: the window with the focus gets it.
void Press_Key(WORD key);
// Whether the window and every window inside it have nothing left to paint.
bool Painted(HWND window);

}  // namespace plinvar::testing
