#include "catalogue/Play_Order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "platform/memory/Call_Log.h"
#include "platform/memory/Memory_Random.h"
#include "tests/Scripted_Random.h"

namespace plinvar {
namespace {

using memory::Memory_Random;

// The draws a generator gave, from its log.
std::vector<float> Draws_Of(const memory::Call_Log& log) {
  std::vector<float> draws;
  for (const auto& call : log.Named("Rnd")) draws.push_back(static_cast<float>(call.args.at(0)));
  return draws;
}

// A generator whose reseed throws the state away and starts again from the clock: the fault the
// play order must not suffer from. With a clock that stands still every draw is the same.
// It logs its draws as the memory generator does.
struct Replacing_Random final : Random {
  explicit Replacing_Random(std::uint64_t seed) : generator(seed) {}
  float Next() override {
    const float r = generator.Next();
    log.Add("Rnd", {}, {r});
    return r;
  }
  void Reseed_From_Clock() override { generator = Single_Generator(clock); }
  Single_Generator generator;
  std::uint64_t clock = 0;
  memory::Call_Log log;
};

struct Order_World {
  Plinvar_B module;
  explicit Order_World(std::int16_t n, std::int16_t mode) {
    module.File_Count = n;
    module.Order_Mode = mode;
    module.Play_Order.assign(static_cast<std::size_t>(n) + 1, -7);
  }
  std::vector<std::int16_t> Make(Random& random) {
    Order_Make(module, random);
    return {module.Play_Order.begin() + 1, module.Play_Order.end()};
  }
};

std::vector<std::int16_t> Ascending(int n) {
  std::vector<std::int16_t> order(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), std::int16_t{1});
  return order;
}

bool Is_Permutation(std::vector<std::int16_t> order) {
  std::sort(order.begin(), order.end());
  return order == Ascending(static_cast<int>(order.size()));
}

// The walk the order was first drawn with: for each draw, count the free indexes from the
// start until the k-th.
std::vector<std::int16_t> Walked_Order(std::int16_t n, Random& random) {
  std::vector<std::int16_t> order(static_cast<std::size_t>(n) + 1, -7);
  std::vector<char> placed(static_cast<std::size_t>(n) + 1, 0);
  std::size_t next = 0;
  int remaining = n;
  for (;;) {
    random.Reseed_From_Clock();
    const double r = random.Next();
    const int k = static_cast<int>(std::floor(r * remaining)) + 1;
    int seen = 0;
    for (int j = 1; j <= n; ++j) {
      if (placed[static_cast<std::size_t>(j)]) continue;
      if (++seen == k) {
        placed[static_cast<std::size_t>(j)] = 1;
        order[++next] = static_cast<std::int16_t>(j);
        break;
      }
    }
    if (--remaining == 0) break;
  }
  return {order.begin() + 1, order.end()};
}

// Pearson's statistic of observed counts against equal expectation.
double Chi_Square(const std::vector<long>& counts) {
  const double total = std::accumulate(counts.begin(), counts.end(), 0.0);
  const double expected = total / static_cast<double>(counts.size());
  double sum = 0;
  for (const long c : counts) sum += (c - expected) * (c - expected) / expected;
  return sum;
}

// Which index comes first in the orders of many runs, each from its own seed, with a clock that
// never moves: every run reseeds before every draw at the same clock reading.
template <class Generator>
std::vector<long> First_Position_Counts(int n, int runs) {
  std::vector<long> counts(static_cast<std::size_t>(n), 0);
  for (int seed = 1; seed <= runs; ++seed) {
    Generator random(static_cast<std::uint64_t>(seed));
    Order_World world(static_cast<std::int16_t>(n), 1);
    ++counts[static_cast<std::size_t>(world.Make(random)[0] - 1)];
  }
  return counts;
}

// With 9 degrees of freedom the statistic stays below 40 with probability 1 - 1e-5; the seeds
// are fixed, so the outcome is too.
constexpr double Chi_Square_Bound_9 = 40.0;

TEST(Order_Make, Name_Order_Is_Each_Index_In_Turn_And_Draws_Nothing) {
  for (const std::int16_t n : {1, 2, 5, 32767}) {
    Order_World world(n, 0);
    Scripted_Random random({0.5f});
    EXPECT_EQ(world.Make(random), Ascending(n)) << n;
    EXPECT_EQ(random.draws_taken(), 0u);
    EXPECT_EQ(random.reseeds, 0);
    EXPECT_EQ(world.module.Play_Order[0], -7);  // position 0 is never used
  }
}

TEST(Order_Make, One_Picture_Is_Position_One_In_Both_Modes) {
  for (const std::int16_t mode : {0, 1}) {
    for (const float r : {0.0f, 0.5f, std::nextafter(1.0f, 0.0f)}) {
      Order_World world(1, mode);
      Scripted_Random random({r});
      EXPECT_EQ(world.Make(random), std::vector<std::int16_t>{1}) << mode << " " << r;
    }
  }
}

TEST(Order_Make, Every_Nonzero_Mode_Draws_A_Permutation) {
  for (const std::int16_t mode : {1, 2, -1, 32767, -32768}) {
    for (const std::int16_t n : {2, 3, 10, 1000}) {
      Memory_Random random(static_cast<std::uint64_t>(n) * 31 + static_cast<std::uint16_t>(mode));
      Order_World world(n, mode);
      const auto order = world.Make(random);
      EXPECT_TRUE(Is_Permutation(order)) << "mode " << mode << " n " << n;
      // Name order is one of n! outcomes: for 10 and more it shows the mode was not taken.
      if (n >= 10) {
        EXPECT_NE(order, Ascending(n)) << "mode " << mode << " n " << n;
      }
    }
  }
}

TEST(Order_Make, Reseeds_From_The_Clock_Before_Every_Single_Draw) {
  memory::Call_Log log;
  Memory_Random random(log, 3);
  Order_World world(7, 1);
  world.Make(random);
  std::string events;
  for (const auto& call : log.calls)
    events += call.name == "Randomize" ? "R" : call.name == "Rnd" ? "N" : "?";
  EXPECT_EQ(events, "RNRNRNRNRNRNRN");
}

TEST(Order_Make, A_Draw_Of_Zero_Takes_The_First_Free_Index_And_One_Just_Below_One_The_Last) {
  const float below_one = std::nextafter(1.0f, 0.0f);  // 1 - 2^-24, the largest draw
  for (const std::int16_t n : {2, 5, 32767}) {
    {
      Order_World world(n, 1);
      Scripted_Random zero({0.0f});
      EXPECT_EQ(world.Make(zero), Ascending(n)) << n;
    }
    {
      Order_World world(n, 1);
      Scripted_Random top({below_one});
      auto descending = Ascending(n);
      std::reverse(descending.begin(), descending.end());
      // In single precision r * 32767 would round up to 32767 and name no index at all.
      EXPECT_EQ(world.Make(top), descending) << n;
    }
  }
}

TEST(Order_Make, Each_Draw_Counts_The_Free_Indexes_In_Ascending_Order) {
  struct Case {
    std::vector<float> draws;
    std::vector<std::int16_t> order;
  };
  const Case cases[] = {
      // k = 3 of {1,2,3,4}, 1 of {1,2,4}, 2 of {2,4}, 1 of {2}.
      {{0.5f, 0.0f, 0.99f, 0.3f}, {3, 1, 4, 2}},
      // Draws on the borders between picks: 0.25 * 4 = 1 gives k = 2.
      {{0.25f, 0.75f, 0.5f, 0.0f}, {2, 4, 3, 1}},
      {{0.2499999f, 0.6666666f, 0.4999999f, 0.9f}, {1, 3, 2, 4}},
  };
  for (const auto& c : cases) {
    Order_World world(4, 1);
    Scripted_Random random(c.draws);
    EXPECT_EQ(world.Make(random), c.order) << c.draws[0];
  }
}

TEST(Order_Make, Picks_The_Same_Indexes_As_The_Walk_From_The_Start) {
  for (const std::int16_t n :
       {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 100, 1000, 4095, 4096, 4097, 32767}) {
    for (const std::uint64_t seed : {1u, 99u}) {
      Memory_Random for_tree(seed), for_walk(seed);
      Order_World world(n, 1);
      ASSERT_EQ(world.Make(for_tree), Walked_Order(n, for_walk)) << "n " << n << " seed " << seed;
    }
  }
  // Draws outside [0, 1) name no free index: the walk places nothing for them, and neither
  // does the tree.
  Scripted_Random for_tree({0.4f, 1.0f, -0.25f, 0.9f, 0.0f}),
      for_walk({0.4f, 1.0f, -0.25f, 0.9f, 0.0f});
  Order_World world(5, 1);
  EXPECT_EQ(world.Make(for_tree), Walked_Order(5, for_walk));
}

TEST(Order_Make, Never_Writes_Beyond_The_Positions_It_Was_Given) {
  for (const std::int16_t mode : {0, 1}) {
    Plinvar_B module;
    module.File_Count = 5;
    module.Order_Mode = mode;
    module.Play_Order.assign(3, -7);
    Scripted_Random random({0.0f});
    Order_Make(module, random);
    EXPECT_EQ(module.Play_Order, (std::vector<std::int16_t>{-7, 1, 2})) << mode;
  }
}

TEST(Order_Make, A_Clock_That_Stands_Still_Still_Spreads_The_First_Position_Evenly) {
  const auto counts = First_Position_Counts<Memory_Random>(10, 4000);
  EXPECT_LT(Chi_Square(counts), Chi_Square_Bound_9);
  // The same statistic does catch a generator that restarts from the clock at each reseed.
  EXPECT_GT(Chi_Square(First_Position_Counts<Replacing_Random>(10, 4000)), 1000.0);
}

TEST(Order_Make, A_Clock_That_Stands_Still_Still_Spreads_Whole_Permutations_Evenly) {
  // n = 4: all 24 orders equally likely. 23 degrees of freedom: below 70 with probability
  // 1 - 1e-6.
  std::map<std::vector<std::int16_t>, long> seen;
  for (int seed = 1; seed <= 24000; ++seed) {
    Memory_Random random(static_cast<std::uint64_t>(seed));
    Order_World world(4, 1);
    ++seen[world.Make(random)];
  }
  ASSERT_EQ(seen.size(), 24u);
  std::vector<long> counts;
  for (const auto& [order, count] : seen) counts.push_back(count);
  EXPECT_LT(Chi_Square(counts), 70.0);
}

TEST(Order_Make, Draws_Within_One_Clock_Tick_Differ) {
  memory::Call_Log log;
  Memory_Random random(log, 5);
  random.clock = 123456789;
  Order_World world(50, 1);
  world.Make(random);
  const std::vector<float> draws = Draws_Of(log);
  ASSERT_EQ(draws.size(), 50u);
  EXPECT_GT(std::set<float>(draws.begin(), draws.end()).size(), 45u);

  // Against the fault: a reseed that restarts from the clock gives one draw over and over.
  Replacing_Random replacing(5);
  Order_World again(50, 1);
  again.Make(replacing);
  const std::vector<float> replaced = Draws_Of(replacing.log);
  ASSERT_EQ(replaced.size(), 50u);
  EXPECT_EQ(std::set<float>(replaced.begin(), replaced.end()).size(), 1u);
}

TEST(Order_Make, Successive_Cycles_Draw_Fresh_Permutations) {
  Memory_Random random(11);  // one generator for the whole show, its clock standing still
  Order_World world(8, 1);
  std::set<std::vector<std::int16_t>> orders;
  std::vector<std::int16_t> previous;
  int last_again_first = 0;
  for (int cycle = 0; cycle < 200; ++cycle) {
    const auto order = world.Make(random);
    ASSERT_TRUE(Is_Permutation(order));
    if (!previous.empty() && previous.back() == order.front()) ++last_again_first;
    orders.insert(order);
    previous = order;
  }
  // 40320 orders: 200 draws repeat one only rarely.
  EXPECT_GE(orders.size(), 195u);
  // Nothing keeps the last picture of a cycle from opening the next (1 in 8 expected).
  EXPECT_GT(last_again_first, 0);
}

// ---- The generator behind both backends ----

// xoshiro128+ on four 32-bit words, written out as published, with the same seeding and reseed:
// what Single_Generator must draw, whatever way it keeps its words.
struct Xoshiro128_Plus {
  std::uint32_t s[4];
  static std::uint64_t Splitmix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  explicit Xoshiro128_Plus(std::uint64_t seed) {
    for (auto& word : s) word = static_cast<std::uint32_t>(Splitmix(seed += 0x9E3779B97F4A7C15ull));
  }
  float Next() {
    const std::uint32_t result = s[0] + s[3];
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = (s[3] << 11) | (s[3] >> 21);
    return static_cast<float>(result >> 8) / 16777216.0f;
  }
  void Mix(std::uint64_t entropy) {
    const std::uint64_t z = Splitmix(entropy + 0x9E3779B97F4A7C15ull);
    s[0] ^= static_cast<std::uint32_t>(z);
    s[1] ^= static_cast<std::uint32_t>(z >> 32);
  }
};

TEST(Single_Generator, Draws_Xoshiro128_Plus_And_Folds_A_Reseed_Into_The_Next_Draw) {
  for (const std::uint64_t seed : {1ull, 99ull, 0x9E3779B97F4A7C15ull}) {
    Single_Generator generator(seed);
    Xoshiro128_Plus literal(seed);
    std::uint64_t clock = 123;
    for (int draw = 0; draw < 3000; ++draw) {
      // Reseeds at some draws, with a clock that mostly stands still; two in a row at some.
      if (draw % 3 == 0) {
        if (draw % 7 == 0) clock += 1000;
        if (draw % 11 == 0) generator.Mix(clock + 5);  // outweighed by the reseed after it
        generator.Mix(clock);
        literal.Mix(clock);
      }
      ASSERT_EQ(generator.Next(), literal.Next()) << "seed " << seed << " draw " << draw;
    }
  }
}

}  // namespace
}  // namespace plinvar
