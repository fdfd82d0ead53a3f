#include <gtest/gtest.h>

#include <vector>

#include "saver/Shimmer.h"
#include "tests/Scripted_Random.h"

namespace plinvar {
namespace {

// The amplitude used by frame n (counted from 1), and the frames after which an ebb came.
struct Schedule {
  std::vector<float> used{0.0f};
  std::vector<int> ebbs;
  std::vector<int> peaks_turn;  // frames after which swelling turned to ebbing
};

Schedule Run_Schedule(int frames) {
  Schedule s;
  Wave_State wave;
  for (int frame = 1; frame <= frames; ++frame) {
    s.used.push_back(wave.Wave_Amp);
    const bool was_rising = wave.Wave_Rising;
    if (Wave_Step(wave)) s.ebbs.push_back(frame);
    if (was_rising && !wave.Wave_Rising) s.peaks_turn.push_back(frame);
  }
  return s;
}

TEST(Shimmer, AmplitudeSwellsToJustOverSevenThenEbbsEvery1400Frames) {
  const Schedule s = Run_Schedule(5000);
  EXPECT_EQ(s.ebbs, (std::vector<int>{1399, 2799, 4199}));
  EXPECT_EQ(s.peaks_turn, (std::vector<int>{699, 2099, 3499, 4899}));
  const struct { int frame; float amplitude; } used[] = {
      {1, 0.0099999998f},    {2, 0.0199999996f},   {699, 6.9900651f},
      {700, 7.0000653f},     {701, 6.9900651f},    {1399, 0.0100004207f},
      {1401, 0.0100004207f}, {2099, 6.9900651f},
      {2100, 7.0000653f},
  };
  for (const auto& u : used) EXPECT_FLOAT_EQ(s.used[u.frame], u.amplitude) << "frame " << u.frame;
  // After the first ebb a remainder of the rounding is left, not 0 and not 0.01.
  EXPECT_NEAR(s.used[1400], 0.00000042073, 0.000000000005);
  // From the second cycle on, every frame repeats the one 1400 frames before it exactly.
  for (int frame = 1400; frame + 1400 <= 5000; ++frame)
    ASSERT_EQ(s.used[frame], s.used[frame + 1400]) << "frame " << frame;
}

TEST(Shimmer, RndRangeLiesInLowToHighPlusOne) {
  const float just_below_one = 1.0f - 1.0f / 16777216.0f;
  const struct { float low, high, r, expected; } cases[] = {
      {0, 0, 0.0f, 0.0f},       {0, 0, 0.5f, 0.5f},       {-2, 2, 0.0f, -2.0f},
      {-2, 2, 0.5f, 0.5f},      {-7.0000653f, 7.0000653f, 0.0f, -7.0000653f},
  };
  for (const auto& c : cases) {
    Scripted_Random random({c.r});
    EXPECT_FLOAT_EQ(Rnd_Range(random, c.low, c.high), c.expected);
  }
  Scripted_Random top({just_below_one});
  EXPECT_LT(Rnd_Range(top, 0, 0), 1.0f);
  Scripted_Random top2({just_below_one});
  const float v = Rnd_Range(top2, -2, 2);
  EXPECT_LT(v, 3.0f);
  EXPECT_GT(v, 2.99f);
}

TEST(Shimmer, RndRangeIsFormedInDoubleAndStoredOnce) {
  // In single precision throughout, -a + r * (2a + 1) rounds twice; the double form rounds once.
  const float a = 6.9900651f;
  const float r = 0.3333333f;
  Scripted_Random random({r});
  const double exact = -static_cast<double>(a) + static_cast<double>(r) * (2.0 * a + 1.0);
  EXPECT_EQ(Rnd_Range(random, -a, a), static_cast<float>(exact));
}

}  // namespace
}  // namespace plinvar
