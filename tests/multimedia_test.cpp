// The simulated CD audio device of the memory backend: what it answers, how its disc plays on
// the clock, what it refuses with which code, and what it writes to the call log.
#include <gtest/gtest.h>

#include <functional>

#include "platform/memory/Memory_Multimedia.h"
#include "tests/shared/mci_cases.h"

namespace plinvar {
namespace {

using memory::Memory_Multimedia;

// Members are built in the order they are declared, so the log and the clock must stand before the
// device that is given both. The tests move time by writing clock_ms, and the device's later
// answers follow it.
struct Device_World {
  std::int64_t clock_ms = 0;
  memory::Call_Log log;
  Memory_Multimedia device{log, clock_ms};
};

// One command at a time on the clock: sent at `at_ms` with a 256-byte reply buffer.
struct Step {
  // Absolute time on the world's clock, not a wait since the step before. Within a case it may
  // stand still but does not run backwards.
  std::int64_t at_ms;
  std::string command;
  // 0 means the command was carried out. One code can have several causes: 263 answers a command
  // to a device that is not open, and also a device name it does not know.
  std::int32_t code;
  // Left out for commands that answer nothing and for refusals. It is compared all the same, so
  // the reply must then be empty.
  std::string reply = {};
};

struct Device_Case {
  const char* name;
  // Runs once on the fresh device, before the first step. It does not open the device, which is
  // why most step lists begin with Open.
  std::function<void(Memory_Multimedia&)> set_up;
  std::vector<Step> steps;
};

// Track lengths in milliseconds. The tracks start at 0, 1000 and 3000 and the disc ends at 3500,
// which is where the times in the tables come from.
void Disc_Of_Three(Memory_Multimedia& d) { d.Disc_Insert({1000, 2000, 500}); }

const Step Open{0, "open cdaudio", 0};
// From here on positions read track:minute:second:frame. Cases that leave it out get
// minute:second:frame counted from the start of the disc.
const Step Tmsf{0, "set cdaudio time format tmsf", 0};

// Among the refusals, a missing word gives 273, text that cannot be read as a position or track
// gives 270, and one that reads well but is out of range gives 282: "track two" is 270, "track 4"
// on three tracks is 282.
TEST(Memory_Cd_Device, AnswersItsCommandsAsTheDiscPlaysOnTheClock) {
  // A frame is 1/75 second and positions are cut down to the frame begun: 500 ms is 37.5 frames
  // and reads 37. A play is over at the very millisecond it reaches its target, so 3499 still
  // plays and 3500 does not. A start given in frames goes up to the next whole millisecond:
  // 02:00:01:37 is 1493.3 ms into track 2, taken as 1494, or 2494 on the disc. That leaves 506 ms
  // to track 3, hence the stop at 2506.
  const Device_Case cases[] = {
      {"a disc plays through its tracks, stops at its end and rests at its start",
       Disc_Of_Three,
       {Open,
        Tmsf,
        {0, "status cdaudio mode", 0, "stopped"},
        {0, "status cdaudio number of tracks", 0, "3"},
        {0, "status cdaudio current track", 0, "1"},
        {0, "status cdaudio position", 0, "01:00:00:00"},
        {0, "status cdaudio position track 2", 0, "02:00:00:00"},
        {0, "status cdaudio position track 3", 0, "03:00:00:00"},
        {0, "play cdaudio", 0},
        {500, "status cdaudio mode", 0, "playing"},
        {500, "status cdaudio position", 0, "01:00:00:37"},
        {999, "status cdaudio current track", 0, "1"},
        {1000, "status cdaudio current track", 0, "2"},
        {2999, "status cdaudio position", 0, "02:00:01:74"},
        {3000, "status cdaudio current track", 0, "3"},
        {3499, "status cdaudio mode", 0, "playing"},
        {3500, "status cdaudio mode", 0, "stopped"},
        {3500, "status cdaudio current track", 0, "1"},
        {3500, "status cdaudio position", 0, "01:00:00:00"},
        {3600, "play cdaudio", 0},
        {3700, "status cdaudio position", 0, "01:00:00:07"}}},
      {"msf positions count from the start of the disc until tmsf is set",
       [](Memory_Multimedia& d) {
         // The first track runs longer than a minute so that the minutes field takes part: 61000
         // ms reads 01:01:00.
         d.Disc_Insert({61000, 2000});
       },
       {Open,
        {0, "status cdaudio position track 2", 0, "01:01:00"},
        {0, "play cdaudio from 01:01:00", 0},
        {0, "status cdaudio current track", 0, "2"},
        {10, "set cdaudio time format tmsf", 0},
        {10, "status cdaudio position", 0, "02:00:00:00"},
        {10, "set cdaudio time format msf", 0},
        {10, "status cdaudio position", 0, "01:01:00"}}},
      {"play from and to a position; a play that ends early rests there",
       Disc_Of_Three,
       {Open,
        Tmsf,
        {0, "play cdaudio from 2 to 3", 0},
        {1999, "status cdaudio mode", 0, "playing"},
        {2000, "status cdaudio mode", 0, "stopped"},
        {2000, "status cdaudio position", 0, "03:00:00:00"},
        {2000, "play cdaudio from 02:00:01:37 to 3", 0},
        {2300, "status cdaudio position", 0, "02:00:01:59"},
        {2505, "status cdaudio mode", 0, "playing"},
        {2506, "status cdaudio mode", 0, "stopped"},
        {2506, "status cdaudio position", 0, "03:00:00:00"}}},
      {"stop keeps the place and play goes on from it",
       Disc_Of_Three,
       {Open,
        Tmsf,
        {0, "play cdaudio", 0},
        {700, "stop cdaudio", 0},
        {900, "status cdaudio mode", 0, "stopped"},
        {900, "status cdaudio position", 0, "01:00:00:52"},
        {900, "play cdaudio", 0},
        {1200, "status cdaudio current track", 0, "2"}}},
      {"a closed device refuses everything but open; the drive plays on",
       Disc_Of_Three,
       {Open,
        {0, "play cdaudio", 0},
        {100, "close cdaudio", 0},
        {100, "status cdaudio mode", 263},
        {100, "play cdaudio", 263},
        {100, "close cdaudio", 263},
        {1500, "open cdaudio", 0},
        {1500, "status cdaudio mode", 0, "playing"},
        {1500, "status cdaudio current track", 0, "2"}}},
      {"keywords and the device name are known without regard to case",
       Disc_Of_Three,
       {{0, "OPEN CDAudio", 0},
        {0, "Status  cdaudio   Number Of Tracks", 0, "3"},
        {0, "set cdaudio TIME FORMAT TMSF", 0},
        {0, "status cdaudio Position Track 2", 0, "02:00:00:00"}}},
      {"what it refuses, and with which code",
       Disc_Of_Three,
       {{0, "", 267},
        {0, "   ", 267},
        {0, "rewind cdaudio", 261},
        {0, "play", 292},
        {0, "status cdaudio mode", 263},  // not open yet
        {0, "open waveaudio", 263},
        Open,
        {0, "open cdaudio", 265},
        Tmsf,
        {0, "status cdaudio", 273},
        {0, "status cdaudio volume", 259},
        {0, "status cdaudio position track", 273},
        {0, "status cdaudio position track 4", 282},
        {0, "status cdaudio position track 0", 282},
        {0, "status cdaudio position track -1", 282},
        {0, "status cdaudio position track two", 270},
        {0, "status cdaudio position track 1 2", 259},
        {0, "set cdaudio time format frames", 293},
        {0, "set cdaudio audio all off", 259},
        {0, "set cdaudio time", 273},
        {0, "play cdaudio from Error:282", 270},
        {0, "play cdaudio from ", 273},
        {0, "play cdaudio from 4", 282},
        {0, "play cdaudio from 1:00:60", 282},
        {0, "play cdaudio from 1:00:00:75", 282},
        {0, "play cdaudio from 1:2:3:4:5", 270},
        {0, "play cdaudio from 3 to 2", 282},
        {0, "play cdaudio notify", 259},
        {0, "stop cdaudio now", 259},
        {0, "status cdaudio mode", 0, "stopped"}}},
      {"an empty drive opens but is not ready",
       [](Memory_Multimedia& d) { d.Disc_Remove(); },
       {Open,
        Tmsf,
        {0, "status cdaudio mode", 0, "not ready"},
        {0, "status cdaudio current track", 276},
        {0, "status cdaudio number of tracks", 276},
        {0, "status cdaudio position track 1", 276},
        {0, "play cdaudio", 276},
        {0, "play cdaudio from 1", 276},
        {0, "stop cdaudio", 0},
        {0, "close cdaudio", 0}}},
      {"forced answers and refusals take the exact string only",
       [](Memory_Multimedia& d) {
         Disc_Of_Three(d);
         // Matched against the command as sent: with two blanks after the device name it misses
         // this entry and gets the real count, 3.
         d.Refuse("status cdaudio number of tracks", 262);
         d.Answer("status cdaudio mode", "seeking");
         // The length is given because a zero byte sits inside the text, and a string built from
         // the bare literal would end there. The reply must stop at that byte and read "4".
         d.Answer("status cdaudio current track", std::string("4\0 2", 4));
       },
       {Open,
        {0, "status cdaudio number of tracks", 262},
        {0, "status cdaudio  number of tracks", 0, "3"},
        {0, "status cdaudio mode", 0, "seeking"},
        {0, "status cdaudio current track", 0, "4"}}},
  };
  for (const auto& c : cases) {
    // A new world for each case, so that no disc, open device or forced answer carries over from
    // the one before.
    Device_World world;
    c.set_up(world.device);
    for (const Step& step : c.steps) {
      // Must come before the send, since the answer depends on the clock at that moment.
      world.clock_ms = step.at_ms;
      const Mci_Reply reply = world.device.Mci_Send_String(step.command, 256);
      EXPECT_EQ(reply.code, step.code)
          << c.name << ": \"" << step.command << "\" at " << step.at_ms;
      EXPECT_EQ(reply.text, step.reply)
          << c.name << ": \"" << step.command << "\" at " << step.at_ms;
    }
  }
}

TEST(Memory_Cd_Device, RepliesAreCutToTheCapacityLessOne) {
  const struct {
    // Counts the closing zero as well: the 7 letters of "stopped" fit in 8, while 7 cuts the last
    // one off.
    int capacity;
    std::string reply;
  } cases[] = {{256, "stopped"}, {8, "stopped"}, {7, "stoppe"}, {2, "s"}, {1, ""}, {0, ""}};
  for (const auto& c : cases) {
    Device_World world;
    Disc_Of_Three(world.device);
    // A capacity of 0 leaves no room for a reply but does not stop the command from taking effect.
    world.device.Mci_Send_String("open cdaudio", 0);
    EXPECT_EQ(world.device.Mci_Send_String("status cdaudio mode", c.capacity).text, c.reply)
        << c.capacity;
  }
}

TEST(Memory_Cd_Device, DescriptionsAreCutToTheBufferLessOne) {
  Device_World world;
  std::string text;
  ASSERT_TRUE(world.device.Mci_Get_Error_String(282, text, 256));
  EXPECT_EQ(text, "A parameter of the command is out of range.");
  // Cutting the text is still a success: 8 leaves room for the 7 characters of "A param".
  EXPECT_TRUE(world.device.Mci_Get_Error_String(282, text, 8));
  EXPECT_EQ(text, "A param");
  // With no room at all the call fails, and it also clears the text left by the call before.
  EXPECT_FALSE(world.device.Mci_Get_Error_String(282, text, 0));
  EXPECT_EQ(text, "");
}

TEST(Memory_Cd_Device, EveryCommandGoesToTheCallLogWithCapacityCodeAndReply) {
  Device_World world;
  Disc_Of_Three(world.device);
  world.device.Mci_Send_String("open cdaudio", 0);
  world.device.Mci_Send_String("status cdaudio mode", 255);
  // The log keeps the reply as cut for the caller, here "sto", not the full word.
  world.device.Mci_Send_String("status cdaudio mode", 4);
  world.device.Mci_Send_String("status cdaudio position track 9", 512);
  std::string text;
  world.device.Mci_Get_Error_String(282, text, 256);
  world.device.Mci_Get_Error_String(1, text, 256);
  const auto& calls = world.log.calls;
  // Stops the test on a different count, because the loop below indexes the six expected entries
  // by the log's size. Putting in the disc adds no entry.
  ASSERT_EQ(calls.size(), 6u);
  const struct {
    std::string name, text, result;
    // For a command, the capacity and then the code; for a description, the code, the capacity and
    // whether it succeeded.
    std::vector<double> args;
  } expected[] = {
      {"mciSendString", "open cdaudio", "", {0, 0}},
      {"mciSendString", "status cdaudio mode", "stopped", {255, 0}},
      {"mciSendString", "status cdaudio mode", "sto", {4, 0}},
      {"mciSendString", "status cdaudio position track 9", "", {512, 282}},
      {"mciGetErrorString", "", "A parameter of the command is out of range.", {282, 256, 1}},
      {"mciGetErrorString", "", "", {1, 256, 0}},
  };
  for (std::size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].name, expected[i].name) << i;
    EXPECT_EQ(calls[i].text, expected[i].text) << i;
    EXPECT_EQ(calls[i].result, expected[i].result) << i;
    EXPECT_EQ(calls[i].args, expected[i].args) << i;
  }
}

TEST(Memory_Cd_Device, WithoutADeviceAnswersAsThePlatformDoes) {
  Device_World world;  // a fresh world has no CD device
  EXPECT_EQ(world.device.drive(), Memory_Multimedia::Drive::No_Device);
  test::No_Device_Cases_Run(world.device);
  // Still refused after the shared cases have run: none of them may bring a device into being.
  EXPECT_FALSE(world.device.Open());
}

}  // namespace
}  // namespace plinvar
