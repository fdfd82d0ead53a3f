// The settings file and the saver's folders on the two code pages the program meets: 1252, the
// ANSI code page of English and most European systems, and 932, the Japanese one. Each run takes
// the tests of its code page in a Wine prefix of its own (scripts/wine-code-page.sh): names the
// code page cannot spell, in the program's folder, the picture folder or the ini, reach the
// saver whole, and a file that the code page can hold keeps today's bytes.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/win32/Win32_Toolkit.h"
#include "platform/win32/text.h"
#include "startup/Settings.h"
#include "support/file_bytes.h"
#include "support/folder_platform.h"
#include "support/picture_files.h"
#include "support/saver_process.h"
#include "support/temp_folder.h"
#include "support/wait.h"
#include "tests/shared/profile_cases.h"
#include "tests/shared/settings_cases.h"

namespace plinvar::testing {
namespace {

using settings_cases::Image_List;
using settings_cases::Keys_In_Write_Order;
using settings_cases::Numbers;
using settings_cases::Numbers_Of;
using settings_cases::Numbers_Set;
using test::Unicode_Form;

constexpr Rgb Red = Rgb_Of(255, 0, 0), Green = Rgb_Of(0, 255, 0), Blue = Rgb_Of(0, 0, 255);

// Code page 932 bytes as text, whatever the system's ANSI code page.
std::string Utf8_Of_Cp932(const std::string& bytes) {
  const int n =
      MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), n);
  return win32::Utf8_Of(wide);
}

std::string Cp932_Of_Utf8(const std::string& text) {
  const std::wstring wide = win32::Wide_Of(text);
  const int n = WideCharToMultiByte(932, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                    nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(932, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(), n, nullptr,
                      nullptr);
  return bytes;
}

// A folder with exactly this name inside a fresh temporary folder.
struct Named_Folder {
  Temp_Folder root{L"plinvar_code_page"};
  std::string path;
  std::wstring wide;
  explicit Named_Folder(const std::string& name)
      : path(root.path + "\\" + name), wide(win32::Wide_Of(path)) {
    EXPECT_TRUE(CreateDirectoryW(wide.c_str(), nullptr)) << path;
  }
};

// The settings that show the pictures of `pictures` at their own size in name order, without
// music, as the ini's text.
std::string Settings_Text(const std::string& pictures) {
  std::string text = "[Section]\r\n";
  const std::vector<std::string> values = {"1", pictures, "0", "0", "1", "1", "1", "1", "1", "0"};
  for (std::size_t k = 0; k < Keys_In_Write_Order.size(); ++k)
    text += Keys_In_Write_Order[k] + "=" + values[k] + "\r\n";
  return text;
}

Rgb Screen_At(int x, int y) {
  HDC screen = GetDC(nullptr);
  const COLORREF color = GetPixel(screen, x, y);
  ReleaseDC(nullptr, screen);
  return static_cast<Rgb>(color & 0x00FFFFFF);
}

// A copy of the module in `program_folder`, with `ini` beside it, started as the display
// settings start the saver: whether the screen's centre shows `color`, the colour of the one
// picture of the folder the ini names.
bool Saver_Shows(const Named_Folder& program_folder, const std::string& ini, Rgb color) {
  const std::wstring module = program_folder.wide + L"\\Plinvar.scr";
  EXPECT_TRUE(CopyFileW(Module_Path().c_str(), module.c_str(), FALSE));
  EXPECT_TRUE(File_Bytes_Put(program_folder.path + "\\Plinvar.ini", ini));
  End_Leftover_Savers();
  Saver_Process saver(L"/s", module);
  EXPECT_TRUE(saver.Started());
  EXPECT_NE(saver.Wait_Window(Wait_Ms), nullptr);
  const int cx = GetSystemMetrics(SM_CXSCREEN) / 2, cy = GetSystemMetrics(SM_CYSCREEN) / 2;
  // The first picture is staged as the window loads; the time only bounds a failure.
  const bool shown = Wait_Until([&] { return Near(Screen_At(cx, cy), color, 24); }, 60000);
  EXPECT_TRUE(saver.Alive());
  End_Leftover_Savers();
  return shown;
}

// A folder with one solid picture in it.
void Picture_Put(const std::string& folder, Rgb color) {
  ASSERT_TRUE(File_Bytes_Put(folder + "\\a.bmp", Bmp_Bytes(240, 180, Solid_Paint(color))));
}

// The shared save cases, the file's bytes given by `form` from the bytes a Japanese system
// writes today.
template <class Form>
void Save_Cases_Run(const std::string& program_name, Form form) {
  for (const settings_cases::Save_Case& c : settings_cases::Save_Cases) {
    SCOPED_TRACE(c.name);
    Named_Folder program(program_name);
    Folder_Platform world(program.path);
    Plinvar_B module;
    Numbers_Set(module, c.numbers);
    EXPECT_TRUE(Setting_Save(module, world.platform, c.folder_caption, c.repeat_text).Ok());
    EXPECT_EQ(File_Bytes(program.path + "\\Plinvar.ini"), form(c.file));
    Plinvar_B fresh;
    Setting_Load(fresh, world.platform);
    Numbers expect = c.numbers;
    expect[8] = c.repeat_track;
    EXPECT_EQ(Numbers_Of(fresh), expect);
  }
}

// ---- Code page 1252: English and most European systems ----

TEST(Code_Page_1252, Runs_With_The_Ansi_Code_Page_1252) { ASSERT_EQ(GetACP(), 1252u); }

// The keys are Japanese on every system: here the file takes the Unicode form, keys in order.
TEST(Code_Page_1252, A_Save_Holds_The_Ten_Japanese_Keys_In_Order_In_The_Unicode_Form) {
  Save_Cases_Run("田中",
                 [](const std::string& cp932) { return Unicode_Form(Utf8_Of_Cp932(cp932)); });
}

TEST(Code_Page_1252, A_Saver_In_A_Folder_Named_Outside_The_Code_Page_Shows_Its_Pictures) {
  Named_Folder pictures("写真 🌊");
  Picture_Put(pictures.path, Red);
  Named_Folder program("田中");
  EXPECT_TRUE(Saver_Shows(program, Unicode_Form(Settings_Text(pictures.path)), Red));
}

// What the dialog's save leaves for a folder the code page cannot spell: the next start finds it.
TEST(Code_Page_1252, A_Folder_Named_Outside_The_Code_Page_Is_Saved_Whole) {
  Named_Folder pictures("写真 🌊");
  Picture_Put(pictures.path, Red);
  Named_Folder program("田中");
  Folder_Platform world(program.path);
  Plinvar_B module;
  Numbers_Set(module, settings_cases::Defaults);
  ASSERT_TRUE(Setting_Save(module, world.platform, pictures.path, "0").Ok());
  Plinvar_B fresh;
  Setting_Load(fresh, world.platform);
  EXPECT_EQ(fresh.Image_Folder, pictures.path);
  EXPECT_EQ(Image_List(fresh), std::vector<std::string>{pictures.path + "\\a.bmp"});
}

// A caption the code page cannot spell is shown whole, and a second start finds the window by
// it; through the code page both would have been "Plinvar ?? ??", and so would a stranger's.
TEST(Code_Page_1252, A_Caption_Outside_The_Code_Page_Is_Shown_Whole_And_Found) {
  win32::Win32_Toolkit toolkit;
  Form_Events events;
  const std::string caption = "Plinvar 写真 🌊";
  const auto form =
      toolkit.Create_Form({caption, Border::Fixed_Single, false, false, 10, 10, 200, 100}, events);
  const HWND hwnd = reinterpret_cast<HWND>(form->Window_Handle());
  ASSERT_NE(hwnd, nullptr);
  wchar_t shown[64] = {};
  GetWindowTextW(hwnd, shown, 64);
  EXPECT_EQ(win32::Utf8_Of(shown), caption);
  EXPECT_EQ(toolkit.Find_Window(caption), form->Window_Handle());
  EXPECT_EQ(toolkit.Find_Window("Plinvar ?? ??"), Handle{0});
}

// ---- Code page 932: Japanese systems ----

TEST(Code_Page_932, Runs_With_The_Ansi_Code_Page_932) { ASSERT_EQ(GetACP(), 932u); }

// Names inside the code page: the file is byte for byte the one a Japanese system has today.
TEST(Code_Page_932, A_Save_With_Names_Inside_The_Code_Page_Gives_Todays_Bytes) {
  Save_Cases_Run("plinvar", [](const std::string& cp932) { return cp932; });
}

TEST(Code_Page_932, A_Unicode_Ini_Naming_A_Hangul_Folder_Shows_Its_Picture) {
  Named_Folder pictures("사진");
  Picture_Put(pictures.path, Green);
  Named_Folder program("プログラム");
  EXPECT_TRUE(Saver_Shows(program, Unicode_Form(Settings_Text(pictures.path)), Green));
}

// The folder read from a Unicode ini, saved again by the dialog, and read by the next start.
TEST(Code_Page_932, A_Save_Keeps_A_Hangul_Folder_Whole) {
  Named_Folder pictures("사진 〜");
  Picture_Put(pictures.path, Green);
  Named_Folder program("plinvar");
  const std::string ini = program.path + "\\Plinvar.ini";
  ASSERT_TRUE(File_Bytes_Put(ini, Unicode_Form(Settings_Text(pictures.path))));
  Folder_Platform world(program.path);
  Plinvar_B module;
  Setting_Load(module, world.platform);
  ASSERT_EQ(module.Image_Folder, pictures.path);
  EXPECT_EQ(Image_List(module), std::vector<std::string>{pictures.path + "\\a.bmp"});
  ASSERT_TRUE(Setting_Save(module, world.platform, module.Image_Folder, "0").Ok());
  EXPECT_EQ(File_Bytes(ini), Unicode_Form(Settings_Text(pictures.path)));
  Plinvar_B fresh;
  Setting_Load(fresh, world.platform);
  EXPECT_EQ(fresh.Image_Folder, pictures.path);
}

// A user name with an accent: the code page's best fit would spell the folder "Jurgen".
TEST(Code_Page_932, A_Module_In_A_Folder_Named_Juergen_Reads_Its_Shift_Jis_Ini) {
  Named_Folder pictures("写真");
  Picture_Put(pictures.path, Blue);
  Named_Folder program("Jürgen");
  EXPECT_TRUE(Saver_Shows(program, Cp932_Of_Utf8(Settings_Text(pictures.path)), Blue));
}

}  // namespace
}  // namespace plinvar::testing
