// The settings file on the memory backend: what Setting_Load makes of every key, missing, empty,
// hand-edited or broken, and what the save button writes, in which order and form, and which
// writes it owns up to when they fail.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/memory/Memory_Platform.h"
#include "startup/Settings.h"

namespace plinvar {
namespace {

using memory::Cp932_Of_Utf8;
using memory::Memory_Platform;

const std::string Ini_File = "C:\\Plinvar\\Plinvar.ini";

// The ten keys in the order the save button writes them.
const std::vector<std::string> Keys_In_Write_Order = {
    "画像の設定", "画像のﾌｫﾙﾀﾞ", "画像ﾁｪﾝｼﾞの順序", "画像のｻｲｽﾞ", "画像種類_0",
    "画像種類_1", "画像種類_2", "画像種類_3", "BGM有無", "BGMﾘﾋﾟｰﾄ"};

// The numeric settings: Image_On, Kind_On(0..3), Order_Mode, Size_Mode, Bgm_Mode, Repeat_Track.
using Numbers = std::array<int, 9>;
constexpr Numbers Defaults = {0, 1, 1, 1, 1, 0, 1, 1, 0};

Numbers Numbers_Of(const Plinvar_B& m) {
  return {m.Image_On, m.Kind_On[0], m.Kind_On[1], m.Kind_On[2], m.Kind_On[3],
          m.Order_Mode, m.Size_Mode, m.Bgm_Mode, m.Repeat_Track};
}

void Numbers_Set(Plinvar_B& m, const Numbers& n) {
  m.Image_On = static_cast<std::int16_t>(n[0]);
  for (int k = 0; k < 4; ++k) m.Kind_On[k] = static_cast<std::int16_t>(n[1 + k]);
  m.Order_Mode = static_cast<std::int16_t>(n[5]);
  m.Size_Mode = static_cast<std::int16_t>(n[6]);
  m.Bgm_Mode = static_cast<std::int16_t>(n[7]);
  m.Repeat_Track = static_cast<std::int16_t>(n[8]);
}

std::vector<std::string> Image_List(const Plinvar_B& m) {
  return {m.File_Name.begin() + 1, m.File_Name.begin() + 1 + m.File_Count};
}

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

// ---- Reading ----

TEST(Setting_Load, No_File_Gives_Every_Default) {
  World w;
  Numbers_Set(w.module, {7, 7, 7, 7, 7, 7, 7, 7, 7});
  w.module.Image_Folder = "C:\\Before";
  Setting_Load(w.module, w.platform);
  EXPECT_EQ(Numbers_Of(w.module), Defaults);
  EXPECT_EQ(w.module.Image_Folder, "");
  EXPECT_EQ(w.module.File_Count, 0);
  EXPECT_EQ(w.memory.profile.File_Bytes(Ini_File), std::nullopt);
}

// The empty folder still goes through the test and the scan: the root of the current drive.
TEST(Setting_Load, Empty_Folder_Scans_The_Root_Of_The_Current_Drive) {
  World w;
  w.memory.files.File_Add("C:\\b.bmp");
  w.memory.files.File_Add("C:\\a.jpg");
  Setting_Load(w.module, w.platform);
  EXPECT_EQ(w.module.Image_Folder, "");
  EXPECT_EQ(Image_List(w.module), (std::vector<std::string>{"\\a.jpg", "\\b.bmp"}));
}

struct Edited_Case {
  std::string line;  // as it stands in the file
  int index;         // in Numbers
  int expect;
};

// Every other setting still takes its default: a bad value skips only its own step. A value
// that is there but no 16-bit number keeps what the setting had, 0 at start-up.
TEST(Setting_Load, Hand_Edited_Values) {
  const Edited_Case cases[] = {
      {"画像の設定= 1", 0, 1},
      {"画像の設定=1.7", 0, 1},
      {"画像の設定=-0.2", 0, -1},
      {"画像の設定=abc", 0, 0},
      {"画像の設定=1x", 0, 0},
      {"画像の設定=40000", 0, 0},
      {"画像の設定=-32768", 0, -32768},
      {"画像の設定=32767.9", 0, 32767},
      {"画像の設定=-32768.5", 0, 0},
      {"画像の設定=\"1\"", 0, 1},
      {"画像種類_0=0", 1, 0},
      {"画像種類_1=x", 2, 0},
      {"画像種類_2=2", 3, 2},
      {"画像種類_3=-1", 4, -1},
      {"画像ﾁｪﾝｼﾞの順序=5", 5, 5},
      {"画像のｻｲｽﾞ=0", 6, 0},
      {"画像のｻｲｽﾞ=", 6, 1},
      {"画像のｻｲｽﾞ=   ", 6, 1},
      {"BGM有無=abc", 7, 0},
      {"BGM有無=", 7, 1},
      {"BGM有無=0", 7, 0},
      {"BGMﾘﾋﾟｰﾄ= 12 ", 8, 12},
      {"BGMﾘﾋﾟｰﾄ=1e1", 8, 10},
      {"bgmﾘﾋﾟｰﾄ=4", 8, 4},
  };
  for (const auto& c : cases) {
    World w;
    w.memory.profile.Set_File_Bytes(Ini_File, Ini_Text({c.line}));
    Setting_Load(w.module, w.platform);
    Numbers expect = Defaults;
    expect[c.index] = c.expect;
    EXPECT_EQ(Numbers_Of(w.module), expect) << c.line;
  }
}

TEST(Setting_Load, Broken_Values_Keep_What_The_Settings_Had) {
  World w;
  w.memory.profile.Set_File_Bytes(
      Ini_File, Ini_Text({"画像の設定=a", "画像ﾁｪﾝｼﾞの順序=99999", "画像のｻｲｽﾞ=-", "画像種類_0=.",
                          "画像種類_1=1..2", "画像種類_2=e1", "画像種類_3=--1", "BGM有無=on",
                          "BGMﾘﾋﾟｰﾄ=1 2"}));
  const Numbers before = {5, 6, 7, 8, 9, 10, 11, 12, 13};
  Numbers_Set(w.module, before);
  Setting_Load(w.module, w.platform);
  EXPECT_EQ(Numbers_Of(w.module), before);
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

// A profile that records what it is asked and can refuse the writes of chosen keys; it moves
// the program folder after every call to show that the path is asked for each time.
class Spy_Profile final : public Profile {
 public:
  Spy_Profile(Profile& inner, memory::Memory_Toolkit& toolkit) : inner_(inner), toolkit_(toolkit) {}
  std::string Get_String(std::string_view section, std::string_view key,
                         std::string_view default_text, int buffer_size,
                         std::string_view file) override {
    calls.push_back({std::string(section), std::string(key), std::string(default_text),
                     buffer_size, std::string(file)});
    Move();
    return inner_.Get_String(section, key, default_text, buffer_size, file);
  }
  std::int32_t Write_String(std::string_view section, std::string_view key,
                            std::string_view value, std::string_view file) override {
    calls.push_back({std::string(section), std::string(key), std::string(value), 0,
                     std::string(file)});
    Move();
    for (const auto& k : refused)
      if (k == key) return 0;
    return inner_.Write_String(section, key, value, file);
  }

  struct Call {
    std::string section, key, text;
    int buffer_size;
    std::string file;
  };
  std::vector<Call> calls;
  std::vector<std::string> refused;
  bool moving = false;

 private:
  void Move() {
    if (moving) toolkit_.Set_Program_Folder("C:\\P" + std::to_string(calls.size()));
  }
  Profile& inner_;
  memory::Memory_Toolkit& toolkit_;
};

TEST(Setting_Load, Reads_Every_Key_In_Its_Order_With_A_Fresh_Path) {
  Memory_Platform memory;
  Spy_Profile spy(memory.profile, memory.toolkit);
  spy.moving = true;
  Platform platform{memory.toolkit, memory.graphics,   spy,          memory.files,
                    memory.random,  memory.multimedia, memory.shell, memory.pictures};
  Plinvar_B module;
  Setting_Load(module, platform);
  const std::vector<std::string> read_order = {
      "画像の設定", "画像種類_0", "画像種類_1", "画像種類_2", "画像種類_3",
      "画像のﾌｫﾙﾀﾞ", "画像ﾁｪﾝｼﾞの順序", "画像のｻｲｽﾞ", "BGM有無", "BGMﾘﾋﾟｰﾄ"};
  ASSERT_EQ(spy.calls.size(), read_order.size());
  for (std::size_t i = 0; i < read_order.size(); ++i) {
    EXPECT_EQ(spy.calls[i].key, read_order[i]);
    EXPECT_EQ(spy.calls[i].section, "Section");
    EXPECT_EQ(spy.calls[i].text, "");
    EXPECT_EQ(spy.calls[i].buffer_size, 256);
    EXPECT_EQ(spy.calls[i].file,
              i == 0 ? Ini_File : "C:\\P" + std::to_string(i) + "\\Plinvar.ini");
  }
}

// ---- Writing ----

TEST(Setting_Save, Creates_The_File_With_Ten_Keys_In_Write_Order_In_Shift_Jis) {
  World w;
  Numbers_Set(w.module, {1, 1, 0, 1, 0, 1, 0, 0, 9});
  w.module.Image_Folder = "C:\\Old";
  const Setting_Save_Result result = Setting_Save(w.module, w.platform, "C:\\写真", "3");
  EXPECT_TRUE(result.Ok());
  EXPECT_EQ(w.module.Image_Folder, "C:\\写真");
  EXPECT_EQ(w.module.Repeat_Track, 3);
  // The platform drops the leading blank of the numbers it is handed.
  EXPECT_EQ(w.memory.profile.File_Bytes(Ini_File),
            "[Section]\r\n"
            "\x89\xe6\x91\x9c\x82\xcc\x90\xdd\x92\xe8=1\r\n"
            "\x89\xe6\x91\x9c\x82\xcc\xcc\xab\xd9\xc0\xde=C:\\\x8e\xca\x90\x5e\r\n"
            "\x89\xe6\x91\x9c\xc1\xaa\xdd\xbc\xde\x82\xcc\x8f\x87\x8f\x98=1\r\n"
            "\x89\xe6\x91\x9c\x82\xcc\xbb\xb2\xbd\xde=0\r\n"
            "\x89\xe6\x91\x9c\x8e\xed\x97\xde_0=1\r\n"
            "\x89\xe6\x91\x9c\x8e\xed\x97\xde_1=0\r\n"
            "\x89\xe6\x91\x9c\x8e\xed\x97\xde_2=1\r\n"
            "\x89\xe6\x91\x9c\x8e\xed\x97\xde_3=0\r\n"
            "BGM\x97\x4c\x96\xb3=0\r\n"
            "BGM\xd8\xcb\xdf\xb0\xc4=3\r\n");
  const std::vector<std::string> values = {" 1", "C:\\写真", " 1", " 0", " 1",
                                           " 0", " 1",       " 0", " 0", " 3"};
  const auto& writes = w.memory.profile.writes;
  ASSERT_EQ(writes.size(), 10u);
  for (std::size_t i = 0; i < writes.size(); ++i) {
    EXPECT_EQ(writes[i].section, "Section");
    EXPECT_EQ(writes[i].key, Keys_In_Write_Order[i]);
    EXPECT_EQ(writes[i].value, values[i]) << writes[i].key;
    EXPECT_EQ(writes[i].file, Ini_File);
  }
}

TEST(Setting_Save, Number_Form_Puts_A_Blank_Or_The_Minus_Sign_First) {
  World w;
  Numbers_Set(w.module, {0, 32767, -32768, 10, -1, 2, -7, 1, 0});
  Setting_Save(w.module, w.platform, "", "-12");
  const std::vector<std::string> values = {" 0", "", " 2", "-7", " 32767",
                                           "-32768", " 10", "-1", " 1", "-12"};
  const auto& writes = w.memory.profile.writes;
  ASSERT_EQ(writes.size(), 10u);
  for (std::size_t i = 0; i < writes.size(); ++i)
    EXPECT_EQ(writes[i].value, values[i]) << writes[i].key;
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
  EXPECT_EQ(w.memory.profile.writes.size(), 10u);
  EXPECT_EQ(w.module.Api_Result, 0);
  EXPECT_EQ(w.memory.profile.File_Bytes(Ini_File), old);
  // The values in memory are the dialog's all the same.
  EXPECT_EQ(w.module.Image_Folder, "C:\\Pics");
  EXPECT_EQ(w.module.Repeat_Track, 4);
}

TEST(Setting_Save, A_Failed_Write_Is_Skipped_And_The_Rest_Still_Written) {
  Memory_Platform memory;
  Spy_Profile spy(memory.profile, memory.toolkit);
  spy.refused = {"画像のﾌｫﾙﾀﾞ", "BGM有無"};
  Platform platform{memory.toolkit, memory.graphics,   spy,          memory.files,
                    memory.random,  memory.multimedia, memory.shell, memory.pictures};
  Plinvar_B module;
  Numbers_Set(module, {1, 1, 1, 1, 1, 1, 1, 0, 0});
  const Setting_Save_Result result = Setting_Save(module, platform, "C:\\Pics", "5");
  EXPECT_EQ(result.failed_keys, (std::vector<std::string>{"画像のﾌｫﾙﾀﾞ", "BGM有無"}));
  EXPECT_EQ(spy.calls.size(), 10u);
  EXPECT_NE(module.Api_Result, 0);

  Plinvar_B fresh;
  Platform plain = memory.Seam();
  Setting_Load(fresh, plain);
  EXPECT_EQ(Numbers_Of(fresh), (Numbers{1, 1, 1, 1, 1, 1, 1, 1, 5}));
  EXPECT_EQ(fresh.Image_Folder, "");
}

TEST(Setting_Save, Save_Asks_For_The_Path_At_Every_Write) {
  Memory_Platform memory;
  Spy_Profile spy(memory.profile, memory.toolkit);
  spy.moving = true;
  Platform platform{memory.toolkit, memory.graphics,   spy,          memory.files,
                    memory.random,  memory.multimedia, memory.shell, memory.pictures};
  Plinvar_B module;
  Setting_Save(module, platform, "", "");
  ASSERT_EQ(spy.calls.size(), 10u);
  for (std::size_t i = 0; i < spy.calls.size(); ++i)
    EXPECT_EQ(spy.calls[i].file,
              i == 0 ? Ini_File : "C:\\P" + std::to_string(i) + "\\Plinvar.ini");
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

TEST(Ini_Write, Result_Goes_To_Api_Result_And_Names_Are_Cut_To_127_Characters) {
  World w;
  w.memory.profile.Set_Folder_Writable("C:\\Locked", false);
  const std::string long_key(200, 'k'), long_section(130, 's');
  const std::string japanese_key = std::string(125, 'a') + "画像種類";
  EXPECT_NE(Ini_Write(w.module, w.memory.profile, long_section, long_key, "v", Ini_File), 0);
  EXPECT_NE(w.module.Api_Result, 0);
  EXPECT_NE(Ini_Write(w.module, w.memory.profile, "Section", japanese_key, "v", Ini_File), 0);
  EXPECT_EQ(Ini_Write(w.module, w.memory.profile, "Section", "k", "v", "C:\\Locked\\x.ini"), 0);
  EXPECT_EQ(w.module.Api_Result, 0);
  const auto& writes = w.memory.profile.writes;
  ASSERT_EQ(writes.size(), 3u);
  EXPECT_EQ(writes[0].section, std::string(127, 's'));
  EXPECT_EQ(writes[0].key, std::string(127, 'k'));
  EXPECT_EQ(writes[1].key, std::string(125, 'a') + "画像");
  EXPECT_EQ(writes[2].key, "k");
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
