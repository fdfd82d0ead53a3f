// One table of settings-file cases that both builds run: Setting_Load on hand-edited, broken
// and missing files, and what the save button leaves on disk, on the memory engine natively and
// through the system's profile calls under Wine. File bytes are code page 932.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "module/Settings_File.h"
#include "startup/Settings.h"
#include "tests/shared/files_cases.h"

namespace plinvar::settings_cases {

using files_cases::Image_List;

// The numeric settings: Image_On, Kind_On(0..3), Order_Mode, Size_Mode, Bgm_Mode, Repeat_Track.
using Numbers = std::array<int, 9>;
inline constexpr Numbers Defaults = {0, 1, 1, 1, 1, 0, 1, 1, 0};

inline Numbers Numbers_Of(const Plinvar_B& m) {
  return {m.Image_On,   m.Kind_On[0], m.Kind_On[1], m.Kind_On[2],  m.Kind_On[3],
          m.Order_Mode, m.Size_Mode,  m.Bgm_Mode,   m.Repeat_Track};
}

inline void Numbers_Set(Plinvar_B& m, const Numbers& n) {
  m.Image_On = static_cast<std::int16_t>(n[0]);
  for (int k = 0; k < 4; ++k) m.Kind_On[k] = static_cast<std::int16_t>(n[1 + k]);
  m.Order_Mode = static_cast<std::int16_t>(n[5]);
  m.Size_Mode = static_cast<std::int16_t>(n[6]);
  m.Bgm_Mode = static_cast<std::int16_t>(n[7]);
  m.Repeat_Track = static_cast<std::int16_t>(n[8]);
}

// The ten keys in the order the save button writes them.
inline const std::vector<std::string> Keys_In_Write_Order = {
    "画像の設定", "画像のﾌｫﾙﾀﾞ", "画像ﾁｪﾝｼﾞの順序", "画像のｻｲｽﾞ", "画像種類_0",
    "画像種類_1", "画像種類_2",  "画像種類_3",      "BGM有無",    "BGMﾘﾋﾟｰﾄ"};

// The keys in code page 932, as they stand in the file.
namespace sjis {
inline const std::string Image_On = "\x89\xe6\x91\x9c\x82\xcc\x90\xdd\x92\xe8";  // 画像の設定
inline const std::string Folder = "\x89\xe6\x91\x9c\x82\xcc\xcc\xab\xd9\xc0\xde";  // 画像のﾌｫﾙﾀﾞ
inline const std::string Order =
    "\x89\xe6\x91\x9c\xc1\xaa\xdd\xbc\xde\x82\xcc\x8f\x87\x8f\x98";  // 画像ﾁｪﾝｼﾞの順序
inline const std::string Size = "\x89\xe6\x91\x9c\x82\xcc\xbb\xb2\xbd\xde";  // 画像のｻｲｽﾞ
inline const std::string Kind = "\x89\xe6\x91\x9c\x8e\xed\x97\xde_";         // 画像種類_
inline const std::string Bgm = "BGM\x97\x4c\x96\xb3";                        // BGM有無
inline const std::string Repeat = "BGM\xd8\xcb\xdf\xb0\xc4";                 // BGMﾘﾋﾟｰﾄ
inline const std::string Photo = "C:\\\x8e\xca\x90\x5e";                     // C:\写真
}  // namespace sjis

inline std::string Ini_Text(const std::vector<std::string>& lines) {
  std::string text = "[Section]\r\n";
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

// One hand-edited line; every other setting takes its default, since a bad value skips only its
// own step. A value that is there but no 16-bit number keeps what the setting had: 0 at start.
struct Edited_Case {
  std::string line;  // code page 932, as it stands in the file
  int index;         // in Numbers
  int expect;
};

inline const std::vector<Edited_Case> Edited_Cases = {
    {sjis::Image_On + "= 1", 0, 1},
    {sjis::Image_On + "=1.7", 0, 1},
    {sjis::Image_On + "=-0.2", 0, -1},
    {sjis::Image_On + "=abc", 0, 0},
    {sjis::Image_On + "=1x", 0, 0},
    {sjis::Image_On + "=40000", 0, 0},
    {sjis::Image_On + "=-32768", 0, -32768},
    {sjis::Image_On + "=32767.9", 0, 32767},
    {sjis::Image_On + "=-32768.5", 0, 0},
    {sjis::Image_On + "=\"1\"", 0, 1},
    {sjis::Kind + "0=0", 1, 0},
    {sjis::Kind + "1=x", 2, 0},
    {sjis::Kind + "2=2", 3, 2},
    {sjis::Kind + "3=-1", 4, -1},
    {sjis::Order + "=5", 5, 5},
    {sjis::Size + "=0", 6, 0},
    {sjis::Size + "=", 6, 1},
    {sjis::Size + "=   ", 6, 1},
    {sjis::Bgm + "=abc", 7, 0},
    {sjis::Bgm + "=", 7, 1},
    {sjis::Bgm + "=0", 7, 0},
    {sjis::Repeat + "= 12 ", 8, 12},
    {sjis::Repeat + "=1e1", 8, 10},
    {sjis::Repeat + "=-32768", 8, -32768},
    {"bgm\xd8\xcb\xdf\xb0\xc4=4", 8, 4},  // ASCII letters of a key fold
};

// A whole file read into settings that held `before`.
struct Load_Case {
  std::string name;
  std::optional<std::string> file;  // nothing: no file at all
  Numbers before;
  Numbers expect;
};

inline void PrintTo(const Load_Case& c, std::ostream* os) { *os << c.name; }

inline const std::vector<Load_Case> Load_Cases = {
    {"No_File_Gives_Every_Default", std::nullopt, {7, 7, 7, 7, 7, 7, 7, 7, 7}, Defaults},
    {"Empty_File_Gives_Every_Default", "", {7, 7, 7, 7, 7, 7, 7, 7, 7}, Defaults},
    {"Broken_Values_Keep_What_The_Settings_Had",
     Ini_Text({sjis::Image_On + "=a", sjis::Order + "=99999", sjis::Size + "=-", sjis::Kind + "0=.",
               sjis::Kind + "1=1..2", sjis::Kind + "2=e1", sjis::Kind + "3=--1", sjis::Bgm + "=on",
               sjis::Repeat + "=1 2"}),
     {5, 6, 7, 8, 9, 10, 11, 12, 13},
     {5, 6, 7, 8, 9, 10, 11, 12, 13}},
    {"Every_Key_Read_In_Any_Order",
     Ini_Text({sjis::Repeat + "=3", sjis::Bgm + "=0", sjis::Kind + "3=0", sjis::Kind + "2=1",
               sjis::Kind + "1=0", sjis::Kind + "0=1", sjis::Size + "=0", sjis::Order + "=1",
               sjis::Image_On + "=1"}),
     {},
     {1, 1, 0, 1, 0, 1, 0, 0, 3}},
    {"Other_Sections_Are_Not_Read",
     "[Other]\r\n" + sjis::Image_On + "=1\r\n[Section]\r\n" + sjis::Size + "=0\r\n",
     {},
     {0, 1, 1, 1, 1, 0, 0, 1, 0}},
};

// What the save button leaves in a folder that had no ini file.
struct Save_Case {
  std::string name;
  Numbers numbers;  // the settings when the button is pressed
  std::string folder_caption, repeat_text;
  int repeat_track;  // what Repeat_Track becomes
  std::string file;
};

inline void PrintTo(const Save_Case& c, std::ostream* os) { *os << c.name; }

// The system drops the blank handed over before each number; the minus sign stays.
inline const std::vector<Save_Case> Save_Cases = {
    {"Ten_Keys_In_Write_Order",
     {1, 1, 0, 1, 0, 1, 0, 0, 9},
     "C:\\写真",
     "3",
     3,
     Ini_Text({sjis::Image_On + "=1", sjis::Folder + "=" + sjis::Photo, sjis::Order + "=1",
               sjis::Size + "=0", sjis::Kind + "0=1", sjis::Kind + "1=0", sjis::Kind + "2=1",
               sjis::Kind + "3=0", sjis::Bgm + "=0", sjis::Repeat + "=3"})},
    {"Negative_And_Extreme_Numbers",
     {-1, 32767, -32768, 10, -1, 2, -7, 1, 5},
     "",
     "-12.5",
     -12,
     Ini_Text({sjis::Image_On + "=-1", sjis::Folder + "=", sjis::Order + "=2", sjis::Size + "=-7",
               sjis::Kind + "0=32767", sjis::Kind + "1=-32768", sjis::Kind + "2=10",
               sjis::Kind + "3=-1", sjis::Bgm + "=1", sjis::Repeat + "=-12"})},
    {"A_Repeat_Text_That_Is_No_Number_Saves_0",
     {0, 1, 1, 1, 1, 0, 1, 1, 4},
     "C:\\",
     "x",
     0,
     Ini_Text({sjis::Image_On + "=0", sjis::Folder + "=C:\\", sjis::Order + "=0", sjis::Size + "=1",
               sjis::Kind + "0=1", sjis::Kind + "1=1", sjis::Kind + "2=1", sjis::Kind + "3=1",
               sjis::Bgm + "=1", sjis::Repeat + "=0"})},
};

// What a backend's test supplies: a program folder of the case's own and the file bytes in it.
class Settings_Disk {
 public:
  virtual ~Settings_Disk() = default;
  // A platform whose program folder is a fresh, empty, writable folder; valid until the next
  // call.
  virtual Platform& Fresh_Platform() = 0;
  // That folder, without a trailing separator.
  virtual std::string Program_Folder() = 0;
  virtual void Put(const std::string& path, const std::string& bytes) = 0;
  virtual std::optional<std::string> Bytes(const std::string& path) = 0;
};

inline std::string Ini_Of(Settings_Disk& disk) { return disk.Program_Folder() + "\\Plinvar.ini"; }

inline void Edited_Case_Run(const Edited_Case& c, Settings_Disk& disk) {
  SCOPED_TRACE(c.line);
  Platform& platform = disk.Fresh_Platform();
  disk.Put(Ini_Of(disk), Ini_Text({c.line}));
  Plinvar_B module;
  Setting_Load(module, platform);
  Numbers expect = Defaults;
  expect[static_cast<std::size_t>(c.index)] = c.expect;
  EXPECT_EQ(Numbers_Of(module), expect);
}

inline void Load_Case_Run(const Load_Case& c, Settings_Disk& disk) {
  Platform& platform = disk.Fresh_Platform();
  if (c.file) disk.Put(Ini_Of(disk), *c.file);
  Plinvar_B module;
  Numbers_Set(module, c.before);
  module.Image_Folder = "C:\\Before";
  Setting_Load(module, platform);
  EXPECT_EQ(Numbers_Of(module), c.expect);
  // No file names a folder: the folder text is empty, whatever it held.
  EXPECT_EQ(module.Image_Folder, "");
  // Reading never writes.
  EXPECT_EQ(disk.Bytes(Ini_Of(disk)), c.file);
}

inline void Save_Case_Run(const Save_Case& c, Settings_Disk& disk) {
  Platform& platform = disk.Fresh_Platform();
  Plinvar_B module;
  Numbers_Set(module, c.numbers);
  module.Image_Folder = "C:\\Old";
  const Setting_Save_Result result =
      Setting_Save(module, platform, c.folder_caption, c.repeat_text);
  EXPECT_TRUE(result.Ok());
  EXPECT_NE(module.Api_Result, 0);
  EXPECT_EQ(module.Image_Folder, c.folder_caption);
  EXPECT_EQ(module.Repeat_Track, c.repeat_track);
  EXPECT_EQ(disk.Bytes(Ini_Of(disk)), c.file);
  // And a fresh start reads the numbers back.
  Plinvar_B fresh;
  Setting_Load(fresh, platform);
  Numbers expect = c.numbers;
  expect[8] = c.repeat_track;
  EXPECT_EQ(Numbers_Of(fresh), expect);
}

}  // namespace plinvar::settings_cases
