// A stand-in for the display settings: a window with a preview pane, and the module started as
// they start it, "Plinvar.scr /p <pane>". The tests find it by its caption, read its pane, and
// close it in the ways the display settings end.
//   preview_host.exe <module path> <pane width> <pane height>
// It paints its pane in Host_Pane_Color, so a capture tells the host's pixels from others.
// WM_CLOSE destroys its window and ends it; Host_Quit_Message ends the process at once, with its
// windows still standing.
#include "hosts/preview_host.h"

#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

LRESULT CALLBACK Pane_Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    HBRUSH brush = CreateSolidBrush(plinvar::testing::Host_Pane_Color);
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    EndPaint(window, &paint);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT CALLBACK Host_Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case plinvar::testing::Host_Quit_Message:
      ExitProcess(0);
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!arguments || count < 4) return 2;
  const std::wstring module = arguments[1];
  const int width = _wtoi(arguments[2]);
  const int height = _wtoi(arguments[3]);

  WNDCLASSW host_class{};
  host_class.lpfnWndProc = Host_Procedure;
  host_class.hInstance = instance;
  host_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  host_class.lpszClassName = L"Plinvar_Test_Host";
  RegisterClassW(&host_class);
  WNDCLASSW pane_class{};
  pane_class.lpfnWndProc = Pane_Procedure;
  pane_class.hInstance = instance;
  pane_class.lpszClassName = L"Plinvar_Test_Pane";
  RegisterClassW(&pane_class);

  HWND host = CreateWindowExW(0, L"Plinvar_Test_Host", plinvar::testing::Host_Caption,
                              WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE,
                              plinvar::testing::Host_Left, plinvar::testing::Host_Top, 400, 320,
                              nullptr, nullptr, instance, nullptr);
  HWND pane = CreateWindowExW(0, L"Plinvar_Test_Pane", L"", WS_CHILD | WS_VISIBLE,
                              plinvar::testing::Pane_Left, plinvar::testing::Pane_Top, width,
                              height, host, nullptr, instance, nullptr);
  if (!host || !pane) return 3;
  UpdateWindow(host);

  std::wstring line =
      L"\"" + module + L"\" /p " + std::to_wstring(reinterpret_cast<std::uintptr_t>(pane));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &started))
    return 4;
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
