// A known picture on the screen and captures of what the screen shows. Every pixel of the
// pattern names its own place, so a captured pixel tells where on the desktop it came from.
#pragma once
#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace plinvar::testing {

// The pattern's colour at a place, as 0x00RRGGBB; never black.
std::uint32_t Pattern_Color(int x, int y);
// The place a pattern colour names, or nothing for a colour that is not one of the pattern's.
std::optional<POINT> Pattern_Place(std::uint32_t color);

// A borderless window of this process covering the screen with the pattern. It is not
// topmost, so a topmost window started later covers it.
class Pattern_Window {
 public:
  // Over the primary screen.
  Pattern_Window();
  // Over any rectangle of the screen, the virtual screen's too: the pattern starts at its
  // top-left corner.
  explicit Pattern_Window(const RECT& area);
  ~Pattern_Window();
  Pattern_Window(const Pattern_Window&) = delete;
  Pattern_Window& operator=(const Pattern_Window&) = delete;
  HWND Handle() const { return window_; }

 private:
  static LRESULT CALLBACK Procedure(HWND, UINT, WPARAM, LPARAM);
  HWND window_ = nullptr;
  HDC image_dc_ = nullptr;
  HBITMAP image_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// The whole screen (or a rectangle of it) as GetDC(NULL) and BitBlt show it, 0x00RRGGBB per
// pixel.
struct Screen_Capture {
  int left = 0, top = 0;  // the screen place of its pixel (0, 0)
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};
Screen_Capture Capture_Screen();
Screen_Capture Capture_Area(const RECT& area);

// How the captured pixels relate to the pattern: each pixel's offset from the place it came
// from, over the whole capture.
struct Displacement_Survey {
  long foreign = 0;         // pixels that are no colour of the pattern (black among them)
  int min_dx = 0, max_dx = 0, min_dy = 0, max_dy = 0;
  long displaced = 0;       // pattern pixels away from their own place
  int largest = 0;          // the largest offset along either axis
};
// The pattern starts at `pattern_origin` on the screen.
Displacement_Survey Survey(const Screen_Capture& capture, POINT pattern_origin = {0, 0});

}  // namespace plinvar::testing
