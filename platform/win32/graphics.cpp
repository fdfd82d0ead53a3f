// GDI behind the graphics seam: the desktop window and its DC, SRCCOPY block and scaled
// copies, solid fills and 3-D edges.
#include <windows.h>

#include "platform/win32/Win32_Graphics.h"
#include "platform/win32/gdi.h"

namespace plinvar::win32 {
namespace {
// Translates the seam's integer handles to GDI types and passes the system's results back as
// integers. Window DCs go through Gdi(), which counts them, so each one obtained by Get_Dc has to
// go back through Release_Dc.
HDC Hdc_Of(Dc dc) { return reinterpret_cast<HDC>(dc.value); }
HWND Hwnd_Of(Handle window) { return reinterpret_cast<HWND>(window); }
}  // namespace

Handle Win32_Graphics::Desktop_Window() { return reinterpret_cast<Handle>(GetDesktopWindow()); }

Dc Win32_Graphics::Get_Dc(Handle window) {
  return Dc{reinterpret_cast<std::uintptr_t>(Gdi().Get_Dc(Hwnd_Of(window)))};
}

std::int32_t Win32_Graphics::Release_Dc(Handle window, Dc dc) {
  // A null DC gives 0 and leaves the count alone; any other lowers it, even if the system answers
  // 0.
  return Gdi().Release_Dc(Hwnd_Of(window), Hdc_Of(dc));
}

std::int32_t Win32_Graphics::Bit_Blt(Dc destination, std::int32_t x, std::int32_t y,
                                     std::int32_t width, std::int32_t height, Dc source,
                                     std::int32_t source_x, std::int32_t source_y) {
  return BitBlt(Hdc_Of(destination), x, y, width, height, Hdc_Of(source), source_x, source_y,
                SRCCOPY);
}

std::int32_t Win32_Graphics::Fill_Rect(Dc destination, Rect area, Rgb color) {
  // The top byte of a COLORREF selects palette forms, so it is cleared: 0xFF102030 becomes
  // 0x00102030.
  Fill_Solid(Hdc_Of(destination), RECT{area.left, area.top, area.right, area.bottom},
             static_cast<COLORREF>(color & 0x00FFFFFF));
  // Fill_Solid reports nothing, so this is 1 even for an empty rectangle, which draws nothing.
  return 1;
}

// The mode stays set in the DC and governs later Stretch_Blt calls into it. The result is the
// previous mode, or 0 on failure.
std::int32_t Win32_Graphics::Set_Stretch_Blt_Mode(Dc destination, std::int32_t mode) {
  return SetStretchBltMode(Hdc_Of(destination), mode);
}

std::int32_t Win32_Graphics::Stretch_Blt(Dc destination, std::int32_t x, std::int32_t y,
                                         std::int32_t width, std::int32_t height, Dc source,
                                         std::int32_t source_x, std::int32_t source_y,
                                         std::int32_t source_width, std::int32_t source_height) {
  return StretchBlt(Hdc_Of(destination), x, y, width, height, Hdc_Of(source), source_x, source_y,
                    source_width, source_height, SRCCOPY);
}

std::int32_t Win32_Graphics::Draw_Edge(Dc destination, const Rect& rect, std::int32_t edge,
                                       std::int32_t flags) {
  // DrawEdge may shrink its rectangle when flags include BF_ADJUST; that change stays in this
  // copy.
  RECT area{rect.left, rect.top, rect.right, rect.bottom};
  return DrawEdge(Hdc_Of(destination), &area, static_cast<UINT>(edge), static_cast<UINT>(flags));
}

}  // namespace plinvar::win32
