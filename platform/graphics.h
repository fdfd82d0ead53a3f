// Graphics calls on drawing handles: the desktop's handle, block copies, scaled copies.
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
};

}  // namespace plinvar
