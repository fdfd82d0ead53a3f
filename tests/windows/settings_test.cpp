// The settings file through the real profile and file calls: what the save button leaves on
// disk byte for byte, and what Setting_Load makes of hand-edited, missing and stale settings.
// The program's folder is a fresh folder under the temporary folder for each test.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/Win32_Platform.h"
#include "platform/win32/text.h"
#include "startup/Settings.h"
#include "support/file_bytes.h"

namespace plinvar::test {
namespace {

using win32::Wide_Of;

// The real toolkit in everything but the program's folder, which would be the build folder.
class Folder_Toolkit final : public Toolkit {
 public:
  Folder_Toolkit(Toolkit& real, std::string folder) : real_(real), folder_(std::move(folder)) {}
  std::unique_ptr<Form> Create_Form(const Form_Spec& spec, Form_Events& events) override {
    return real_.Create_Form(spec, events);
  }
  void Pump() override { real_.Pump(); }
  void Run() override { real_.Run(); }
  std::string Command_Line() override { return real_.Command_Line(); }
  std::string Program_Folder() override { return folder_; }
  std::int32_t Screen_Width() override { return real_.Screen_Width(); }
  std::int32_t Screen_Height() override { return real_.Screen_Height(); }
  double Twips_Per_Pixel_X() override { return real_.Twips_Per_Pixel_X(); }
  double Twips_Per_Pixel_Y() override { return real_.Twips_Per_Pixel_Y(); }
  Handle Find_Window(std::string_view caption) override { return real_.Find_Window(caption); }
  std::int32_t Show_Cursor(bool show) override { return real_.Show_Cursor(show); }
  [[noreturn]] void End_Process() override { ExitProcess(0); }
  std::int32_t Get_Window_Rect(Handle window, Rect& rect) override {
    return real_.Get_Window_Rect(window, rect);
  }
  std::int32_t Get_Window_Long(Handle window, std::int32_t index) override {
    return real_.Get_Window_Long(window, index);
  }
  std::int32_t Set_Window_Long(Handle window, std::int32_t index, std::int32_t value) override {
    return real_.Set_Window_Long(window, index, value);
  }
  Handle Set_Parent(Handle child, Handle parent) override {
    return real_.Set_Parent(child, parent);
  }
  Handle Get_Window(Handle window, std::uint32_t relation) override {
    return real_.Get_Window(window, relation);
  }
  std::int32_t Post_Message(Handle window, std::uint32_t message, std::uintptr_t wparam,
                            std::intptr_t lparam) override {
    return real_.Post_Message(window, message, wparam, lparam);
  }
  std::string_view Resource(std::string_view name) override { return real_.Resource(name); }

 private:
  Toolkit& real_;
  std::string folder_;
};

void Folder_Clear(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  const HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::wstring path = folder + L"\\" + name;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      Folder_Clear(path);
      RemoveDirectoryW(path.c_str());
    } else {
      SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(path.c_str());
    }
  } while (FindNextFileW(h, &found));
  FindClose(h);
}

void Bytes_Put(const std::string& path, const std::string& bytes) {
  ASSERT_TRUE(testing::File_Bytes_Put(path, bytes)) << path;
}

std::optional<std::string> Bytes_Of(const std::string& path) { return testing::File_Bytes(path); }

// Image_On, Kind_On(0..3), Order_Mode, Size_Mode, Bgm_Mode, Repeat_Track.
using Numbers = std::array<int, 9>;
constexpr Numbers Defaults = {0, 1, 1, 1, 1, 0, 1, 1, 0};

Numbers Numbers_Of(const Plinvar_B& m) {
  return {m.Image_On, m.Kind_On[0], m.Kind_On[1], m.Kind_On[2], m.Kind_On[3],
          m.Order_Mode, m.Size_Mode, m.Bgm_Mode, m.Repeat_Track};
}

std::vector<std::string> Image_List(const Plinvar_B& m) {
  return {m.File_Name.begin() + 1, m.File_Name.begin() + 1 + m.File_Count};
}

// The keys in code page 932, in write order.
const std::string K_Image_On = "\x89\xe6\x91\x9c\x82\xcc\x90\xdd\x92\xe8";        // 画像の設定
const std::string K_Folder = "\x89\xe6\x91\x9c\x82\xcc\xcc\xab\xd9\xc0\xde";      // 画像のﾌｫﾙﾀﾞ
const std::string K_Order = "\x89\xe6\x91\x9c\xc1\xaa\xdd\xbc\xde\x82\xcc\x8f\x87\x8f\x98";
const std::string K_Size = "\x89\xe6\x91\x9c\x82\xcc\xbb\xb2\xbd\xde";            // 画像のｻｲｽﾞ
const std::string K_Kind = "\x89\xe6\x91\x9c\x8e\xed\x97\xde_";                  // 画像種類_
const std::string K_Bgm = "BGM\x97\x4c\x96\xb3";                                 // BGM有無
const std::string K_Repeat = "BGM\xd8\xcb\xdf\xb0\xc4";                           // BGMﾘﾋﾟｰﾄ

class Settings_On_Disk : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, temp);
    std::wstring root = temp;
    if (!root.empty() && root.back() == L'\\') root.pop_back();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = root + L"\\plinvar-settings-" + Wide_Of(info->name());
    CreateDirectoryW(folder_.c_str(), nullptr);
    Folder_Clear(folder_);
    folder = win32::Utf8_Of(folder_);
    ini = folder + "\\Plinvar.ini";
  }
  void TearDown() override {
    Folder_Clear(folder_);
    RemoveDirectoryW(folder_.c_str());
  }

  // A platform whose program folder is `program_folder`.
  struct World {
    win32::Win32_Platform real;
    Folder_Toolkit toolkit;
    Platform platform;
    explicit World(const std::string& program_folder)
        : toolkit(real.toolkit, program_folder),
          platform{toolkit,     real.graphics,   real.profile, real.files,
                   real.random, real.multimedia, real.shell,   real.pictures} {}
  };

  std::string folder, ini;

 private:
  std::wstring folder_;
};

TEST_F(Settings_On_Disk, Save_Leaves_Ten_Shift_Jis_Keys_In_Write_Order) {
  World w(folder);
  Plinvar_B module;
  module.Image_On = 1;
  module.Kind_On = {1, 0, 1, -1};
  module.Order_Mode = 1;
  module.Size_Mode = 0;
  module.Bgm_Mode = 0;
  const Setting_Save_Result result = Setting_Save(module, w.platform, "C:\\写真", "3");
  EXPECT_TRUE(result.Ok());
  EXPECT_NE(module.Api_Result, 0);
  // The system drops the blank handed over before each number; the minus sign stays.
  EXPECT_EQ(Bytes_Of(ini), "[Section]\r\n" + K_Image_On + "=1\r\n" + K_Folder +
                               "=C:\\\x8e\xca\x90\x5e\r\n" + K_Order + "=1\r\n" + K_Size +
                               "=0\r\n" + K_Kind + "0=1\r\n" + K_Kind + "1=0\r\n" + K_Kind +
                               "2=1\r\n" + K_Kind + "3=-1\r\n" + K_Bgm + "=0\r\n" + K_Repeat +
                               "=3\r\n");
}

TEST_F(Settings_On_Disk, Saved_Settings_Read_Back) {
  CreateDirectoryW(Wide_Of(folder + "\\写真").c_str(), nullptr);
  for (const char* name : {"b.jpg", "a.bmp", "c.wmf"}) Bytes_Put(folder + "\\写真\\" + name, "x");
  World w(folder);
  Plinvar_B module;
  module.Image_On = 1;
  module.Kind_On = {1, 1, 0, 1};
  module.Order_Mode = 1;
  module.Size_Mode = -1;
  module.Bgm_Mode = 1;
  ASSERT_TRUE(Setting_Save(module, w.platform, folder + "\\写真", "2.5").Ok());

  Plinvar_B fresh;
  Setting_Load(fresh, w.platform);
  EXPECT_EQ(Numbers_Of(fresh), (Numbers{1, 1, 1, 0, 1, 1, -1, 1, 2}));
  EXPECT_EQ(fresh.Image_Folder, folder + "\\写真");
  EXPECT_EQ(Image_List(fresh),
            (std::vector<std::string>{folder + "\\写真\\a.bmp", folder + "\\写真\\c.wmf"}));
}

TEST_F(Settings_On_Disk, Missing_File_Gives_The_Defaults) {
  World w(folder);
  Plinvar_B module;
  module.Image_On = 7;
  module.Order_Mode = 7;
  module.Repeat_Track = 7;
  Setting_Load(module, w.platform);
  EXPECT_EQ(Numbers_Of(module), Defaults);
  EXPECT_EQ(module.Image_Folder, "");
  EXPECT_EQ(Bytes_Of(ini), std::nullopt);
}

struct Edited_Case {
  std::string line;  // code page 932, as it stands in the file
  int index;         // in Numbers
  int expect;
};

TEST_F(Settings_On_Disk, Hand_Edited_Values) {
  const Edited_Case cases[] = {
      {K_Image_On + "= 1", 0, 1},    {K_Image_On + "=1.7", 0, 1},
      {K_Image_On + "=-0.2", 0, -1}, {K_Image_On + "=abc", 0, 0},
      {K_Image_On + "=40000", 0, 0}, {K_Image_On + "=\"1\"", 0, 1},
      {K_Kind + "2=2", 3, 2},        {K_Size + "=   ", 6, 1},
      {K_Bgm + "=abc", 7, 0},        {K_Bgm + "=", 7, 1},
      {K_Repeat + "=-32768", 8, -32768},
  };
  int n = 0;
  for (const auto& c : cases) {
    // A file of its own for each case, so that no earlier one can answer from a cache.
    const std::string case_folder = folder + "\\" + std::to_string(++n);
    CreateDirectoryW(Wide_Of(case_folder).c_str(), nullptr);
    Bytes_Put(case_folder + "\\Plinvar.ini", "[Section]\r\n" + c.line + "\r\n");
    World w(case_folder);
    Plinvar_B module;
    Setting_Load(module, w.platform);
    Numbers expect = Defaults;
    expect[c.index] = c.expect;
    EXPECT_EQ(Numbers_Of(module), expect) << "case " << n;
  }
}

TEST_F(Settings_On_Disk, Folder_That_No_Longer_Exists_Is_Forgotten_In_Memory_Only) {
  const std::string file = "[Section]\r\n" + K_Image_On + "=1\r\n" + K_Folder + "=" + folder +
                           "\\gone\r\n" + K_Size + "=0\r\n";
  Bytes_Put(ini, file);
  World w(folder);
  Plinvar_B module;
  Setting_Load(module, w.platform);
  EXPECT_EQ(module.Image_Folder, "");
  EXPECT_EQ(module.File_Count, 0);
  EXPECT_EQ(module.Image_On, 1);
  EXPECT_EQ(module.Size_Mode, 0);
  EXPECT_EQ(Bytes_Of(ini), file);
}

TEST_F(Settings_On_Disk, Save_Into_A_Missing_Folder_Reports_Every_Key) {
  World w(folder + "\\missing");
  Plinvar_B module;
  const Setting_Save_Result result = Setting_Save(module, w.platform, "C:\\Pics", "1");
  EXPECT_EQ(result.failed_keys,
            (std::vector<std::string>{"画像の設定", "画像のﾌｫﾙﾀﾞ", "画像ﾁｪﾝｼﾞの順序", "画像のｻｲｽﾞ",
                                      "画像種類_0", "画像種類_1", "画像種類_2", "画像種類_3",
                                      "BGM有無", "BGMﾘﾋﾟｰﾄ"}));
  EXPECT_EQ(module.Api_Result, 0);
  EXPECT_EQ(Bytes_Of(folder + "\\missing\\Plinvar.ini"), std::nullopt);
}

}  // namespace
}  // namespace plinvar::test
