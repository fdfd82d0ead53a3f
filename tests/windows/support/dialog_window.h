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
// Characters typed as the input method hands them over (KEYEVENTF_UNICODE: WM_CHAR of each).
void Type(const std::wstring& text);
// A key pressed and released: the window with the focus gets it.
void Press_Key(WORD key);
// Whether the window and every window inside it have nothing left to paint.
bool Painted(HWND window);

// Input sent as a user's, waiting for nothing: what it does is waited for (support/wait.h).
// A key pressed and released, with Shift held around it when asked.
void Send_Key(WORD key, bool shift = false);
// The left button pressed or released where the pointer is.
void Send_Button(bool down);
// Moves the pointer, and tells the window under it.
void Send_Move(POINT to);
// The window with the keyboard focus, and the one with the mouse capture, in the thread that
// owns the window.
HWND Focus_In(HWND window);
HWND Capture_In(HWND window);

}  // namespace plinvar::testing
