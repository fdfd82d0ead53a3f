// The CD player as the saver drives it: scripted runs of the saver window over the simulated
// CD device, each judged by the whole log of MCI command strings it sent.
#include <gtest/gtest.h>

#include <functional>

#include "platform/memory/Memory_Platform.h"
#include "saver/Plinvar_A.h"
#include "tests/Mci_Log.h"

namespace plinvar {
namespace {

using memory::Memory_Platform;
using memory::Process_Ended;
using memory::Scripted_Event;
using namespace cd;

constexpr int Key_Left = 37, Key_Right = 39, Key_Esc = 27;
constexpr std::int64_t Pump_Ms = 50;  // a tick every fourth pump

// A small saver with music on: the shimmer is cheap and the 200 ms timer ticks on the clock.
struct Cd_World {
  Memory_Platform memory;
  Plinvar_B module;
  Cd_Player cd{module, memory.multimedia};
  Platform platform = memory.Seam();
  std::unique_ptr<Plinvar_A> saver;

  Cd_World() {
    memory.toolkit.Set_Screen(64, 48);
    memory.toolkit.Set_Command_Line("/s");
    memory.toolkit.pump_step_ms = Pump_Ms;
    module.Bgm_Mode = 0;
  }
  void Key_At(int key, std::int64_t ms) {
    memory.toolkit.Queue(
        {.kind = Scripted_Event::Key_Down, .caption = "Plinvar", .key = key, .at_ms = ms});
  }
  // Runs the saver through every tick due at or before `ms`; the test's world ends in the pump
  // after it unless the saver ends first.
  void Run_Through(std::int64_t ms) {
    end_ms = ms + Pump_Ms;
    memory.toolkit.End_At_Pump(end_ms / Pump_Ms);
    saver = std::make_unique<Plinvar_A>(module, platform, Saver_Launch{U'S', false}, &cd);
    try {
      saver->Load();
    } catch (const Process_Ended&) {
    }
  }
  Mci_Lines Log() const { return Mci_Log(memory.log); }
  std::string Dump() const { return Mci_Dump(memory.log); }
  bool Saver_Ended() const { return memory.log.Index_Of("Close", "Plinvar") >= 0; }
  // Until the test's world ended it.
  bool Shimmered_To_The_End() const { return !Saver_Ended() && Shimmered_Through(end_ms); }
  std::int64_t end_ms = 0;
  // The shimmer ran a frame before every pump up to the pump at `ms` and no further (after the
  // desktop snapshot, 5 x 4 blocks a frame).
  bool Shimmered_Through(std::int64_t ms) const {
    return memory.toolkit.pumps == ms / Pump_Ms &&
           memory.log.Named("BitBlt").size() ==
               1 + 20u * static_cast<std::size_t>(memory.toolkit.pumps);
  }
};

const Mci_Lines Restart = Queries + Mci_Lines{Play};
Mci_Lines Back_To(int track, const std::string& position) {
  return Queries + Mci_Lines{Position(track), Play_From(position)};
}

TEST(Cd_Player, WithoutARepeatTrackTheDiscPlaysThroughAndStartsAgainWhenStopped) {
  Cd_World world;
  world.memory.multimedia.Disc_Insert({500, 500, 500});
  world.Run_Through(2000);
  // Played from 200 ms, the disc ends at 1700 ms: the tick at 1800 ms finds it stopped.
  EXPECT_EQ(world.Log(), Start + Restart + Times(7, Queries) + Restart + Queries) << world.Dump();
  EXPECT_EQ(Mci_Replies(world.memory.log, "status cdaudio current track"),
            (std::vector<std::string>{"1", "1", "1", "2", "2", "3", "3", "3", "1", "1"}));
  EXPECT_EQ(Mci_Replies(world.memory.log, "status cdaudio mode"),
            (std::vector<std::string>{"stopped", "playing", "playing", "playing", "playing",
                                      "playing", "playing", "playing", "stopped", "playing"}));
  EXPECT_TRUE(world.memory.multimedia.Playing());
  EXPECT_TRUE(world.saver->Timer2().Enabled());
  EXPECT_TRUE(world.Shimmered_To_The_End());
}

TEST(Cd_Player, ARepeatTrackIsPlayedAgainWhenTheNextBeginsAndASkipIsUndone) {
  Cd_World world;
  world.module.Repeat_Track = 5;
  world.memory.multimedia.Disc_Insert({1000, 1000, 1000, 1000, 500, 1000, 1000});
  world.Key_At(Key_Right, 1050);
  world.Run_Through(1400);
  const std::string track_5 = "05:00:00:00", track_6 = "06:00:00:00";
  // 200 ms: track 1 and stopped; track 5 from 200 ms, track 6 begins at 700 ms and is caught at
  // 800 ms; the skip at 1050 ms to track 6 is undone at 1200 ms.
  EXPECT_EQ(world.Log(),
            (Start + Back_To(5, track_5) + Times(2, Queries) + Back_To(5, track_5) + Queries +
             Mci_Lines{Current, Position(6), Play_From(track_6)} + Back_To(5, track_5) + Queries))
      << world.Dump();
  EXPECT_EQ(Mci_Replies(world.memory.log, "status cdaudio current track"),
            (std::vector<std::string>{"1", "5", "5", "6", "5", "5", "6", "5"}));
  EXPECT_EQ(world.memory.multimedia.Track(), 5);
  EXPECT_TRUE(world.Shimmered_To_The_End());
}

TEST(Cd_Player, AFailedTrackQueryHaltsTheTimerAndTheCloseThenSendsNeitherStopNorClose) {
  const struct {
    const char* name;
    std::function<void(Cd_World&)> set_up;
    Mci_Lines tick;        // the one tick, at 200 ms
    Mci_Lines left_right;  // Left at 500 ms, Right at 600 ms
  } cases[] = {
      {"no CD device",
       [](Cd_World&) {},
       {Current},
       {Current, Position(-1), Play_From("Error:266"), Current, Position(1),
        Play_From("Error:266")}},
      {"no disc",
       [](Cd_World& w) { w.memory.multimedia.Disc_Remove(); },
       {Current},
       {Current, Position(-1), Play_From("Error:276"), Current, Position(1),
        Play_From("Error:276")}},
      {"the track count fails",
       [](Cd_World& w) {
         w.memory.multimedia.Disc_Insert({5000, 5000});
         w.memory.multimedia.Refuse("status cdaudio number of tracks", 262);
       },
       {Current, Count},
       // The device still answers the skips: Left finds no track 0, Right plays track 2.
       {Current, Position(0), Play_From("Error:282"), Current, Position(2),
        Play_From("02:00:00:00")}},
      {"a current track whose upper case holds ERR",
       [](Cd_World& w) {
         w.memory.multimedia.Disc_Insert({5000, 5000});
         w.memory.multimedia.Answer("status cdaudio current track", "Terrace");
       },
       {Current},
       {Current, Position(-1), Play_From("Error:282"), Current, Position(1),
        Play_From("01:00:00:00")}},
      {"a repeat track against a current track that is no number",
       [](Cd_World& w) {
         w.module.Repeat_Track = 2;
         w.memory.multimedia.Disc_Insert({5000, 5000});
         w.memory.multimedia.Answer("status cdaudio current track", "two");
       },
       Queries,
       {Current, Position(-1), Play_From("Error:282"), Current, Position(1),
        Play_From("01:00:00:00")}},
  };
  for (const auto& c : cases) {
    Cd_World world;
    c.set_up(world);
    world.Key_At(Key_Left, 500);
    world.Key_At(Key_Right, 600);
    world.Key_At(Key_Esc, 800);
    world.Run_Through(1000);
    EXPECT_EQ(world.Log(), Start + c.tick + c.left_right) << c.name << world.Dump();
    EXPECT_FALSE(world.saver->Timer2().Enabled()) << c.name;
    // The arrows did not end the saver; Esc did, in its own pump, after a frame each pump.
    EXPECT_TRUE(world.Saver_Ended()) << c.name;
    EXPECT_TRUE(world.Shimmered_Through(800)) << c.name;
  }
}

TEST(Cd_Player, ClosingTheSaverStopsAndClosesTheDevice) {
  Cd_World world;
  world.memory.multimedia.Disc_Insert({5000, 5000});
  world.Key_At(Key_Esc, 500);
  world.Run_Through(1000);
  EXPECT_EQ(world.Log(), (Start + Restart + Queries + Mci_Lines{Stop, Close})) << world.Dump();
  EXPECT_FALSE(world.memory.multimedia.Playing());
  EXPECT_FALSE(world.memory.multimedia.Open());
  EXPECT_FALSE(world.saver->Timer2().Enabled());
}

TEST(Cd_Player, WithMusicOffNoCommandIsEverSent) {
  for (const std::int16_t bgm : {1, 2, -1}) {
    Cd_World world;
    world.module.Bgm_Mode = bgm;
    world.module.Repeat_Track = 2;
    world.memory.multimedia.Disc_Insert({5000, 5000});
    world.Key_At(Key_Left, 1000);
    world.Run_Through(2000);
    EXPECT_EQ(world.Log(), Mci_Lines{}) << bgm;
    EXPECT_FALSE(world.saver->Timer2().Enabled()) << bgm;
    // The Left arrow ends a saver without music like any key.
    EXPECT_TRUE(world.Saver_Ended()) << bgm;
    EXPECT_TRUE(world.Shimmered_Through(1000)) << bgm;
  }
}

TEST(Cd_Player, TheModeCountsAsStoppedByItsFirstSevenCharacters) {
  const struct {
    std::string mode;
    bool stopped;
  } cases[] = {
      {"stopped", true},  {"stopped at the end", true}, {"stoppedplaying", true},
      {"Stopped", false}, {"STOPPED", false},           {" stopped", false},
      {"stoppe", false},  {"playing", false},           {"", false},
  };
  for (const auto& c : cases) {
    for (const std::int16_t repeat : {0, 2}) {
      Cd_World world;
      world.module.Repeat_Track = repeat;
      world.memory.multimedia.Disc_Insert({5000, 5000});
      world.memory.multimedia.Answer("status cdaudio mode", c.mode);
      // With the repeat track set, the current track is the repeat track: only the mode counts.
      if (repeat) world.memory.multimedia.Answer("status cdaudio current track", "2");
      world.Run_Through(200);
      const Mci_Lines play =
          repeat ? Mci_Lines{Position(2), Play_From("02:00:00:00")} : Mci_Lines{Play};
      EXPECT_EQ(world.Log(), Start + Queries + (c.stopped ? play : Mci_Lines{}))
          << '"' << c.mode << "\" repeat " << repeat << world.Dump();
    }
  }
}

TEST(Cd_Player, TheCurrentTrackIsComparedWithTheRepeatTrackAsANumber) {
  enum Outcome { Same, Differs, Halts };
  const struct {
    std::string current;
    Outcome outcome;
  } cases[] = {
      {"3", Same},  {"03", Same},   {" 3", Same},    {"3 ", Same},    {"3.0", Same},
      {"+3", Same}, {"4", Differs}, {"13", Differs}, {"-3", Differs}, {"2.9", Differs},
      {"", Halts},  {"x3", Halts},  {"3x", Halts},   {"3 3", Halts},
  };
  for (const auto& c : cases) {
    Cd_World world;
    world.module.Repeat_Track = 3;
    world.memory.multimedia.Disc_Insert({5000, 5000, 5000});
    world.memory.multimedia.Answer("status cdaudio current track", c.current);
    world.memory.multimedia.Answer("status cdaudio mode", "playing");
    world.Run_Through(400);
    const Mci_Lines expected = c.outcome == Same      ? Times(2, Queries)
                               : c.outcome == Differs ? Times(2, Back_To(3, "03:00:00:00"))
                                                      : Queries;
    EXPECT_EQ(world.Log(), Start + expected) << '"' << c.current << '"' << world.Dump();
    EXPECT_EQ(world.saver->Timer2().Enabled(), c.outcome != Halts) << '"' << c.current << '"';
    EXPECT_TRUE(world.Shimmered_To_The_End()) << '"' << c.current << '"';
  }
}

TEST(Cd_Player, ARepeatTrackThatIsNotOnTheDiscIsAskedForAtEveryTickAndNothingPlays) {
  const struct {
    std::int16_t repeat;
    bool on_disc;
  } cases[] = {{7, false}, {-2, false}, {32767, false}, {6, true}};
  for (const auto& c : cases) {
    Cd_World world;
    world.module.Repeat_Track = c.repeat;
    world.memory.multimedia.Disc_Insert({5000, 5000, 5000, 5000, 5000, 5000});
    world.Run_Through(600);
    const std::string position = c.on_disc ? "06:00:00:00" : "Error:282";
    // On the disc, the first tick starts the track and the next ones find it playing.
    const Mci_Lines expected = c.on_disc ? Back_To(6, position) + Times(2, Queries)
                                         : Times(3, Back_To(c.repeat, position));
    EXPECT_EQ(world.Log(), Start + expected) << c.repeat << world.Dump();
    EXPECT_EQ(world.memory.multimedia.Playing(), c.on_disc) << c.repeat;
    EXPECT_TRUE(world.saver->Timer2().Enabled()) << c.repeat;
    EXPECT_TRUE(world.Shimmered_To_The_End()) << c.repeat;
  }
}

TEST(Cd_Player, LeftAtTheFirstTrackAndRightAtTheLastLeaveTheMusicPlaying) {
  const struct {
    const char* name;
    int key;
    int track;  // the track playing at the key
    int asked;  // the track whose position the skip asks for
  } cases[] = {{"Left at the first track", Key_Left, 1, 0},
               {"Right at the last track", Key_Right, 2, 3}};
  for (const auto& c : cases) {
    Cd_World world;
    // Played from 200 ms, track 2 (the last) begins at 400 ms.
    world.memory.multimedia.Disc_Insert({c.track == 1 ? 5000 : 200, 5000});
    world.Key_At(c.key, 450);
    world.Run_Through(600);
    EXPECT_EQ(world.Log(),
              (Start + Restart + Queries +
               Mci_Lines{Current, Position(c.asked), Play_From("Error:282")} + Queries))
        << c.name << world.Dump();
    // The refused play changed nothing: the same track plays on.
    EXPECT_TRUE(world.memory.multimedia.Playing()) << c.name;
    EXPECT_EQ(world.memory.multimedia.Track(), c.track) << c.name;
    EXPECT_TRUE(world.Shimmered_To_The_End()) << c.name;
  }
}

}  // namespace
}  // namespace plinvar
