// The arithmetic of the shimmer: the random displacement of a block and the amplitude's swell
// and ebb, kept apart from the window so that its exact schedule can be pinned down.
#pragma once
#include "platform/random.h"

namespace plinvar {

// The bounds of a range of draws in double precision: low, and the span high - low + 1.
struct Rnd_Bounds {
  double low, span;
  Rnd_Bounds(float low, float high)
      : low(low), span(static_cast<double>(high) - static_cast<double>(low) + 1.0) {}
};

// low + r x (high - low + 1) in double precision, stored once in single precision:
// a value in [low, high + 1). A frame's thousands of draws share their bounds.
inline float Rnd_Range(Random& random, const Rnd_Bounds& bounds) {
  const double r = random.Next();
  return static_cast<float>(bounds.low + r * bounds.span);
}
inline float Rnd_Range(Random& random, float low, float high) {
  return Rnd_Range(random, Rnd_Bounds(low, high));
}

struct Wave_State {
  float Wave_Amp = 0.01f;
  bool Wave_Rising = true;
};

// One step of the amplitude after a frame. True at an ebb: the switch from ebbing to swelling.
inline bool Wave_Step(Wave_State& wave) {
  if (wave.Wave_Rising) {
    wave.Wave_Amp = static_cast<float>(static_cast<double>(wave.Wave_Amp) + 0.01);
    if (wave.Wave_Amp > 7.0f) wave.Wave_Rising = false;
    return false;
  }
  wave.Wave_Amp = static_cast<float>(static_cast<double>(wave.Wave_Amp) - 0.01);
  if (wave.Wave_Amp > 0.01f) return false;
  wave.Wave_Rising = true;
  return true;
}

}  // namespace plinvar
