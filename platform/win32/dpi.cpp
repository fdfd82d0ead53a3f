// The per-monitor DPI calls, found at run time in user32 and shcore, with the older calls that
// stand in for them on systems without.
#include "platform/win32/dpi.h"

#include "platform/win32/gdi.h"

namespace plinvar::win32 {
namespace {

// Answers DPI questions by trying the newest system call first and falling back to older ones when
// it is absent or gives no usable answer. Each query keeps its looked-up pointer in a function
// static, null included, so the search runs once per process. A library loaded here is never
// freed, which keeps those pointers valid.
template <class Call>
Call Found(const wchar_t* module, const char* name) {
  HMODULE loaded = GetModuleHandleW(module);
  if (!loaded) loaded = LoadLibraryW(module);
  return loaded ? reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(loaded, name)))
                : nullptr;
}

// The DC is borrowed and returned through Gdi(), so the live count ends where it began. A
// capability of 0 becomes 96.
int Screen_Dpi() {
  HDC screen = Gdi().Get_Dc(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  Gdi().Release_Dc(nullptr, screen);
  return dpi > 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
}

}  // namespace

int Dpi_Of_Window(HWND window) {
  using Call = UINT(WINAPI*)(HWND);
  static const Call call = Found<Call>(L"user32.dll", "GetDpiForWindow");
  // A null window skips the call and, like an answer of 0, leads to the screen's DPI.
  const UINT dpi = call && window ? call(window) : 0;
  return dpi > 0 ? static_cast<int>(dpi) : Screen_Dpi();
}

int Dpi_Of_Primary() {
  using Monitor_Call = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  using System_Call = UINT(WINAPI*)();
  static const Monitor_Call monitor_call = Found<Monitor_Call>(L"shcore.dll", "GetDpiForMonitor");
  static const System_Call system_call = Found<System_Call>(L"user32.dll", "GetDpiForSystem");
  UINT x = 0, y = 0;
  // MDT_EFFECTIVE_DPI (0): the scale the user chose for the monitor.
  if (monitor_call &&
      SUCCEEDED(monitor_call(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), 0, &x, &y)) &&
      x > 0)
    return static_cast<int>(x);
  if (system_call)
    if (const UINT dpi = system_call(); dpi > 0) return static_cast<int>(dpi);
  return Screen_Dpi();
}

void Rect_Adjust_For_Dpi(RECT& rect, DWORD style, DWORD ex_style, int dpi) {
  using Call = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  static const Call call = Found<Call>(L"user32.dll", "AdjustWindowRectExForDpi");
  // A failed call also falls through to the older one, which ignores dpi. FALSE means no menu bar
  // height is added.
  if (call && call(&rect, style, FALSE, ex_style, static_cast<UINT>(dpi))) return;
  AdjustWindowRectEx(&rect, style, FALSE, ex_style);
}

}  // namespace plinvar::win32
