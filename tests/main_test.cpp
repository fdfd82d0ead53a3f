#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/Play_Order.h"
#include "platform/memory/Memory_Platform.h"
#include "startup/Main.h"
#include "tests/Mci_Log.h"
#include "tests/shared/settings_cases.h"

namespace plinvar {
namespace {

using memory::Memory_Platform;
using memory::Process_Ended;

// What one start did, seen from outside.
struct Outcome {
  bool ended_in_main;  // Main ended the process itself
  bool settings_read;  // Setting_Load ran (no ini file: its defaults are in the module)
  std::string shown;   // the caption of the window shown, "" for none
  long show_cursor_calls;
  std::int32_t cursor_count;
};

struct Start {
  Memory_Platform memory;
  Plinvar_B module;
  Platform platform = memory.Seam();
  Live_Windows windows;

  explicit Start(std::string command_line) {
    memory.toolkit.Set_Screen(64, 48);
    memory.toolkit.Set_Command_Line(std::move(command_line));
    memory.files.Folder_Add("C:\\Plinvar");
  }
  Outcome Run() {
    // A running saver would never come back: the world ends at its first pump.
    memory.toolkit.End_At_Pump(1);
    bool ended_in_main = false;
    try {
      Main(platform, module, windows);
    } catch (const Process_Ended&) {
      ended_in_main = memory.toolkit.pumps == 0;
    }
    std::string shown;
    for (const auto* form : memory.toolkit.forms)
      if (form->visible) shown = form->caption;
    return {ended_in_main, module.Size_Mode == 1 && module.Kind_On[3] == 1, shown,
            static_cast<long>(memory.log.Named("ShowCursor").size()), module.Cursor_Count};
  }
};

TEST(Main_Dispatch, TheSecondCharacterOfTheUpperCasedCommandLineChoosesTheMode) {
  const struct { const char* command_line; Outcome expected; } cases[] = {
      {"", {false, true, "Plinvar", 0, 0}},
      {"/s", {false, true, "Plinvar", 1, -1}},
      {"/S", {false, true, "Plinvar", 1, -1}},
      {"-s", {false, true, "Plinvar", 1, -1}},
      {"/sx", {false, true, "Plinvar", 1, -1}},
      {"xS", {false, true, "Plinvar", 1, -1}},
      {"S", {true, true, "", 0, 0}},   // one character: no mode letter
      {"/x", {true, true, "", 0, 0}},  // any other letter: read, then end
      // The settings request: the settings are read, then the dialog is shown modally.
      {"/c:1234", {false, true, "Plinvarの設定", 0, 0}},
      {"/C", {false, true, "Plinvarの設定", 0, 0}},
      // Preview: the settings are not read; a handle that names no window ends the start.
      {"/p 1234", {true, false, "", 0, 0}},
      {"/P1234", {true, false, "", 0, 0}},
      {"/ s", {true, true, "", 0, 0}},
      {"/é", {true, true, "", 0, 0}},
  };
  for (const auto& c : cases) {
    Start start(c.command_line);
    const Outcome got = start.Run();
    EXPECT_EQ(got.ended_in_main, c.expected.ended_in_main) << '"' << c.command_line << '"';
    EXPECT_EQ(got.settings_read, c.expected.settings_read) << '"' << c.command_line << '"';
    EXPECT_EQ(got.shown, c.expected.shown) << '"' << c.command_line << '"';
    EXPECT_EQ(got.show_cursor_calls, c.expected.show_cursor_calls) << '"' << c.command_line << '"';
    EXPECT_EQ(got.cursor_count, c.expected.cursor_count) << '"' << c.command_line << '"';
  }
}

TEST(Main_Dispatch, ModeLetterCountsCharactersNotBytes) {
  EXPECT_EQ(Mode_Letter(""), 0u);
  EXPECT_EQ(Mode_Letter("s"), 0u);
  EXPECT_EQ(Mode_Letter("/s"), U'S');
  EXPECT_EQ(Mode_Letter("ép"), U'P');  // the first character takes two bytes
  EXPECT_EQ(Mode_Letter("é"), 0u);
}

TEST(Main_Dispatch, ARunningCopyEndsTheStartBeforeTheCommandLineIsRead) {
  for (const char* caption : {"Plinvar", "Plinvarの設定", "Plinvar Settings"}) {
    for (const char* command_line : {"/s", "/p 1234", "/c", ""}) {
      Start start(command_line);
      start.memory.toolkit.Add_Foreign_Window(caption);
      const Outcome got = start.Run();
      EXPECT_TRUE(got.ended_in_main) << caption << " " << command_line;
      EXPECT_FALSE(got.settings_read) << caption << " " << command_line;
      // Every question is always asked: the saver's caption, then the dialog's in each of its
      // languages, whatever the user's language is now (a Japanese user's start still finds an
      // English dialog).
      const auto asked = start.memory.log.Named("FindWindowA");
      ASSERT_EQ(asked.size(), 3u);
      EXPECT_EQ(asked[0].text, "Plinvar");
      EXPECT_EQ(asked[1].text, "Plinvarの設定");
      EXPECT_EQ(asked[2].text, "Plinvar Settings");
    }
  }
}

TEST(Main_Dispatch, PlayOrderIsSizedAndMadeOnlyWhenTheListHasImages) {
  {
    Start start("/s");
    start.Run();
    EXPECT_EQ(start.module.File_Count, 0);
    EXPECT_EQ(start.module.Play_Order.size(), 1u);  // position 0 only: no order made
  }
  {
    Start start("/s");
    for (const char* name : {"C:\\b.jpg", "C:\\a.bmp", "C:\\c.gif"}) start.memory.files.File_Add(name);
    start.Run();
    ASSERT_EQ(start.module.File_Count, 3);
    EXPECT_EQ(start.module.Play_Order, (std::vector<std::int16_t>{0, 1, 2, 3}));
  }
}

// Any nonzero Order_Mode read from the file takes the random order: one reseed and one draw per
// picture before the saver's window is made, and the permutation those draws give.
TEST(Main_Dispatch, A_Nonzero_Order_Mode_Takes_The_Random_Order) {
  constexpr int Pictures = 12;
  for (const std::string mode : {"0", "1", "2", "-1"}) {
    Start start("/s");
    for (int i = 0; i < Pictures; ++i)
      start.memory.files.File_Add("C:\\p" + std::string(1, char('a' + i)) + ".jpg");
    start.memory.profile.Set_File_Bytes(
        "C:\\Plinvar\\Plinvar.ini",
        settings_cases::Ini_Text({settings_cases::sjis::Order + "=" + mode}));
    start.Run();
    ASSERT_EQ(start.module.File_Count, Pictures) << mode;
    ASSERT_EQ(start.module.Order_Mode, std::stoi(mode));

    // What Order_Make draws from a generator like the platform's, in its mode.
    Plinvar_B alone;
    alone.File_Count = Pictures;
    alone.Order_Mode = start.module.Order_Mode;
    alone.Play_Order.assign(Pictures + 1, 0);
    memory::Memory_Random same;
    Order_Make(alone, same);
    EXPECT_EQ(start.module.Play_Order, alone.Play_Order) << mode;

    const auto& log = start.memory.log;
    const long window = log.Index_Of("Create_Form");
    long reseeds = 0, draws = 0;
    for (long i = 0; i < window; ++i) {
      reseeds += log.calls[static_cast<std::size_t>(i)].name == "Randomize";
      draws += log.calls[static_cast<std::size_t>(i)].name == "Rnd";
    }
    const bool random = mode != "0";
    EXPECT_EQ(reseeds, random ? Pictures : 0) << mode;
    EXPECT_EQ(draws, random ? Pictures : 0) << mode;
    std::vector<std::int16_t> ascending(Pictures + 1);
    for (int i = 1; i <= Pictures; ++i)
      ascending[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i);
    EXPECT_EQ(start.module.Play_Order == ascending, !random) << mode;
  }
}

TEST(Main_Dispatch, TheSaverGetsTheCdPlayerAndOpensTheCdWhenTheSettingsAskForMusic) {
  // "BGM有無" in code page 932: 0 is music on; the default, with no ini file, is off.
  const std::string bgm_key = "BGM\x97\x4c\x96\xb3";
  for (const char* value : {"0", "1", static_cast<const char*>(nullptr)}) {
    Start start("/s");
    start.memory.multimedia.Disc_Insert({60000});
    if (value != nullptr)
      start.memory.profile.Set_File_Bytes("C:\\Plinvar\\Plinvar.ini",
                                          "[Section]\r\n" + bgm_key + "=" + value + "\r\n");
    start.Run();
    const bool on = value && std::string(value) == "0";
    EXPECT_EQ(Mci_Log(start.memory.log), on ? cd::Start : Mci_Lines{})
        << (value ? value : "no ini");
    EXPECT_EQ(start.memory.multimedia.Open(), on);
  }
}

}  // namespace
}  // namespace plinvar
