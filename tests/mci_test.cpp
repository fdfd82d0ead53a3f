// The MCI command layer over the simulated device: codes, texts, buffer capacities and what
// Api_Result holds after each operation.
#include "cdaudio/Mci.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/memory/Memory_Multimedia.h"
#include "tests/Mci_Log.h"

namespace plinvar {
namespace {

using memory::Memory_Multimedia;

// Expected with code -1 when the command is empty. The text comes from the layer itself, since
// that row expects no platform call at all.
const std::string No_Command = "コマンド文字列が指定されていません";
// Expected when the platform has no description for a code, as for 9999 and -7 below. The code
// itself still comes back unchanged.
const std::string No_Description = "Error (文字列が取れません)";
constexpr std::int32_t Untouched = 4711;  // Api_Result before the call

// Members are initialised in the order they are declared, so clock_ms and log must stand above
// multimedia, and module and multimedia above mci, which is built from them.
struct Layer_World {
  std::int64_t clock_ms = 0;
  memory::Call_Log log;
  Memory_Multimedia multimedia{log, clock_ms};
  Plinvar_B module;
  Mci mci{module, multimedia};

  // A disc of three tracks in an open device, the log emptied.
  void Open_Disc() {
    // Three tracks make "number of tracks" answer "3" and put track 4 out of range, which the
    // refused query below relies on.
    multimedia.Disc_Insert({60000, 60000, 60000});
    multimedia.Mci_Send_String("open cdaudio", 0);
    // Without this the open command would appear in the exact call lists that the tests compare.
    log.calls.clear();
  }
};

// What one call of the layer sent to the platform, in order: each command with its capacity and
// each error description asked for with its code and capacity.
std::vector<std::string> Platform_Calls(const memory::Call_Log& log) {
  // The arguments are held as doubles, so each is cast to int before printing: 512 gives "512",
  // where to_string on the double would give "512.000000". Calls of other names are dropped.
  std::vector<std::string> calls;
  for (const auto& call : log.calls) {
    if (call.name == "mciSendString")
      calls.push_back("send \"" + call.text + "\" " + std::to_string(int(call.args[0])));
    if (call.name == "mciGetErrorString")
      calls.push_back("describe " + std::to_string(int(call.args[0])) + " " +
                      std::to_string(int(call.args[1])));
  }
  return calls;
}

struct Send_Case {
  const char* name;
  // Runs on a fresh world before the command under test. Whatever it sends after the log was last
  // cleared would count among the platform calls.
  std::function<void(Layer_World&)> set_up;
  std::string command;
  std::int32_t code;
  std::string text;
  // Untouched here means that the call must not write Api_Result at all, which differs from
  // writing 0.
  std::int32_t api_result;
  std::vector<std::string> platform_calls;
};

TEST(Mci_Layer, SendGivesTheCodeAndTheReplyOrTheFailuresDescription) {
  // The reply buffer has 512 characters and the description buffer 256. One place goes to the
  // terminator, so a reply of 600 characters comes back as its first 511. A description is asked
  // for only after a nonzero code.
  const Send_Case cases[] = {
      {"the empty command is not sent",
       [](Layer_World& w) { w.Open_Disc(); },
       "",
       -1,
       No_Command,
       Untouched,
       {}},
      {"a reply",
       [](Layer_World& w) { w.Open_Disc(); },
       "status cdaudio number of tracks",
       0,
       "3",
       0,
       {"send \"status cdaudio number of tracks\" 512"}},
      {"a success without reply",
       [](Layer_World& w) { w.Open_Disc(); },
       "play cdaudio",
       0,
       "",
       0,
       {"send \"play cdaudio\" 512"}},
      {"a refused command",
       [](Layer_World&) {},
       "open cdaudio",
       266,
       "The device driver could not be loaded.",
       266,
       {"send \"open cdaudio\" 512", "describe 266 256"}},
      {"a code with no description",
       [](Layer_World& w) { w.multimedia.Refuse("status cdaudio mode", 9999); },
       "status cdaudio mode",
       9999,
       No_Description,
       9999,
       {"send \"status cdaudio mode\" 512", "describe 9999 256"}},
      {"a reply longer than the buffer",
       [](Layer_World& w) { w.multimedia.Answer("status cdaudio mode", std::string(600, 'm')); },
       "status cdaudio mode",
       0,
       std::string(511, 'm'),
       0,
       {"send \"status cdaudio mode\" 512"}},
  };
  for (const auto& c : cases) {
    Layer_World world;
    c.set_up(world);
    world.module.Api_Result = Untouched;
    // A success without a reply must overwrite this with an empty text, not leave the caller's old
    // one standing.
    std::string text = "left over";
    EXPECT_EQ(world.mci.Mci_Send(c.command, text), c.code) << c.name;
    EXPECT_EQ(text, c.text) << c.name;
    EXPECT_EQ(world.module.Api_Result, c.api_result) << c.name;
    EXPECT_EQ(Platform_Calls(world.log), c.platform_calls) << c.name;
  }
}

TEST(Mci_Layer, StatusGivesTheReplyOrErrorAndTheCodeAndKeepsTheTextInMciText) {
  // A failure returns "Error:" and the code, while the description goes to Mci_Text. Unlike
  // Mci_Send, the empty command here does write Api_Result, replacing 4711 with -1.
  const struct {
    const char* name;
    std::function<void(Layer_World&)> set_up;
    std::string command;
    std::string result;
    std::string mci_text;
    std::int32_t api_result;
  } cases[] = {
      {"the empty command", [](Layer_World&) {}, "", "Error:-1", No_Command, -1},
      {"a reply", [](Layer_World& w) { w.Open_Disc(); }, "status cdaudio current track", "1", "1",
       0},
      {"a refused query", [](Layer_World& w) { w.Open_Disc(); }, "status cdaudio position track 4",
       "Error:282", "A parameter of the command is out of range.", 282},
      {"a code with no description",
       [](Layer_World& w) { w.multimedia.Refuse("status cdaudio mode", 9999); },
       "status cdaudio mode", "Error:9999", No_Description, 9999},
      {"a negative code", [](Layer_World& w) { w.multimedia.Refuse("status cdaudio mode", -7); },
       "status cdaudio mode", "Error:-7", No_Description, -7},
  };
  for (const auto& c : cases) {
    Layer_World world;
    c.set_up(world);
    world.module.Api_Result = Untouched;
    EXPECT_EQ(world.mci.Mci_Status(c.command), c.result) << c.name;
    EXPECT_EQ(world.mci.Mci_Text, c.mci_text) << c.name;
    EXPECT_EQ(world.module.Api_Result, c.api_result) << c.name;
  }
}

TEST(Mci_Layer, PlayBuildsItsCommandFromTheTextsAsTheyAre) {
  const struct {
    std::string from, to, command;
    std::int32_t code;
  } cases[] = {
      {"", "", "play cdaudio", 0},
      {"00:30:00", "", "play cdaudio from 00:30:00", 0},
      {"", "02:00:00", "play cdaudio to 02:00:00", 0},
      {"00:30:00", "02:00:00", "play cdaudio from 00:30:00 to 02:00:00", 0},
      // Nothing is trimmed or quoted: a failure text goes out as it came.
      {" 00:30:00", "", "play cdaudio from  00:30:00", 0},
      {"Error:282", "", "play cdaudio from Error:282", 270},
  };
  // The disc is opened anew for each row, so a nonzero code can come only from the texts given, as
  // with 270 for "Error:282".
  for (const auto& c : cases) {
    Layer_World world;
    world.Open_Disc();
    EXPECT_EQ(world.mci.Mci_Play("cdaudio", c.from, c.to), c.code) << c.command;
    EXPECT_EQ(Mci_Log(world.log), (Mci_Lines{{c.command, 512}})) << c.command;
    EXPECT_EQ(world.module.Api_Result, c.code) << c.command;
    // Mci_Play returns only the code, so a failure's text is found in Mci_Text, which must be
    // empty exactly when the code is 0.
    EXPECT_EQ(world.mci.Mci_Text.empty(), c.code == 0) << c.command;
  }
}

}  // namespace
}  // namespace plinvar
