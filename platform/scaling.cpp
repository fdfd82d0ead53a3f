// The axis walk of a scaled copy.
#include "platform/scaling.h"

namespace plinvar {

// Steps along the longer length one position at a time, carrying an integer error term, and
// advances along the shorter only when that error is positive.
std::vector<Axis_Run> Axis_Runs(std::int64_t source, std::int64_t destination) {
  std::vector<Axis_Run> runs(static_cast<std::size_t>(destination));
  if (destination >= source) {
    std::int64_t err = 3 * source - 2 * destination;
    std::int32_t from = 0;
    for (auto& run : runs) {
      // Growing 2 to 4 takes sources 0, 0, 1, 1.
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
    // A first of -1 marks a run not yet begun; shrinking 4 to 2 gives runs 0-1 and 2-3.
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

}  // namespace plinvar
