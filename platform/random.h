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

// The generator both backends run: xoshiro128+ of four 32-bit words, 24-bit mantissa draws. The
// words are kept in pairs, s0 and s1 in one 64-bit word and s2 and s3 in the other, so that a
// draw reads back its state the way the last one stored it: a call through the seam finds the
// state in memory, and a store read back in pieces stalls.
class Single_Generator {
 public:
  // The starting state: four splitmix64 steps from the seed, one for each 32-bit word.
  explicit Single_Generator(std::uint64_t seed = 0x9E3779B97F4A7C15ull) {
    std::uint64_t words[4];
    for (auto& word : words) {
      seed += 0x9E3779B97F4A7C15ull;
      word = Splitmix_Finish(seed) & 0xFFFFFFFFull;
    }
    s01_ = words[0] | words[1] << 32;
    s23_ = words[2] | words[3] << 32;
    if ((s01_ | s23_) == 0) s01_ = 1;
  }

  float Next() {
    // The entropy of a reseed is folded in here, by the draw: the draw then waits only for the
    // state the last draw left, and a reseed before every draw adds nothing to that wait.
    std::uint64_t s01 = s01_ ^ pending_, s23 = s23_;
    pending_ = 0;
    if ((s01 | s23) == 0) s01 = 1;  // the one state xoshiro never leaves
    const auto result = static_cast<std::uint32_t>(s01) + static_cast<std::uint32_t>(s23 >> 32);
    // xoshiro's steps two words at a time: t = s1 << 9; s2 ^= s0 with s3 ^= s1; s0 ^= s3 with
    // s1 ^= s2; s2 ^= t; s3 turned left by 11.
    const std::uint64_t t = static_cast<std::uint32_t>(s01 >> 32 << 9);
    s23 ^= s01;
    s01 ^= s23 << 32 | s23 >> 32;
    s23 ^= t;
    const auto s3 = static_cast<std::uint32_t>(s23 >> 32);
    s23 = (s23 & 0xFFFFFFFFull) | std::uint64_t{(s3 << 11) | (s3 >> 21)} << 32;
    s01_ = s01;
    s23_ = s23;
    // The top 24 bits fill a float's mantissa exactly: the largest draw is 1 - 2^-24.
    return static_cast<float>(result >> 8) * (1.0f / 16777216.0f);
  }

  // Mixes the entropy into the present state, which is kept: one splitmix64 step of the entropy
  // alone, xored into half of the state by the next draw, whose step spreads it through the
  // rest. A clock that has not moved since the last reseed still leaves the next draw fresh.
  // Of reseeds with no draw between them, the last one counts.
  void Mix(std::uint64_t entropy) { pending_ = Splitmix_Finish(entropy + 0x9E3779B97F4A7C15ull); }

 private:
  static constexpr std::uint64_t Splitmix_Finish(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  std::uint64_t s01_ = 0, s23_ = 0;
  std::uint64_t pending_ = 0;  // a reseed's entropy, not yet folded in
};

}  // namespace plinvar
