// The DPI of windows and monitors and the metrics that go with it. The calls that answer per
// monitor came with Windows 10 (1607) and 8.1; they are looked up when first used, so the module
// still starts on older systems, where one DPI holds for the whole screen and the older calls
// answer for it.
#pragma once
#include <windows.h>

namespace plinvar::win32 {

// GetDpiForWindow; without it the screen's LOGPIXELSX.
int Dpi_Of_Window(HWND window);
// The primary monitor's DPI: GetDpiForMonitor, else GetDpiForSystem, else LOGPIXELSX.
int Dpi_Of_Primary();
// AdjustWindowRectExForDpi; without it AdjustWindowRectEx, the metrics of the system's DPI.
void Rect_Adjust_For_Dpi(RECT& rect, DWORD style, DWORD ex_style, int dpi);

}  // namespace plinvar::win32
