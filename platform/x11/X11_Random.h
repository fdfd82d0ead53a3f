// The process's generator on Linux: the shared single-precision generator, seeded from the
// monotonic clock in nanoseconds, fine enough that two reseeds in a row read different values.
#pragma once
#include "platform/random.h"

namespace plinvar::x11 {

class X11_Random final : public Random {
 public:
  X11_Random();
  float Next() override { return generator_.Next(); }
  void Reseed_From_Clock() override;

 private:
  Single_Generator generator_;
};

}  // namespace plinvar::x11
