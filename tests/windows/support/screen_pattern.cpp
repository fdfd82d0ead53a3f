// The self-locating pattern, its window, and screen captures for the Windows-side saver tests.
#include "support/screen_pattern.h"

#include <algorithm>
#include <cstdlib>

namespace plinvar::testing {

// Red and green carry the low bytes of x and y, blue their high bits under a marker bit, so no
// pattern pixel is black and every place of a screen up to 4096 x 2048 has its own colour.
std::uint32_t Pattern_Color(int x, int y) {
  // For (300, 520) the high parts are 1 and 2, so blue is 0x80 | 1 << 3 | 2 = 0x8A; red is 300 -
  // 256 = 0x2C and green 520 - 512 = 0x08, giving 0x2C088A. Beyond 4096 x 2048 the masks drop the
  // higher bits and the colours repeat.
  const std::uint32_t blue = 0x80u | (static_cast<std::uint32_t>(x >> 8) & 0x0F) << 3 |
                             (static_cast<std::uint32_t>(y >> 8) & 0x07);
  return (static_cast<std::uint32_t>(x & 0xFF) << 16) |
         (static_cast<std::uint32_t>(y & 0xFF) << 8) | blue;
}

std::optional<POINT> Pattern_Place(std::uint32_t color) {
  const std::uint32_t blue = color & 0xFF;
  // Black fails here for want of the marker bit. White passes: it names (4095, 2047), so a bright
  // foreign pixel can read as a place.
  if ((blue & 0x80) == 0 || (color >> 24) != 0) return std::nullopt;
  POINT place;
  // Undoes Pattern_Color: 0x2C088A gives x = 1 * 256 + 44 = 300 and y = 2 * 256 + 8 = 520.
  place.x = static_cast<LONG>(((blue >> 3) & 0x0F) << 8 | (color >> 16 & 0xFF));
  place.y = static_cast<LONG>((blue & 0x07) << 8 | (color >> 8 & 0xFF));
  return place;
}

namespace {
constexpr wchar_t Pattern_Class[] = L"Plinvar_Test_Pattern";

// A top-down 32-bit DIB section selected into a memory DC.
HBITMAP Dib_Section(HDC dc, int width, int height, std::uint32_t** bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height puts the top row first in memory, so pixel (x, y) is at y * width + x; rows
  // of 32-bit pixels need no padding.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* memory = nullptr;
  // The system allocates the pixels along with the bitmap, so the pointer handed back is good only
  // until the bitmap is deleted. Selecting it into a DC is left to the caller.
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
  *bits = static_cast<std::uint32_t*>(memory);
  return bitmap;
}
}  // namespace

Pattern_Window::Pattern_Window()
    : Pattern_Window(RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}) {}

Pattern_Window::Pattern_Window(const RECT& area) {
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  image_dc_ = CreateCompatibleDC(nullptr);
  std::uint32_t* bits = nullptr;
  image_ = Dib_Section(image_dc_, width, height, &bits);
  old_ = SelectObject(image_dc_, image_);
  // Places count from the window's own corner, not the screen's: a window at (100, 50) shows
  // Pattern_Color(0, 0) there. Survey needs that corner as its pattern_origin.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) bits[static_cast<std::size_t>(y) * width + x] = Pattern_Color(x, y);

  WNDCLASSW window_class{};
  window_class.lpfnWndProc = Procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = Pattern_Class;
  RegisterClassW(&window_class);  // fails harmlessly on the second pattern of a run
  window_ = CreateWindowExW(WS_EX_TOOLWINDOW, Pattern_Class, L"Plinvar test pattern", WS_POPUP,
                            area.left, area.top, width, height, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  // Must come before the window is shown, since WM_PAINT fetches the image DC from here.
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(image_dc_));
  ShowWindow(window_, SW_SHOWNORMAL);
  // Sends WM_PAINT straight to Procedure, so the first painting does not wait for a message loop.
  UpdateWindow(window_);
}

Pattern_Window::~Pattern_Window() {
  // The window goes first because its painting reads image_dc_. The old bitmap is then put back,
  // as a bitmap can't be deleted while a DC holds it.
  DestroyWindow(window_);
  SelectObject(image_dc_, old_);
  DeleteObject(image_);
  DeleteDC(image_dc_);
}

LRESULT CALLBACK Pattern_Window::Procedure(HWND window, UINT message, WPARAM wparam,
                                           LPARAM lparam) {
  // Claims the erasing as done; the BitBlt in WM_PAINT covers the whole client area anyway.
  if (message == WM_ERASEBKGND) return 1;
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    auto image = reinterpret_cast<HDC>(GetWindowLongPtrW(window, GWLP_USERDATA));
    RECT client;
    GetClientRect(window, &client);
    BitBlt(dc, 0, 0, client.right, client.bottom, image, 0, 0, SRCCOPY);
    EndPaint(window, &paint);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

Screen_Capture Capture_Screen() {
  return Capture_Area(RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
}

Screen_Capture Capture_Area(const RECT& area) {
  Screen_Capture capture;
  capture.left = area.left;
  capture.top = area.top;
  capture.width = area.right - area.left;
  capture.height = area.bottom - area.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  std::uint32_t* bits = nullptr;
  HBITMAP bitmap = Dib_Section(memory, capture.width, capture.height, &bits);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, capture.width, capture.height, screen, area.left, area.top, SRCCOPY);
  // GDI may batch its calls, so the copy has to be finished before the bits are read directly.
  GdiFlush();
  capture.pixels.assign(bits, bits + static_cast<std::size_t>(capture.width) * capture.height);
  // The DIB's unused top byte carries nothing; the colours are compared without it.
  for (auto& pixel : capture.pixels) pixel &= 0x00FFFFFF;
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return capture;
}

Displacement_Survey Survey(const Screen_Capture& capture, POINT pattern_origin) {
  Displacement_Survey survey;
  for (int y = 0; y < capture.height; ++y) {
    for (int x = 0; x < capture.width; ++x) {
      const auto from = Pattern_Place(capture.At(x, y));
      if (!from) {
        ++survey.foreign;
        continue;
      }
      // Where the pixel is now, less where the pattern put it: seen at 105 but naming 103 under an
      // origin of 0, it gives 2, a shift to the right.
      const int dx = capture.left + x - (pattern_origin.x + from->x);
      const int dy = capture.top + y - (pattern_origin.y + from->y);
      // The bounds start at 0, so the range takes in 0 even when no pixel stayed put: offsets of 3
      // to 5 give 0 and 5.
      survey.min_dx = std::min(survey.min_dx, dx);
      survey.max_dx = std::max(survey.max_dx, dx);
      survey.min_dy = std::min(survey.min_dy, dy);
      survey.max_dy = std::max(survey.max_dy, dy);
      if (dx || dy) ++survey.displaced;
      survey.largest = std::max({survey.largest, std::abs(dx), std::abs(dy)});
    }
  }
  return survey;
}

}  // namespace plinvar::testing
