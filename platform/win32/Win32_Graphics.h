// The graphics calls on real device contexts: a Dc is an HDC carried as a number. Every DC it
// borrows goes through the GDI owner (gdi.h).
#pragma once
#include "platform/graphics.h"

namespace plinvar::win32 {

class Win32_Graphics final : public Graphics {
 public:
  Handle Desktop_Window() override;
  Dc Get_Dc(Handle window) override;
  std::int32_t Release_Dc(Handle window, Dc dc) override;
  std::int32_t Bit_Blt(Dc destination, std::int32_t x, std::int32_t y, std::int32_t width,
                       std::int32_t height, Dc source, std::int32_t source_x,
                       std::int32_t source_y) override;
  std::int32_t Fill_Rect(Dc destination, Rect area, Rgb color) override;
  std::int32_t Set_Stretch_Blt_Mode(Dc destination, std::int32_t mode) override;
  std::int32_t Stretch_Blt(Dc destination, std::int32_t x, std::int32_t y, std::int32_t width,
                           std::int32_t height, Dc source, std::int32_t source_x,
                           std::int32_t source_y, std::int32_t source_width,
                           std::int32_t source_height) override;
  std::int32_t Draw_Edge(Dc destination, const Rect& rect, std::int32_t edge,
                         std::int32_t flags) override;
};

}  // namespace plinvar::win32
