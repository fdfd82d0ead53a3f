// The shared generator with a clock the test sets. The clock stands still unless the test moves
// it, as a coarse system clock does between draws that follow each other quickly. Each draw is
// logged as "Rnd" with the value it gave, each reseed as "Randomize" with the clock it read.
#pragma once
#include <cstdint>

#include "platform/memory/Call_Log.h"
#include "platform/random.h"

namespace plinvar::memory {

class Memory_Random final : public Random, Log_Holder {
 public:
  explicit Memory_Random(std::uint64_t seed = 1) : generator_(seed) {}
  explicit Memory_Random(Call_Log& log, std::uint64_t seed = 1)
      : Log_Holder(log), generator_(seed) {}
  float Next() override {
    const float r = generator_.Next();
    return log_.on ? Logged_Draw(r) : r;
  }
  void Reseed_From_Clock() override {
    if (log_.on) log_.Add("Randomize", {}, {static_cast<double>(clock)});
    generator_.Mix(clock);
  }
  void Seed(std::uint64_t seed) { generator_ = Single_Generator(seed); }

  std::uint64_t clock = 0;

 private:
  // Out of line: the shimmer draws twice a block, thousands of times a frame, with the log off,
  // and an entry built inline would make every draw pay for the stack frame the entry needs.
  [[gnu::noinline]] float Logged_Draw(float r) {
    log_.Add("Rnd", {}, {r});
    return r;
  }

  Single_Generator generator_;
};

}  // namespace plinvar::memory
