// The shared generator with a clock the test sets. The clock stands still unless the test moves
// it, as a coarse system clock does between draws that follow each other quickly.
#pragma once
#include <cstdint>

#include "platform/random.h"

namespace plinvar::memory {

class Memory_Random final : public Random {
 public:
  explicit Memory_Random(std::uint64_t seed = 1) : generator_(seed) {}
  float Next() override { return generator_.Next(); }
  void Reseed_From_Clock() override {
    ++reseeds;
    generator_.Mix(clock);
  }
  void Seed(std::uint64_t seed) { generator_ = Single_Generator(seed); }

  std::uint64_t clock = 0;
  long reseeds = 0;

 private:
  Single_Generator generator_;
};

}  // namespace plinvar::memory
