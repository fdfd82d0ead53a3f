// Graphics calls on drawing handles: the desktop's handle, block copies, scaled copies, edges.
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
  // DrawEdge: a 3-D edge of the kind (EDGE_RAISED 5, EDGE_SUNKEN 10) along the sides the flags
  // name (BF_RECT 15: all four), in the system's 3-D colours; nonzero on success.
  virtual std::int32_t Draw_Edge(Dc destination, const Rect& rect, std::int32_t edge,
                                 std::int32_t flags) = 0;
};

}  // namespace plinvar
