// The real Plinvar.scr started as the display settings start it: its window, the shimmer seen
// on the screen, the inputs that end it and those that do not, the single running copy, the
// switches that end at once, and the cursor. Input is injected with SendInput, so it travels
// the way a user's does. Under Wine the cursor's display count is read with GetCursorInfo while
// the saver holds the foreground: Wine answers with the foreground thread's count.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dialog/Layout.h"
#include "platform/win32/Win32_Toolkit.h"
#include "platform/win32/text.h"
#include "support/file_bytes.h"
#include "support/saver_process.h"
#include "support/screen_pattern.h"
#include "support/temp_folder.h"
#include "support/wait.h"
#include "tests/shared/settings_cases.h"

namespace plinvar::testing {
namespace {

constexpr DWORD Start_Ms = 20000;  // a cold start under Wine is slow
constexpr DWORD Exit_Ms = 15000;   // so is taking a focused window down without a manager

class Saver_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    End_Leftover_Savers();
    ASSERT_EQ(Windows_Captioned(L"Plinvar"), 0) << "a saver of another run is still open";
  }
  void TearDown() override { End_Leftover_Savers(); }
};

HWND Wait_Foreground(HWND window, DWORD milliseconds) {
  const DWORD start = GetTickCount();
  while (GetForegroundWindow() != window && GetTickCount() - start < milliseconds) Pump_For(20);
  return GetForegroundWindow();
}

// ---- The window ----

TEST_F(Saver_Test, Window_Covers_The_Screen_Topmost_Without_Frame_Or_Taskbar_Button) {
  Saver_Process saver(L"/s");
  ASSERT_TRUE(saver.Started());
  const HWND window = saver.Wait_Window(Start_Ms);
  ASSERT_NE(window, nullptr);

  RECT place;
  ASSERT_TRUE(GetWindowRect(window, &place));
  EXPECT_EQ(place.left, 0);
  EXPECT_EQ(place.top, 0);
  EXPECT_EQ(place.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(place.bottom, GetSystemMetrics(SM_CYSCREEN));

  // It turns topmost right after it is shown.
  Wait_Until([window] { return GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST; });
  const LONG style = GetWindowLongW(window, GWL_STYLE);
  const LONG ex_style = GetWindowLongW(window, GWL_EXSTYLE);
  EXPECT_TRUE(ex_style & WS_EX_TOPMOST);
  EXPECT_TRUE(ex_style & WS_EX_TOOLWINDOW) << "shown in the taskbar";
  EXPECT_FALSE(ex_style & WS_EX_APPWINDOW);
  EXPECT_TRUE(style & WS_POPUP);
  EXPECT_EQ(style & WS_CAPTION, 0) << "title bar or frame";
  EXPECT_EQ(style & WS_THICKFRAME, 0);
  EXPECT_EQ(style & (WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
  // The client area is the whole window: nothing of a frame is drawn around the picture.
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, place.right);
  EXPECT_EQ(client.bottom, place.bottom);
}

// ---- The shimmer on screen ----

TEST_F(Saver_Test, Shimmer_Shows_The_Desktop_In_Blocks_Moved_At_Most_Eight_Pixels) {
  Pattern_Window pattern;
  Displacement_Survey before;
  ASSERT_TRUE(Wait_Until([&] {
    before = Survey(Capture_Screen());
    return before.foreign == 0;
  })) << "the pattern is not on the screen";
  ASSERT_EQ(before.displaced, 0);

  Saver_Process saver(L"/s");
  ASSERT_TRUE(saver.Started());
  ASSERT_NE(saver.Wait_Window(Start_Ms), nullptr);
  // Its window may be black or not drawn yet at first: the shimmer has begun once blocks of
  // the desktop show away from their places.
  ASSERT_TRUE(Wait_Until([] { return Survey(Capture_Screen()).displaced > 0; }))
      << "no block of the desktop ever moved";

  // The amplitude swells and ebbs, at a pace set by the frames drawn: some captures fall where
  // it is below a pixel, so captures are taken until the blocks have been seen moved and the
  // screen changing, and every one must hold to the bounds.
  std::vector<std::uint32_t> first;
  bool changed = false, shimmered = false;
  const DWORD start = GetTickCount();
  for (int shot = 0; !(changed && shimmered && shot >= 2) && GetTickCount() - start < Wait_Ms;
       ++shot) {
    const Screen_Capture capture = Capture_Screen();
    const Displacement_Survey survey = Survey(capture);
    SCOPED_TRACE("capture " + std::to_string(shot));
    // A foreign pixel would be the saver's black or its own window caught in the snapshot.
    EXPECT_EQ(survey.foreign, 0);
    EXPECT_GE(survey.min_dx, -7);
    EXPECT_LE(survey.max_dx, 8);
    EXPECT_GE(survey.min_dy, -7);
    EXPECT_LE(survey.max_dy, 8);
    if (survey.largest >= 2) shimmered = true;
    if (first.empty())
      first = capture.pixels;
    else if (capture.pixels != first)
      changed = true;
    Pump_For(350);
  }
  EXPECT_TRUE(shimmered) << "no block moved by more than a pixel";
  EXPECT_TRUE(changed) << "the screen stood still";
  EXPECT_TRUE(saver.Alive());
}

// ---- Input ----

enum class Act { Click, Right_Click, Key, Move };
struct Step {
  Act act;
  int dx = 0, dy = 0;  // Move: relative, in pixels; Key: dx is the key code
};

void Perform(const Step& step) {
  INPUT input[2]{};
  UINT count = 1;
  switch (step.act) {
    case Act::Click:
    case Act::Right_Click:
      input[0].type = input[1].type = INPUT_MOUSE;
      input[0].mi.dwFlags =
          step.act == Act::Click ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN;
      input[1].mi.dwFlags = step.act == Act::Click ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP;
      count = 2;
      break;
    case Act::Key:
      input[0].type = input[1].type = INPUT_KEYBOARD;
      input[0].ki.wVk = input[1].ki.wVk = static_cast<WORD>(step.dx);
      input[1].ki.dwFlags = KEYEVENTF_KEYUP;
      count = 2;
      break;
    case Act::Move:
      input[0].type = INPUT_MOUSE;
      input[0].mi.dx = step.dx;
      input[0].mi.dy = step.dy;
      input[0].mi.dwFlags = MOUSEEVENTF_MOVE;
      break;
  }
  SendInput(count, input, sizeof(INPUT));
  Pump_For(250);
}

struct Input_Case {
  const char* name;
  const wchar_t* arguments;
  std::vector<Step> steps;
  bool ends;
  // For a saver that must survive the steps: input that then ends it, which shows that the
  // steps did arrive and were weighed.
  Step then{Act::Click};
};

const Step Click{Act::Click};
const Step Key_A{Act::Key, 'A'};
const Step Diagonal{Act::Move, 35, 25};

// The pointer rests at (300, 200) when the saver appears, and the moves are relative to it. The
// saver marks either that place or the first move's, and the later steps are chosen to differ
// from both (or keep the y, or the x, of both).
const std::vector<Input_Case> Input_Cases = {
    {"left click", L"/s", {Click}, true},
    {"right click", L"/s", {{Act::Right_Click}}, true},
    {"a letter key", L"/s", {Key_A}, true},
    {"Escape", L"/s", {{Act::Key, VK_ESCAPE}}, true},
    {"Shift", L"/s", {{Act::Key, VK_SHIFT}}, true},
    {"diagonal move", L"/s", {{Act::Move, 40, 0}, Diagonal}, true},
    {"upper-case switch, diagonal move", L"/S", {{Act::Move, 40, 0}, Diagonal}, true},
    {"horizontal moves only", L"/s", {{Act::Move, 40, 0}, {Act::Move, 60, 0}, {Act::Move, -90, 0}},
     false, Diagonal},
    {"vertical moves only", L"/s", {{Act::Move, 0, 30}, {Act::Move, 0, 45}, {Act::Move, 0, -60}},
     false, Diagonal},
    {"empty command line, diagonal moves", L"",
     {{Act::Move, 40, 0}, Diagonal, {Act::Move, -50, 40}}, false, Click},
    {"empty command line, click", L"", {Click}, true},
    {"empty command line, key", L"", {Key_A}, true},
};

TEST_F(Saver_Test, Input_Ends_The_Saver_By_Its_Rules) {
  for (const Input_Case& c : Input_Cases) {
    SCOPED_TRACE(c.name);
    SetCursorPos(300, 200);
    Saver_Process saver(c.arguments);
    ASSERT_TRUE(saver.Started());
    const HWND window = saver.Wait_Window(Start_Ms);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(Wait_Foreground(window, Wait_Ms), window) << "keys would go elsewhere";
    Pump_For(500);
    for (const Step& step : c.steps) Perform(step);
    if (!c.ends) {
      Pump_For(1500);
      EXPECT_TRUE(saver.Alive()) << "ended on input that must not end it";
      Perform(c.then);
    }
    EXPECT_EQ(saver.Wait_Exit(Exit_Ms), std::optional<DWORD>(0));
  }
}

TEST_F(Saver_Test, A_Close_Request_From_Outside_Ends_The_Saver) {
  // As the task list's "end task" asks: a closed saver must not go on drawing unseen.
  Saver_Process saver(L"/s");
  ASSERT_TRUE(saver.Started());
  const HWND window = saver.Wait_Window(Start_Ms);
  ASSERT_NE(window, nullptr);
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(saver.Wait_Exit(Exit_Ms), std::optional<DWORD>(0));
}

// A copy of Plinvar.scr in a fresh folder under the temporary folder, with a settings file
// beside it or without one; both go again afterwards, so no other test meets the setting.
struct Module_Copy : Temp_Folder {
  Module_Copy() : Temp_Folder(L"plinvar_saver") {
    copied = CopyFileW(Module_Path().c_str(), module.c_str(), FALSE) != FALSE;
  }
  // The settings file's bytes (code page 932), or no file at all.
  bool Settings_Put(const std::optional<std::string>& bytes) {
    DeleteFileW(win32::Wide_Of(ini).c_str());
    return !bytes || File_Bytes_Put(ini, *bytes);
  }
  const std::wstring module = wide + L"\\Plinvar.scr";
  const std::string ini = path + "\\Plinvar.ini";
  bool copied = false;
};

// "BGM有無" = 0 in code page 932: music on.
const std::string Music_On = "[Section]\r\n" + settings_cases::sjis::Bgm + "=0\r\n";

TEST_F(Saver_Test, With_Music_On_And_No_Cd_Drive_The_Arrows_Skip_And_Another_Key_Ends) {
  // Without a drive the first tick of the player fails and halts it; the saver runs on.
  for (const Step& last : {Key_A, Step{Act::Key, VK_ESCAPE}, Click}) {
    Module_Copy folder;
    ASSERT_TRUE(folder.copied && folder.Settings_Put(Music_On));
    SetCursorPos(300, 200);
    Saver_Process saver(L"/s", folder.module);
    ASSERT_TRUE(saver.Started());
    const HWND window = saver.Wait_Window(Start_Ms);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(Wait_Foreground(window, Wait_Ms), window) << "keys would go elsewhere";
    Pump_For(1000);  // past the first ticks
    for (const int key : {VK_LEFT, VK_RIGHT, VK_RIGHT, VK_LEFT}) Perform({Act::Key, key});
    Pump_For(1500);
    EXPECT_TRUE(saver.Alive()) << "an arrow key ended the saver";
    Perform(last);
    EXPECT_EQ(saver.Wait_Exit(Exit_Ms), std::optional<DWORD>(0));
  }
}

// The same copy with the music off in its settings file, or with no file at all (the music is
// then off by default): the arrows end the saver like any other key. The file is only read.
TEST_F(Saver_Test, With_Music_Off_Beside_The_Module_An_Arrow_Ends_The_Saver) {
  const struct {
    const char* name;
    std::optional<std::string> file;
    int key;
  } cases[] = {
      {"no settings file", std::nullopt, VK_LEFT},
      {"music off", "[Section]\r\n" + settings_cases::sjis::Bgm + "=1\r\n", VK_RIGHT},
  };
  Module_Copy folder;
  ASSERT_TRUE(folder.copied);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(folder.Settings_Put(c.file));
    SetCursorPos(300, 200);
    Saver_Process saver(L"/s", folder.module);
    ASSERT_TRUE(saver.Started());
    const HWND window = saver.Wait_Window(Start_Ms);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(Wait_Foreground(window, Wait_Ms), window) << "keys would go elsewhere";
    Pump_For(500);
    Perform({Act::Key, c.key});
    EXPECT_EQ(saver.Wait_Exit(Exit_Ms), std::optional<DWORD>(0));
    EXPECT_EQ(File_Bytes(folder.ini), c.file);
  }
}

TEST_F(Saver_Test, Ending_The_Session_Closes_The_Saver) {
  Saver_Process saver(L"/s");
  ASSERT_TRUE(saver.Started());
  const HWND window = saver.Wait_Window(Start_Ms);
  ASSERT_NE(window, nullptr);
  DWORD_PTR answer = 0;
  ASSERT_NE(SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF,
                                SMTO_ABORTIFHUNG, 5000, &answer),
            0);
  EXPECT_EQ(answer, static_cast<DWORD_PTR>(TRUE)) << "the saver refused the log-off";
  // The session ends only when every program agreed: until then the saver runs on, and an end
  // that was called off leaves it running.
  SendMessageTimeoutW(window, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000,
                      &answer);
  Pump_For(500);
  EXPECT_TRUE(saver.Alive());
  SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000,
                      &answer);
  EXPECT_EQ(saver.Wait_Exit(Exit_Ms), std::optional<DWORD>(0));
}

// ---- The running copy and the switches that end at once ----

TEST_F(Saver_Test, A_Second_Start_Ends_At_Once_Beside_A_Running_Saver) {
  Saver_Process running(L"/s");
  ASSERT_TRUE(running.Started());
  const HWND window = running.Wait_Window(Start_Ms);
  ASSERT_NE(window, nullptr);
  for (const wchar_t* arguments : {L"/s", L"", L"/p 0", L"/x"}) {
    SCOPED_TRACE(std::string(arguments, arguments + wcslen(arguments)));
    Saver_Process second(arguments);
    ASSERT_TRUE(second.Started());
    EXPECT_EQ(second.Wait_Exit(Exit_Ms), std::optional<DWORD>(0));
    EXPECT_EQ(Window_Of(second.Id(), L"Plinvar"), nullptr);
    EXPECT_EQ(Windows_Captioned(L"Plinvar"), 1);
    EXPECT_TRUE(running.Alive());
    EXPECT_EQ(Window_Of(running.Id(), L"Plinvar"), window);
  }
}

TEST_F(Saver_Test, Unknown_Switches_End_Without_A_Window) {
  // "s" and "/" alone are one character long: no mode letter at all.
  for (const wchar_t* arguments : {L"/x", L"-q", L"/a /s", L"s", L"/"}) {
    SCOPED_TRACE(std::string(arguments, arguments + wcslen(arguments)));
    Saver_Process saver(arguments);
    ASSERT_TRUE(saver.Started());
    EXPECT_TRUE(saver.Ends_Without_Window(Start_Ms));
    EXPECT_EQ(saver.Wait_Exit(Exit_Ms), std::optional<DWORD>(0));
  }
}

TEST_F(Saver_Test, An_Open_Window_Of_Either_Caption_Keeps_A_Saver_From_Starting) {
  struct Caption_Case {
    const char* caption;  // UTF-8, as the core names it
    const wchar_t* wide;
    bool blocks;
  };
  const Caption_Case cases[] = {
      {"Plinvar", L"Plinvar", true},
      {"Plinvarの設定", L"Plinvarの設定", true},
      // Only the exact captions count.
      {"Plinvarの", L"Plinvarの", false},
      {"Plinvar 設定", L"Plinvar 設定", false},
  };
  win32::Win32_Toolkit toolkit;
  Form_Events quiet;
  for (const Caption_Case& c : cases) {
    SCOPED_TRACE(c.caption);
    // A hidden form of this process, its caption set through the ANSI calls in code page 932.
    const auto form = toolkit.Create_Form(
        {c.caption, Border::Fixed_Single, true, false, 40, 40, 320, 200}, quiet);
    const HWND window = reinterpret_cast<HWND>(form->Window_Handle());
    ASSERT_NE(window, nullptr);
    wchar_t text[64];
    const int n = GetWindowTextW(window, text, 64);
    EXPECT_EQ(std::wstring(text, static_cast<std::size_t>(n)), c.wide);
    EXPECT_EQ(toolkit.Find_Window(c.caption), form->Window_Handle());

    Saver_Process saver(L"/s");
    ASSERT_TRUE(saver.Started());
    if (c.blocks) {
      EXPECT_TRUE(saver.Ends_Without_Window(Start_Ms));
      EXPECT_EQ(saver.Wait_Exit(Exit_Ms), std::optional<DWORD>(0));
    } else {
      EXPECT_NE(saver.Wait_Window(Start_Ms), nullptr);
    }
  }
}

// ---- The cursor ----

TEST_F(Saver_Test, Only_The_Saver_Switch_Hides_The_Cursor) {
  struct Cursor_Case {
    const wchar_t* arguments;
    bool showing;
  };
  for (const Cursor_Case& c : {Cursor_Case{L"", true}, Cursor_Case{L"/s", false},
                               Cursor_Case{L"-S", false}, Cursor_Case{L"/sx", false}}) {
    SCOPED_TRACE(std::string(c.arguments, c.arguments + wcslen(c.arguments)));
    Saver_Process saver(c.arguments);
    ASSERT_TRUE(saver.Started());
    const HWND window = saver.Wait_Window(Start_Ms);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(Wait_Foreground(window, Wait_Ms), window);
    const auto showing = [] {
      CURSORINFO info{};
      info.cbSize = sizeof info;
      return GetCursorInfo(&info) && (info.flags & CURSOR_SHOWING);
    };
    EXPECT_EQ(Wait_For(showing, c.showing), c.showing);
  }
}

// ---- What the module carries and what it is handed ----

// The version block is read through version.dll, looked up at run time: the test links nothing
// beyond the backend's libraries. The bytes of a value of the block, by its path; none when the
// module has no such value.
std::optional<std::string> Version_Value(const std::wstring& module, const std::wstring& path) {
  const HMODULE version = LoadLibraryW(L"version.dll");
  if (!version) return std::nullopt;
  using Size_Call = DWORD(WINAPI*)(LPCWSTR, LPDWORD);
  using Info_Call = BOOL(WINAPI*)(LPCWSTR, DWORD, DWORD, LPVOID);
  using Query_Call = BOOL(WINAPI*)(LPCVOID, LPCWSTR, LPVOID*, PUINT);
  const auto size_of = reinterpret_cast<Size_Call>(
      reinterpret_cast<void*>(GetProcAddress(version, "GetFileVersionInfoSizeW")));
  const auto info_of = reinterpret_cast<Info_Call>(
      reinterpret_cast<void*>(GetProcAddress(version, "GetFileVersionInfoW")));
  const auto query = reinterpret_cast<Query_Call>(
      reinterpret_cast<void*>(GetProcAddress(version, "VerQueryValueW")));
  std::optional<std::string> result;
  DWORD ignored = 0;
  const DWORD size = size_of(module.c_str(), &ignored);
  std::vector<char> block(size);
  void* value = nullptr;
  UINT length = 0;
  if (size && info_of(module.c_str(), 0, size, block.data()) &&
      query(block.data(), path.c_str(), &value, &length) && length > 0) {
    // A text's length counts its characters with the NUL, the root's its bytes.
    const bool text = path != L"\\";
    result.emplace(static_cast<const char*>(value), text ? 2 * (length - 1) : length);
  }
  FreeLibrary(version);
  return result;
}

std::wstring Version_Text(const std::wstring& module, const wchar_t* name) {
  const auto bytes = Version_Value(module, std::wstring(L"\\StringFileInfo\\041104B0\\") + name);
  if (!bytes) return L"(missing)";
  return std::wstring(reinterpret_cast<const wchar_t*>(bytes->data()), bytes->size() / 2);
}

TEST(Saver_Module, Carries_Its_List_Name_Icon_And_Version) {
  const std::wstring path = Module_Path();
  const HMODULE module =
      LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  // The display settings list a saver under its string 1.
  wchar_t name[64] = L"";
  const int n = LoadStringW(module, 1, name, 64);
  EXPECT_EQ(std::wstring(name, static_cast<std::size_t>(n)), L"Plinvar");
  EXPECT_NE(FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14)), nullptr)
      << "no icon group";
  FreeLibrary(module);
  EXPECT_EQ(Version_Text(path, L"ProductName"), L"Plinvar");
  EXPECT_EQ(Version_Text(path, L"FileDescription"), L"Plinvar スクリーンセーバー");
  EXPECT_EQ(Version_Text(path, L"OriginalFilename"), L"Plinvar.scr");
  // One version: the resource's texts and numbers are the one the dialog's credit names.
  const std::string_view credit = Caption_Of(Japanese_Texts, *Layout_Find("lbl", 9))->text;
  const std::wstring version = win32::Wide_Of(credit.substr(credit.rfind(" Ver.") + 5));
  EXPECT_EQ(Version_Text(path, L"FileVersion"), version);
  EXPECT_EQ(Version_Text(path, L"ProductVersion"), version);
  const auto numbers = Version_Value(path, L"\\");
  ASSERT_TRUE(numbers);
  ASSERT_EQ(numbers->size(), sizeof(VS_FIXEDFILEINFO));
  VS_FIXEDFILEINFO fixed;
  memcpy(&fixed, numbers->data(), sizeof fixed);
  const std::wstring file_version = std::to_wstring(HIWORD(fixed.dwFileVersionMS)) + L"." +
                                    std::to_wstring(LOWORD(fixed.dwFileVersionMS)) + L"." +
                                    std::to_wstring(HIWORD(fixed.dwFileVersionLS));
  EXPECT_EQ(file_version, version);
  EXPECT_EQ(LOWORD(fixed.dwFileVersionLS), 0);
  EXPECT_EQ(fixed.dwProductVersionMS, fixed.dwFileVersionMS);
  EXPECT_EQ(fixed.dwProductVersionLS, fixed.dwFileVersionLS);
}

TEST(Saver_Module, Command_Line_Is_The_Text_After_The_Program_Name) {
  struct Line_Case {
    const wchar_t* line;
    const wchar_t* arguments;
  };
  const Line_Case cases[] = {
      {L"\"C:\\Program Files\\Plinvar\\Plinvar.scr\" /s", L"/s"},
      {L"\"C:\\Plinvar\\Plinvar.scr\"", L""},
      {L"\"C:\\Plinvar\\Plinvar.scr\"   /p 1234", L"/p 1234"},
      {L"C:\\WINDOWS\\Plinvar.scr /c:4660", L"/c:4660"},
      {L"Plinvar.scr\t-S trailing  text ", L"-S trailing  text "},
      {L"Plinvar.scr", L""},
      {L"Plinvar.scr ", L""},
      // A quote inside the name does not end it; the blank after the closing quote does.
      {L"C:\\\"My Savers\"\\Plinvar.scr /s", L"/s"},
  };
  for (const Line_Case& c : cases) {
    SCOPED_TRACE(win32::Utf8_Of(c.line));
    EXPECT_EQ(win32::Arguments_Of(c.line), c.arguments);
  }
}

}  // namespace
}  // namespace plinvar::testing
