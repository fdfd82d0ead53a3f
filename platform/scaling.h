// The walk of one axis of a COLORONCOLOR scaled copy, as GDI walks it: the memory backend's
// pixels and the X11 backend's copies of whole rows and columns both follow it.
#pragma once
#include <cstdint>
#include <vector>

namespace plinvar {

// The source positions that land on one destination position of an axis.
struct Axis_Run {
  std::int32_t first = -1, last = -1;
};

// One axis of a scaled copy, walked as GDI walks it: a Bresenham line between the two lengths
// whose first step is judged at the centre of the next pixel. Growing, every destination
// position takes one source position; shrinking, every destination position takes a run of
// source positions.
std::vector<Axis_Run> Axis_Runs(std::int64_t source, std::int64_t destination);

}  // namespace plinvar
