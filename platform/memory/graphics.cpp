// BitBlt on the memory backend's pixel buffers, clipped to both sides, the desktop DC, and
// DrawEdge's rectangle edges pixel for pixel as the platform draws them.
#include "platform/memory/Memory_Graphics.h"

namespace plinvar::memory {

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
    log_.Add("BitBlt", Name_Of(destination),
             {double(x), double(y), double(width), double(height), double(source_x),
              double(source_y)},
             Name_Of(source));
  Pixel_Buffer* to = Buffer_Of(destination);
  const Pixel_Buffer* from = Buffer_Of(source);
  if (!to || !from) return 0;
  to->Copy_From(*from, x, y, width, height, source_x, source_y);
  return 1;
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

namespace {

// One line of an edge: the pixels from (x, y) stepping (dx, dy), `count` of them, clipped.
void Edge_Line(Pixel_Buffer& to, std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy,
               std::int32_t count, Rgb color) {
  for (std::int32_t i = 0; i < count; ++i, x += dx, y += dy)
    if (x >= 0 && y >= 0 && x < to.width && y < to.height) to.Set(x, y, color);
}

// The system colour (by GetSysColor index) of each of the four lines of an edge, by the kind's
// inner and outer bits (BDR_*: raised outer 1, sunken outer 2, raised inner 4, sunken inner 8);
// -1 draws nothing. An edge with inner bits alone draws them on the outer line.
constexpr int None = -1;
constexpr int Shadow = 16, Highlight = 20, Dark = 21, Light = 22;
constexpr int Lt_Inner[16] = {None, None, None, None, None, Highlight, Highlight, None,
                              None, Dark, Dark, None, None, None,      None,      None};
constexpr int Lt_Outer[16] = {None, Light, Shadow, None, Highlight, Light, Shadow, None,
                              Dark, Light, Shadow, None, None,      Light, Shadow, None};
constexpr int Rb_Inner[16] = {None, None,  None,  None, None, Shadow, Shadow, None,
                              None, Light, Light, None, None, None,   None,   None};
constexpr int Rb_Outer[16] = {None,  Dark, Highlight, None, Shadow, Dark, Highlight, None,
                              Light, Dark, Highlight, None, None,   Dark, Highlight, None};

}  // namespace

std::int32_t Memory_Graphics::Draw_Edge(Dc destination, const Rect& rect, std::int32_t edge,
                                        std::int32_t flags) {
  log_.Add("DrawEdge", Name_Of(destination),
           {double(rect.left), double(rect.top), double(rect.right), double(rect.bottom),
            double(edge), double(flags)});
  Pixel_Buffer* to = Buffer_Of(destination);
  if (!to) return 0;
  constexpr std::int32_t Left = 1, Top = 2, Right = 4, Bottom = 8;
  const int kind = edge & 0xF;
  const std::int32_t l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
  const std::int32_t w = r - l, h = b - t;
  auto color = [this](int index) { return system_colors.at(index); };
  // The outer lines first, left-top then right-bottom, each its whole side; then the inner
  // ones one pixel in, stopping short of a corner where the neighbouring side is drawn too.
  if (Lt_Outer[kind] != None) {
    if (flags & Top) Edge_Line(*to, l, t, 1, 0, w, color(Lt_Outer[kind]));
    if (flags & Left) Edge_Line(*to, l, t, 0, 1, h, color(Lt_Outer[kind]));
  }
  if (Rb_Outer[kind] != None) {
    if (flags & Bottom) Edge_Line(*to, l, b - 1, 1, 0, w, color(Rb_Outer[kind]));
    if (flags & Right) Edge_Line(*to, r - 1, t, 0, 1, h, color(Rb_Outer[kind]));
  }
  const std::int32_t lt = (flags & (Left | Top)) == (Left | Top);
  const std::int32_t rt = (flags & (Right | Top)) == (Right | Top);
  const std::int32_t lb = (flags & (Left | Bottom)) == (Left | Bottom);
  const std::int32_t rb = (flags & (Right | Bottom)) == (Right | Bottom);
  if (Lt_Inner[kind] != None) {
    if (flags & Top) Edge_Line(*to, l + lt, t + 1, 1, 0, w - lt - rt, color(Lt_Inner[kind]));
    if (flags & Left) Edge_Line(*to, l + 1, t + lt, 0, 1, h - lt - lb, color(Lt_Inner[kind]));
  }
  if (Rb_Inner[kind] != None) {
    if (flags & Bottom) Edge_Line(*to, l + lb, b - 2, 1, 0, w - lb - rb, color(Rb_Inner[kind]));
    if (flags & Right) Edge_Line(*to, r - 2, t + rt, 0, 1, h - rt - rb, color(Rb_Inner[kind]));
  }
  return 1;
}

}  // namespace plinvar::memory
