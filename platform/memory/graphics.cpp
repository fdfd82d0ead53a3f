// BitBlt, StretchBlt and fills on the memory backend's pixel buffers, clipped to both sides,
// the desktop DC, and DrawEdge's rectangle edges pixel for pixel as the platform draws them.
#include <algorithm>
#include <utility>
#include <vector>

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

// The source positions that land on one destination position of an axis.
struct Axis_Run {
  std::int32_t first = -1, last = -1;
};

// One axis of a scaled copy, walked as GDI walks it: a Bresenham line between the two lengths
// whose first step is judged at the centre of the next pixel. Growing, every destination
// position takes one source position; shrinking, every destination position takes a run of
// source positions.
std::vector<Axis_Run> Axis_Runs(std::int64_t source, std::int64_t destination) {
  std::vector<Axis_Run> runs(static_cast<std::size_t>(destination));
  if (destination >= source) {
    std::int64_t err = 3 * source - 2 * destination;
    std::int32_t from = 0;
    for (auto& run : runs) {
      run = {from, from};
      if (err > 0) {
        ++from;
        err += 2 * source - 2 * destination;
      } else {
        err += 2 * source;
      }
    }
    return runs;
  }
  std::int64_t err = 3 * destination - 2 * source;
  std::size_t to = 0;
  for (std::int32_t from = 0; from < source; ++from) {
    if (runs[to].first < 0) runs[to].first = from;
    runs[to].last = from;
    if (err > 0) {
      ++to;
      err += 2 * destination - 2 * source;
    } else {
      err += 2 * destination;
    }
  }
  return runs;
}

bool Inside(const Pixel_Buffer& buffer, std::int64_t x, std::int64_t y) {
  return x >= 0 && y >= 0 && x < buffer.width && y < buffer.height;
}

}  // namespace

void Stretch_Copy(Pixel_Buffer& to, std::int32_t x, std::int32_t y, std::int32_t width,
                  std::int32_t height, const Pixel_Buffer& from, std::int32_t source_x,
                  std::int32_t source_y, std::int32_t source_width, std::int32_t source_height) {
  if (width <= 0 || height <= 0 || source_width <= 0 || source_height <= 0) return;
  // GDI leaves out the last source column (row) when the destination is one pixel wide (high).
  if (width == 1 && source_width > 1) --source_width;
  if (height == 1 && source_height > 1) --source_height;
  const auto columns = Axis_Runs(source_width, width);
  const auto rows = Axis_Runs(source_height, height);
  const std::int32_t mode = to.stretch_mode;
  for (std::int32_t r = 0; r < height; ++r) {
    const std::int64_t ty = std::int64_t{y} + r;
    if (ty < 0 || ty >= to.height) continue;
    for (std::int32_t c = 0; c < width; ++c) {
      const std::int64_t tx = std::int64_t{x} + c;
      if (tx < 0 || tx >= to.width) continue;
      const Axis_Run column = columns[static_cast<std::size_t>(c)];
      const Axis_Run row = rows[static_cast<std::size_t>(r)];
      if (mode != Blackonwhite && mode != Whiteonblack) {
        // A shrinking row keeps the last column of its run, a shrinking column the first row
        // of its run: the order in which GDI writes them.
        const std::int64_t fx = std::int64_t{source_x} + column.last;
        const std::int64_t fy = std::int64_t{source_y} + row.first;
        if (Inside(from, fx, fy))
          to.Set(std::int32_t(tx), std::int32_t(ty), from.At(std::int32_t(fx), std::int32_t(fy)));
        continue;
      }
      Rgb combined = mode == Blackonwhite ? 0x00FFFFFF : 0;
      bool any = false;
      for (std::int32_t sy = row.first; sy <= row.last; ++sy)
        for (std::int32_t sx = column.first; sx <= column.last; ++sx) {
          const std::int64_t fx = std::int64_t{source_x} + sx, fy = std::int64_t{source_y} + sy;
          if (!Inside(from, fx, fy)) continue;
          const Rgb pixel = from.At(std::int32_t(fx), std::int32_t(fy));
          combined = mode == Blackonwhite ? combined & pixel : combined | pixel;
          any = true;
        }
      if (any) to.Set(std::int32_t(tx), std::int32_t(ty), combined);
    }
  }
}

Handle Memory_Graphics::Desktop_Window() {
  log_.Add("GetDesktopWindow");
  return Desktop_Handle;
}

Dc Memory_Graphics::Get_Dc(Handle window) {
  log_.Add("GetDC", {}, {static_cast<double>(window)});
  if (window != Desktop_Handle) return Dc{};
  ++live_drawing_handles;
  return Dc_Of(toolkit_.desktop);
}

std::int32_t Memory_Graphics::Release_Dc(Handle window, Dc dc) {
  log_.Add("ReleaseDC", {}, {static_cast<double>(window)});
  if (window != Desktop_Handle || dc != Dc_Of(toolkit_.desktop)) return 0;
  --live_drawing_handles;
  return 1;
}

std::int32_t Memory_Graphics::Bit_Blt(Dc destination, std::int32_t x, std::int32_t y,
                                      std::int32_t width, std::int32_t height, Dc source,
                                      std::int32_t source_x, std::int32_t source_y) {
  if (log_.on || source == desktop_)
    return Bit_Blt_Slow(destination, x, y, width, height, source, source_x, source_y);
  return Copy_Block(destination, x, y, width, height, source, source_x, source_y);
}

// Out of line: the shimmer makes thousands of copies a frame with the log off, and an entry
// built inline would make each of them pay for the stack frame the entry needs. The desktop's
// copies come here too: they read it in screen coordinates.
std::int32_t Memory_Graphics::Bit_Blt_Slow(Dc destination, std::int32_t x, std::int32_t y,
                                           std::int32_t width, std::int32_t height, Dc source,
                                           std::int32_t source_x, std::int32_t source_y) {
  if (log_.on)
    log_.Add("BitBlt", Name_Of(destination),
             {double(x), double(y), double(width), double(height), double(source_x),
              double(source_y)},
             Name_Of(source));
  Desktop_Place(source, source_x, source_y);
  return Copy_Block(destination, x, y, width, height, source, source_x, source_y);
}

void Memory_Graphics::Desktop_Place(Dc source, std::int32_t& x, std::int32_t& y) const {
  if (source != desktop_) return;
  x -= toolkit_.layout.virtual_screen.left;
  y -= toolkit_.layout.virtual_screen.top;
}

std::int32_t Memory_Graphics::Fill_Rect(Dc destination, Rect area, Rgb color) {
  if (log_.on)
    log_.Add("FillRect", Name_Of(destination),
             {double(area.left), double(area.top), double(area.right), double(area.bottom),
              double(color)});
  Pixel_Buffer* to = Buffer_Of(destination);
  if (!to) return 0;
  const std::int32_t left = std::max(area.left, 0), top = std::max(area.top, 0);
  const std::int32_t right = std::min(area.right, to->width);
  const std::int32_t bottom = std::min(area.bottom, to->height);
  for (std::int32_t y = top; y < bottom; ++y)
    std::fill_n(to->pixels.begin() + static_cast<std::ptrdiff_t>(y) * to->width + left,
                std::max(right - left, 0), color);
  return 1;
}

std::int32_t Memory_Graphics::Set_Stretch_Blt_Mode(Dc destination, std::int32_t mode) {
  if (log_.on) log_.Add("SetStretchBltMode", Name_Of(destination), {double(mode)});
  Pixel_Buffer* to = Buffer_Of(destination);
  if (!to || mode < Blackonwhite || mode > 4) return 0;
  return std::exchange(to->stretch_mode, mode);
}

std::int32_t Memory_Graphics::Stretch_Blt(Dc destination, std::int32_t x, std::int32_t y,
                                          std::int32_t width, std::int32_t height, Dc source,
                                          std::int32_t source_x, std::int32_t source_y,
                                          std::int32_t source_width, std::int32_t source_height) {
  if (log_.on)
    log_.Add("StretchBlt", Name_Of(destination),
             {double(x), double(y), double(width), double(height), double(source_x),
              double(source_y), double(source_width), double(source_height)},
             Name_Of(source));
  Pixel_Buffer* to = Buffer_Of(destination);
  const Pixel_Buffer* from = Buffer_Of(source);
  if (!to || !from || width <= 0 || height <= 0 || source_width <= 0 || source_height <= 0)
    return 0;
  Desktop_Place(source, source_x, source_y);
  Stretch_Copy(*to, x, y, width, height, *from, source_x, source_y, source_width, source_height);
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
