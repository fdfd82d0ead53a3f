// The settings file on the memory backend: what Setting_Load makes of every key, missing, empty,
// hand-edited or broken, and what the save button writes, in which order and form, and which
// writes it owns up to when they fail.
#include "startup/Settings.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/memory/Memory_Platform.h"
#include "tests/shared/settings_cases.h"

namespace plinvar {
namespace {

using memory::Cp932_Of_Utf8;
using memory::Memory_Platform;
using settings_cases::Defaults;
using settings_cases::Image_List;
using settings_cases::Keys_In_Write_Order;
using settings_cases::Numbers;
using settings_cases::Numbers_Of;
using settings_cases::Numbers_Set;

const std::string Ini_File = "C:\\Plinvar\\Plinvar.ini";

// An ini file as a user's editor would leave it: UTF-8 lines turned into code page 932.
std::string Ini_Text(const std::vector<std::string>& lines) {
  std::string text = "[Section]\r\n";
  for (const auto& line : lines) text += line + "\r\n";
  return Cp932_Of_Utf8(text);
}

struct World {
  Memory_Platform memory;
  Platform platform = memory.Seam();
  Plinvar_B module;
};

// The profile calls of the log, in order.
std::vector<memory::Call> Profile_Calls(const memory::Call_Log& log) {
  std::vector<memory::Call> found;
  for (const auto& c : log.calls)
    if (c.name == "GetPrivateProfileString" || c.name == "WritePrivateProfileString")
      found.push_back(c);
  return found;
}

// Whether every profile call of the log asked for the program's folder just before it: the
// path of the file is worked out afresh for each key.
bool Path_Asked_Before_Each_Profile_Call(const memory::Call_Log& log) {
  for (std::size_t i = 0; i < log.calls.size(); ++i) {
    const std::string& name = log.calls[i].name;
    if (name != "GetPrivateProfileString" && name != "WritePrivateProfileString") continue;
    if (i == 0 || log.calls[i - 1].name != "Program_Folder") return false;
  }
  return true;
}

// The shared cases on the memory engine: each case a fresh world.
class Memory_Settings_Disk final : public settings_cases::Settings_Disk {
 public:
  Platform& Fresh_Platform() override {
    memory_ = std::make_unique<Memory_Platform>();
    platform_ = std::make_unique<Platform>(memory_->Seam());
    return *platform_;
  }
  std::string Program_Folder() override { return memory_->toolkit.program_folder; }
  void Put(const std::string& path, const std::string& bytes) override {
    memory_->profile.Set_File_Bytes(path, bytes);
  }
  std::optional<std::string> Bytes(const std::string& path) override {
    return memory_->profile.File_Bytes(path);
  }

 private:
  std::unique_ptr<Memory_Platform> memory_;
  std::unique_ptr<Platform> platform_;
};

TEST(Settings_Shared, Hand_Edited_Values) {
  Memory_Settings_Disk disk;
  for (const auto& c : settings_cases::Edited_Cases) settings_cases::Edited_Case_Run(c, disk);
}

class Settings_Load_Cases : public ::testing::TestWithParam<settings_cases::Load_Case> {};
TEST_P(Settings_Load_Cases, Read_As_On_Disk) {
  Memory_Settings_Disk disk;
  settings_cases::Load_Case_Run(GetParam(), disk);
}
INSTANTIATE_TEST_SUITE_P(Shared, Settings_Load_Cases,
                         ::testing::ValuesIn(settings_cases::Load_Cases),
                         [](const auto& info) { return info.param.name; });

class Settings_Save_Cases : public ::testing::TestWithParam<settings_cases::Save_Case> {};
TEST_P(Settings_Save_Cases, Leave_The_File_On_Disk) {
  Memory_Settings_Disk disk;
  settings_cases::Save_Case_Run(GetParam(), disk);
}
INSTANTIATE_TEST_SUITE_P(Shared, Settings_Save_Cases,
                         ::testing::ValuesIn(settings_cases::Save_Cases),
                         [](const auto& info) { return info.param.name; });

// ---- Reading ----

// The empty folder still goes through the test and the scan: the root of the current drive.
TEST(Setting_Load, Empty_Folder_Scans_The_Root_Of_The_Current_Drive) {
  World w;
  w.memory.files.File_Add("C:\\b.bmp");
  w.memory.files.File_Add("C:\\a.jpg");
  Setting_Load(w.module, w.platform);
  EXPECT_EQ(w.module.Image_Folder, "");
  EXPECT_EQ(Image_List(w.module), (std::vector<std::string>{"\\a.jpg", "\\b.bmp"}));
}

TEST(Setting_Load, Folder_That_No_Longer_Exists_Is_Forgotten_In_Memory_Only) {
  World w;
  const std::string file = Ini_Text({"画像の設定=1", "画像のﾌｫﾙﾀﾞ=C:\\Gone", "画像のｻｲｽﾞ=0"});
  w.memory.profile.Set_File_Bytes(Ini_File, file);
  w.module.File_Count = 1;
  w.module.File_Name = {"", "C:\\Gone\\old.jpg"};
  Setting_Load(w.module, w.platform);
  EXPECT_EQ(w.module.Image_Folder, "");
  EXPECT_EQ(w.module.File_Count, 0);
  EXPECT_EQ(w.module.Image_On, 1);
  EXPECT_EQ(w.module.Size_Mode, 0);
  EXPECT_EQ(w.memory.profile.File_Bytes(Ini_File), file);
}

// The kinds are read before the folder is scanned, and the scan runs with pictures switched off.
TEST(Setting_Load, Folder_Scanned_With_The_Kinds_Just_Read_Whatever_Image_On_Says) {
  for (const std::string image_on : {"0", "1"}) {
    World w;
    w.memory.files.Folder_Add("C:\\画像");
    for (const char* name : {"b.jpg", "a.bmp", "c.gif", "d.wmf", "e.png"})
      w.memory.files.File_Add(std::string("C:\\画像\\") + name);
    w.memory.profile.Set_File_Bytes(
        Ini_File, Ini_Text({"画像の設定=" + image_on, "画像のﾌｫﾙﾀﾞ=C:\\画像", "画像種類_2=0",
                            "画像種類_3=2"}));
    Setting_Load(w.module, w.platform);
    EXPECT_EQ(w.module.Image_Folder, "C:\\画像");
    EXPECT_EQ(Image_List(w.module), (std::vector<std::string>{"C:\\画像\\a.bmp", "C:\\画像\\c.gif"}))
        << "Image_On " << image_on;
  }
}

TEST(Setting_Load, Long_Folder_Comes_Back_Cut_To_255_Bytes) {
  World w;
  const std::string kept = "C:\\" + std::string(252, 'p');
  w.memory.files.Folder_Add(kept);
  w.memory.files.File_Add(kept + "\\x.bmp");
  w.memory.profile.Set_File_Bytes(Ini_File,
                                  Ini_Text({"画像のﾌｫﾙﾀﾞ=" + kept + std::string(45, 'q')}));
  Setting_Load(w.module, w.platform);
  EXPECT_EQ(w.module.Image_Folder, kept);
  EXPECT_EQ(Image_List(w.module), (std::vector<std::string>{kept + "\\x.bmp"}));
}

TEST(Setting_Load, Reads_Every_Key_In_Its_Order_With_A_Fresh_Path) {
  World w;
  Setting_Load(w.module, w.platform);
  const std::vector<std::string> read_order = {
      "画像の設定", "画像種類_0", "画像種類_1", "画像種類_2", "画像種類_3",
      "画像のﾌｫﾙﾀﾞ", "画像ﾁｪﾝｼﾞの順序", "画像のｻｲｽﾞ", "BGM有無", "BGMﾘﾋﾟｰﾄ"};
  const auto reads = Profile_Calls(w.memory.log);
  ASSERT_EQ(reads.size(), read_order.size());
  for (std::size_t i = 0; i < read_order.size(); ++i) {
    EXPECT_EQ(reads[i].name, "GetPrivateProfileString");
    EXPECT_EQ(reads[i].texts, (std::vector<std::string>{"Section", read_order[i], "", Ini_File}));
    EXPECT_EQ(reads[i].args, std::vector<double>{256});
  }
  EXPECT_TRUE(Path_Asked_Before_Each_Profile_Call(w.memory.log));
  // The folder is examined right after its own key is read, before the next key.
  const auto& calls = w.memory.log.calls;
  const long examined = w.memory.log.Index_Of("FindFirstFile");
  ASSERT_GT(examined, 0);
  EXPECT_EQ(calls[static_cast<std::size_t>(examined) - 1].texts[1], "画像のﾌｫﾙﾀﾞ");
  const long next_read = w.memory.log.Index_Of("GetPrivateProfileString", {}, examined);
  EXPECT_EQ(calls[static_cast<std::size_t>(next_read)].texts[1], "画像ﾁｪﾝｼﾞの順序");
}

// ---- Writing ----

// What the save button hands the profile call, key by key: the number form puts a blank or the
// minus sign first (the system drops the blank on disk, see the shared cases), and the path is
// asked for at every write.
TEST(Setting_Save, Hands_Over_Ten_Values_In_Write_Order) {
  const struct {
    Numbers numbers;
    std::string caption, repeat;
    std::vector<std::string> values;
  } cases[] = {
      {{1, 1, 0, 1, 0, 1, 0, 0, 9},
       "C:\\写真",
       "3",
       {" 1", "C:\\写真", " 1", " 0", " 1", " 0", " 1", " 0", " 0", " 3"}},
      {{0, 32767, -32768, 10, -1, 2, -7, 1, 0},
       "",
       "-12",
       {" 0", "", " 2", "-7", " 32767", "-32768", " 10", "-1", " 1", "-12"}},
  };
  for (const auto& c : cases) {
    World w;
    Numbers_Set(w.module, c.numbers);
    Setting_Save(w.module, w.platform, c.caption, c.repeat);
    const auto writes = Profile_Calls(w.memory.log);
    ASSERT_EQ(writes.size(), 10u);
    for (std::size_t i = 0; i < writes.size(); ++i) {
      EXPECT_EQ(writes[i].name, "WritePrivateProfileString");
      EXPECT_EQ(writes[i].texts, (std::vector<std::string>{"Section", Keys_In_Write_Order[i],
                                                           c.values[i], Ini_File}));
    }
    EXPECT_TRUE(Path_Asked_Before_Each_Profile_Call(w.memory.log));
  }
}

TEST(Setting_Save, Replaces_Values_In_An_Existing_File_And_Reads_Back) {
  World w;
  w.memory.files.Folder_Add("C:\\Pics");
  w.memory.files.File_Add("C:\\Pics\\a.gif");
  w.memory.profile.Set_File_Bytes(
      Ini_File, Cp932_Of_Utf8("; mine\r\n[Section]\r\nBGMﾘﾋﾟｰﾄ=8\r\n画像の設定=0\r\n[Other]\r\nx=1\r\n"));
  Numbers_Set(w.module, {1, 0, 1, 0, 0, 1, 0, -1, 0});
  ASSERT_TRUE(Setting_Save(w.module, w.platform, "C:\\Pics", "2").Ok());

  Plinvar_B fresh;
  Setting_Load(fresh, w.platform);
  EXPECT_EQ(Numbers_Of(fresh), (Numbers{1, 0, 1, 0, 0, 1, 0, -1, 2}));
  EXPECT_EQ(fresh.Image_Folder, "C:\\Pics");
  EXPECT_EQ(Image_List(fresh), (std::vector<std::string>{"C:\\Pics\\a.gif"}));
  // Replaced keys stay where they were; the new ones follow in write order.
  const std::string text = memory::Utf8_Of_Cp932(*w.memory.profile.File_Bytes(Ini_File));
  EXPECT_EQ(text.substr(0, text.find("画像のﾌｫﾙﾀﾞ")),
            "; mine\r\n[Section]\r\nBGMﾘﾋﾟｰﾄ=2\r\n画像の設定=1\r\n");
  EXPECT_NE(text.find("[Other]\r\nx=1\r\n"), std::string::npos);
}

TEST(Setting_Save, Unwritable_Folder_Reports_Every_Key_And_Keeps_The_Old_File) {
  World w;
  const std::string old = Ini_Text({"画像の設定=0", "BGM有無=1"});
  w.memory.profile.Set_File_Bytes(Ini_File, old);
  w.memory.profile.Set_Folder_Writable("C:\\Plinvar", false);
  Numbers_Set(w.module, {1, 1, 1, 1, 1, 1, 1, 0, 0});
  const Setting_Save_Result result = Setting_Save(w.module, w.platform, "C:\\Pics", "4");
  EXPECT_FALSE(result.Ok());
  EXPECT_EQ(result.failed_keys, Keys_In_Write_Order);
  EXPECT_EQ(Profile_Calls(w.memory.log).size(), 10u);
  EXPECT_EQ(w.module.Api_Result, 0);
  EXPECT_EQ(w.memory.profile.File_Bytes(Ini_File), old);
  // The values in memory are the dialog's all the same.
  EXPECT_EQ(w.module.Image_Folder, "C:\\Pics");
  EXPECT_EQ(w.module.Repeat_Track, 4);
}

TEST(Setting_Save, A_Failed_Write_Is_Skipped_And_The_Rest_Still_Written) {
  World w;
  w.memory.profile.Write_Fail("画像のﾌｫﾙﾀﾞ");
  w.memory.profile.Write_Fail("BGM有無");
  Numbers_Set(w.module, {1, 1, 1, 1, 1, 1, 1, 0, 0});
  const Setting_Save_Result result = Setting_Save(w.module, w.platform, "C:\\Pics", "5");
  EXPECT_EQ(result.failed_keys, (std::vector<std::string>{"画像のﾌｫﾙﾀﾞ", "BGM有無"}));
  EXPECT_EQ(Profile_Calls(w.memory.log).size(), 10u);
  EXPECT_NE(w.module.Api_Result, 0);  // the last write went through

  Plinvar_B fresh;
  Setting_Load(fresh, w.platform);
  EXPECT_EQ(Numbers_Of(fresh), (Numbers{1, 1, 1, 1, 1, 1, 1, 1, 5}));
  EXPECT_EQ(fresh.Image_Folder, "");
}

struct Repeat_Case {
  std::string text;
  int expect;
};

// The repeat box's text: rounded half to even; no number is 0; beyond 16 bits the track that
// was set (7 here) stays and is written.
TEST(Setting_Save, Repeat_Track_From_The_Repeat_Text) {
  const Repeat_Case cases[] = {
      {"3", 3},      {"2.5", 2},       {"3.5", 4},        {"-2.5", -2},    {" 12 ", 12},
      {"x", 0},      {"", 0},          {"3 tracks", 0},   {"99999", 7},    {"32767.4", 32767},
      {"32767.5", 7}, {"-32768.5", -32768}, {"-32769", 7}, {"1e2", 100},
  };
  for (const auto& c : cases) {
    World w;
    w.module.Repeat_Track = 7;
    Setting_Save(w.module, w.platform, "", c.text);
    EXPECT_EQ(w.module.Repeat_Track, c.expect) << c.text;
    Plinvar_B fresh;
    Setting_Load(fresh, w.platform);
    EXPECT_EQ(fresh.Repeat_Track, c.expect) << c.text;
  }
}

// ---- The one-key routines ----

TEST(Ini_Write, Result_Goes_To_Api_Result) {
  World w;
  w.memory.profile.Set_Folder_Writable("C:\\Locked", false);
  EXPECT_NE(Ini_Write(w.module, w.memory.profile, "Section", "k", "v", Ini_File), 0);
  EXPECT_NE(w.module.Api_Result, 0);
  EXPECT_EQ(Ini_Write(w.module, w.memory.profile, "Section", "k", "v", "C:\\Locked\\x.ini"), 0);
  EXPECT_EQ(w.module.Api_Result, 0);
}

// The 128-character name buffers hold 127 characters of UTF-16 and the NUL: a character above
// U+FFFF takes two of them, and one that would not fit whole is left out.
TEST(Ini_Write, Section_And_Key_Are_Cut_To_127_Utf16_Units) {
  const std::string a125(125, 'a'), a126(126, 'a');
  const struct {
    std::string name, kept;
  } cases[] = {
      {std::string(200, 'k'), std::string(127, 'k')},
      {std::string(127, 's'), std::string(127, 's')},
      {a125 + "画像種類", a125 + "画像"},  // three bytes each, one unit each
      {a125 + "𠮷b", a125 + "𠮷"},         // 125 + 2 units: no room for the b
      {a126 + "𠮷", a126},                 // the pair would take units 127 and 128
      {a125 + "b𠮷", a125 + "b"},
      {"𠮷" + std::string(126, 'c'), "𠮷" + std::string(125, 'c')},
  };
  for (const auto& c : cases) {
    World w;
    Ini_Write(w.module, w.memory.profile, c.name, c.name, "v", Ini_File);
    const auto writes = Profile_Calls(w.memory.log);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].texts[0], c.kept) << c.name;  // the section
    EXPECT_EQ(writes[0].texts[1], c.kept) << c.name;  // the key
  }
}

TEST(Ini_Read, Missing_Gives_The_Empty_Text_And_Values_Are_Trimmed) {
  World w;
  w.memory.profile.Set_File_Bytes(Ini_File, Ini_Text({"a =  x y  ", "b="}));
  const struct {
    std::string section, key, file, expect;
  } cases[] = {
      {"Section", "a", Ini_File, "x y"},
      {"Section", "b", Ini_File, ""},
      {"Section", "c", Ini_File, ""},
      {"Other", "a", Ini_File, ""},
      {"Section", "a", "C:\\Plinvar\\None.ini", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Ini_Read(w.memory.profile, c.section, c.key, c.file), c.expect) << c.key;
}

TEST(Ini_Path, Program_Folder_And_The_File_Name) {
  World w;
  EXPECT_EQ(Ini_Path(w.memory.toolkit), "C:\\Plinvar\\Plinvar.ini");
  w.memory.toolkit.Set_Program_Folder("D:\\ﾌﾟﾛｸﾞﾗﾑ");
  EXPECT_EQ(Ini_Path(w.memory.toolkit), "D:\\ﾌﾟﾛｸﾞﾗﾑ\\Plinvar.ini");
}

}  // namespace
}  // namespace plinvar
