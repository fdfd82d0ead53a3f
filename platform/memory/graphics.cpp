// BitBlt on the memory backend's pixel buffers, clipped to both sides, and the desktop DC.
#include "platform/memory/Memory_Graphics.h"

namespace plinvar::memory {
namespace {
std::int32_t Copy_Block(Dc destination, std::int32_t x, std::int32_t y, std::int32_t width,
                        std::int32_t height, Dc source, std::int32_t source_x,
                        std::int32_t source_y) {
  Pixel_Buffer* to = Buffer_Of(destination);
  const Pixel_Buffer* from = Buffer_Of(source);
  if (!to || !from) return 0;
  to->Copy_From(*from, x, y, width, height, source_x, source_y);
  return 1;
}

// Out of line: the shimmer makes thousands of copies a frame with the log off, and an entry
// built inline would make each of them pay for the stack frame the entry needs.
[[gnu::noinline]] std::int32_t Logged_Bit_Blt(Call_Log& log, const Memory_Graphics& graphics,
                                              Dc destination, std::int32_t x, std::int32_t y,
                                              std::int32_t width, std::int32_t height, Dc source,
                                              std::int32_t source_x, std::int32_t source_y) {
  log.Add("BitBlt", graphics.Name_Of(destination),
          {double(x), double(y), double(width), double(height), double(source_x), double(source_y)},
          graphics.Name_Of(source));
  return Copy_Block(destination, x, y, width, height, source, source_x, source_y);
}
}  // namespace

Handle Memory_Graphics::Desktop_Window() {
  log_.Add("GetDesktopWindow");
  return Desktop_Handle;
}

Dc Memory_Graphics::Get_Dc(Handle window) {
  log_.Add("GetDC", {}, {static_cast<double>(window)});
  return window == Desktop_Handle ? Dc_Of(toolkit_.desktop) : Dc{};
}

std::int32_t Memory_Graphics::Release_Dc(Handle window, Dc dc) {
  log_.Add("ReleaseDC", {}, {static_cast<double>(window)});
  return window == Desktop_Handle && dc == Dc_Of(toolkit_.desktop) ? 1 : 0;
}

std::int32_t Memory_Graphics::Bit_Blt(Dc destination, std::int32_t x, std::int32_t y,
                                      std::int32_t width, std::int32_t height, Dc source,
                                      std::int32_t source_x, std::int32_t source_y) {
  if (log_.on)
    return Logged_Bit_Blt(log_, *this, destination, x, y, width, height, source, source_x,
                          source_y);
  return Copy_Block(destination, x, y, width, height, source, source_x, source_y);
}

std::string Memory_Graphics::Name_Of(Dc dc) const {
  if (dc == Dc_Of(toolkit_.desktop)) return "Desktop";
  for (auto* form : toolkit_.forms)
    for (const auto& box : form->boxes) {
      if (dc == Dc_Of(box->bitmap)) return box->name + ".bitmap";
      if (dc == Dc_Of(box->screen)) return box->name;
    }
  return "?";
}

}  // namespace plinvar::memory
