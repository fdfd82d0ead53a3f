// What the preview tests and their stand-in host agree on: the host's caption, where it puts
// its pane, the colour it paints it, and the message that ends it without closing its windows.
#pragma once
#include <windows.h>

namespace plinvar::testing {

constexpr wchar_t Host_Caption[] = L"Plinvar Preview Host";
constexpr int Host_Left = 120, Host_Top = 90;
constexpr int Pane_Left = 24, Pane_Top = 16;  // in the host's client area
constexpr COLORREF Host_Pane_Color = RGB(212, 38, 164);
constexpr UINT Host_Quit_Message = WM_APP + 1;

}  // namespace plinvar::testing
