// Graphics calls on drawing handles: the desktop's handle, block copies, scaled copies, fills,
// edges.
#pragma once
#include <cstdint>

#include "platform/types.h"

namespace plinvar {

class Graphics {
 public:
  virtual ~Graphics() = default;
  virtual Handle Desktop_Window() = 0;
  // A drawing handle from which the window's present content can be copied.
  virtual Dc Get_Dc(Handle window) = 0;
  virtual std::int32_t Release_Dc(Handle window, Dc dc) = 0;
  // BitBlt with SRCCOPY: copies pixels unchanged, clipped to the destination.
  virtual std::int32_t Bit_Blt(Dc destination, std::int32_t x, std::int32_t y, std::int32_t width,
                               std::int32_t height, Dc source, std::int32_t source_x,
                               std::int32_t source_y) = 0;
  // Fills the rectangle, clipped to the destination, with the colour.
  virtual std::int32_t Fill_Rect(Dc destination, Rect area, Rgb color) = 0;
  // SetStretchBltMode: how StretchBlt on this handle treats the rows and columns it drops.
  // Returns the mode it had.
  virtual std::int32_t Set_Stretch_Blt_Mode(Dc destination, std::int32_t mode) = 0;
  // StretchBlt with SRCCOPY: scales the source rectangle onto the destination rectangle,
  // clipped to the destination.
  virtual std::int32_t Stretch_Blt(Dc destination, std::int32_t x, std::int32_t y,
                                   std::int32_t width, std::int32_t height, Dc source,
                                   std::int32_t source_x, std::int32_t source_y,
                                   std::int32_t source_width, std::int32_t source_height) = 0;
  // DrawEdge: a 3-D edge of the kind (EDGE_RAISED 5, EDGE_SUNKEN 10) along the sides the flags
  // name (BF_RECT 15: all four), in the system's 3-D colours; nonzero on success.
  virtual std::int32_t Draw_Edge(Dc destination, const Rect& rect, std::int32_t edge,
                                 std::int32_t flags) = 0;
};

// Stretch modes. COLORONCOLOR drops or repeats whole rows and columns without blending; the
// other two combine the pixels they drop by AND and by OR.
constexpr std::int32_t Blackonwhite = 1;
constexpr std::int32_t Whiteonblack = 2;
constexpr std::int32_t Coloroncolor = 3;

}  // namespace plinvar
