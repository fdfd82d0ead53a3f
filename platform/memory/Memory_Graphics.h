// Block copies, scaled copies, fills and 3-D edges on pixel buffers, and the desktop's content as
// the toolkit's desktop buffer. Scaled copies walk each axis as GDI does, so that they give its
// pixels; mirrored copies (negative sizes) and HALFTONE's blending are left out.
#pragma once
#include <map>

#include "platform/graphics.h"
#include "platform/memory/Call_Log.h"
#include "platform/memory/Memory_Toolkit.h"

namespace plinvar::memory {

class Memory_Graphics final : public Graphics {
 public:
  Memory_Graphics(Memory_Toolkit& toolkit, Call_Log& log)
      : toolkit_(toolkit), log_(log), desktop_(Dc_Of(toolkit.desktop)) {}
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

  static constexpr Handle Desktop_Handle = 0x10010;
  // The system's 3-D colours the edges are drawn in, by GetSysColor index: the classic scheme.
  std::map<int, Rgb> system_colors = {
      {15, Rgb_Of(212, 208, 200)},  // COLOR_BTNFACE
      {16, Rgb_Of(128, 128, 128)},  // COLOR_BTNSHADOW
      {20, Rgb_Of(255, 255, 255)},  // COLOR_BTNHIGHLIGHT
      {21, Rgb_Of(64, 64, 64)},     // COLOR_3DDKSHADOW
      {22, Rgb_Of(212, 208, 200)},  // COLOR_3DLIGHT
  };
  // Names a drawing handle in the log: the desktop, or the box whose buffer it is.
  std::string Name_Of(Dc dc) const;
  // Drawing handles handed out by Get_Dc and not yet released.
  long live_drawing_handles = 0;

 private:
  [[gnu::noinline]] std::int32_t Bit_Blt_Slow(Dc destination, std::int32_t x, std::int32_t y,
                                              std::int32_t width, std::int32_t height, Dc source,
                                              std::int32_t source_x, std::int32_t source_y);
  // A place on the desktop, in screen coordinates, as a place in its buffer.
  void Desktop_Place(Dc source, std::int32_t& x, std::int32_t& y) const;
  Memory_Toolkit& toolkit_;
  Call_Log& log_;
  const Dc desktop_;  // the desktop buffer's handle, beside the log switch every copy reads
};

}  // namespace plinvar::memory
