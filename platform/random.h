// The process's one uniform generator of single-precision reals in [0, 1), shared by the play
// order and the shimmer, and its reseed from the clock.
#pragma once
#include <cstdint>

namespace plinvar {

class Random {
 public:
  virtual ~Random() = default;
  // A uniform draw r with 0 <= r < 1; never 1.
  virtual float Next() = 0;
  // Mixes the clock's present reading into the generator's state. A reseed never throws the
  // state away, so two reseeds within one clock tick still give different draws.
  virtual void Reseed_From_Clock() = 0;
};

// The generator both backends run: xoshiro128+ style state of 128 bits, 24-bit mantissa draws.
class Single_Generator {
 public:
  explicit Single_Generator(std::uint64_t seed = 0x9E3779B97F4A7C15ull) { Mix(seed); }

  float Next() {
    const std::uint32_t result = s_[0] + s_[3];
    const std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = (s_[3] << 11) | (s_[3] >> 21);
    // The top 24 bits fill a float's mantissa exactly: the largest draw is 1 - 2^-24.
    return static_cast<float>(result >> 8) * (1.0f / 16777216.0f);
  }

  // Folds the entropy into the present state through splitmix64, so the state stays whole.
  void Mix(std::uint64_t entropy) {
    std::uint64_t x = (static_cast<std::uint64_t>(s_[0]) << 32 | s_[1]) ^
                      (static_cast<std::uint64_t>(s_[2]) << 32 | s_[3]) ^ entropy;
    for (auto& word : s_) {
      x += 0x9E3779B97F4A7C15ull;
      std::uint64_t z = x;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      word = static_cast<std::uint32_t>(z ^ (z >> 31));
    }
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
  }

 private:
  std::uint32_t s_[4] = {0, 0, 0, 0};
};

}  // namespace plinvar
