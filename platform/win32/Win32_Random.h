// The process's generator on Windows: the shared single-precision generator, seeded from the
// performance counter when the process starts.
#pragma once
#include "platform/random.h"

namespace plinvar::win32 {

class Win32_Random final : public Random {
 public:
  Win32_Random();
  float Next() override { return generator_.Next(); }
  void Reseed_From_Clock() override;

 private:
  Single_Generator generator_;
};

}  // namespace plinvar::win32
