// The per-user installer as one who deploys it runs it, silently (/S), in a fresh Wine prefix of
// its own (tests/packages/packages_test.sh makes it and names the setup in PLINVAR_SETUP, the
// release module in PLINVAR_RELEASE_SCR): over a screen saver chosen before, the module lands
// in the user's own programs folder and becomes the screen saver, with its uninstall entry;
// the installed module saves its settings beside itself; installing again over the running
// saver closes it and keeps the settings; the quiet uninstall closes the saver running from the
// folder, leaves nothing behind and gives the earlier screen saver back.
#include <gtest/gtest.h>
#include <shlobj.h>
#include <windows.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "dialog/Layout.h"
#include "platform/win32/text.h"
#include "support/dialog_test.h"
#include "support/dialog_window.h"
#include "support/file_bytes.h"
#include "support/saver_process.h"
#include "support/wait.h"

namespace plinvar::testing {
namespace {

using win32::Utf8_Of;
using win32::Wide_Of;

constexpr wchar_t Uninstall_Key[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Plinvar";
constexpr wchar_t Desktop_Key[] = L"Control Panel\\Desktop";
constexpr wchar_t Saver_Value[] = L"SCRNSAVE.EXE";
// The screen saver the user had chosen: only its name matters to the installer.
constexpr wchar_t Earlier_Saver[] = L"C:\\windows\\system32\\Earlier Saver.scr";
// A cold start of an installer under a fresh prefix is slow on a busy machine.
constexpr DWORD Setup_Ms = 120000;

std::wstring Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? Wide_Of(value) : std::wstring();
}

std::optional<std::wstring> Registry_Text(const wchar_t* key, const wchar_t* name) {
  wchar_t buffer[2048];
  DWORD size = sizeof buffer;
  if (RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_REG_SZ, nullptr, buffer, &size) !=
      ERROR_SUCCESS)
    return std::nullopt;
  return std::wstring(buffer);
}

std::optional<DWORD> Registry_Number(const wchar_t* key, const wchar_t* name) {
  DWORD value = 0, size = sizeof value;
  if (RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_REG_DWORD, nullptr, &value, &size) !=
      ERROR_SUCCESS)
    return std::nullopt;
  return value;
}

bool Registry_Key_Exists(const wchar_t* key) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
  RegCloseKey(opened);
  return true;
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Runs a command line to its end; its exit code, or nothing when it did not start or end in time.
std::optional<DWORD> Command_Run(const std::wstring& command_line, DWORD milliseconds = Setup_Ms) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  std::vector<wchar_t> line(command_line.begin(), command_line.end());
  line.push_back(L'\0');
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &info))
    return std::nullopt;
  std::optional<DWORD> code;
  if (WaitForSingleObject(info.hProcess, milliseconds) == WAIT_OBJECT_0) {
    DWORD exit_code = 0;
    GetExitCodeProcess(info.hProcess, &exit_code);
    code = exit_code;
  } else {
    TerminateProcess(info.hProcess, 1);
  }
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return code;
}

// Where the installer puts the module by default: the user's own programs folder.
std::wstring Install_Folder() {
  wchar_t local[MAX_PATH];
  if (SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, local) != S_OK)
    return {};
  return std::wstring(local) + L"\\Programs\\Plinvar";
}

// Opens the installed module's settings and presses 設定; gives whether the dialog ended.
::testing::AssertionResult Settings_Saved_From(const std::wstring& module) {
  Saver_Process dialog_process(L"/c", module);
  if (!dialog_process.Started()) return ::testing::AssertionFailure() << "/c did not start";
  const HWND dialog = dialog_process.Wait_Window(Dialog_Start_Ms, Dialog_Title);
  if (!dialog) return ::testing::AssertionFailure() << "no dialog";
  if (!Wait_Until([&] { return Painted(dialog); }))
    return ::testing::AssertionFailure() << "the dialog was never drawn";
  const auto children = Dialog_Children(dialog);
  const Layout_Row* ok = Layout_Find("cmd_OK");
  const auto button = children.find(static_cast<int>(ok - Dialog_Layout.data()) + 1);
  if (button == children.end()) return ::testing::AssertionFailure() << "no 設定 button";
  Click_At(Centre_Of(button->second));
  if (!dialog_process.Wait_Exit(Dialog_Exit_Ms))
    return ::testing::AssertionFailure() << "the dialog is still open after 設定";
  return ::testing::AssertionSuccess();
}

TEST(Installer, Installs_For_The_User_Keeps_Its_Settings_And_Uninstalls_To_The_Earlier_Saver) {
  const std::wstring setup = Environment("PLINVAR_SETUP");
  const std::string release_scr = Utf8_Of(Environment("PLINVAR_RELEASE_SCR"));
  ASSERT_FALSE(setup.empty()) << "PLINVAR_SETUP names the setup (tests/packages/packages_test.sh)";
  const std::wstring folder = Install_Folder();
  const std::wstring module = folder + L"\\Plinvar.scr";
  const std::wstring uninstaller = folder + L"\\Uninstall.exe";
  const std::string ini = Utf8_Of(folder) + "\\Plinvar.ini";
  ASSERT_FALSE(Exists(folder)) << "the prefix is not fresh";
  ASSERT_FALSE(Registry_Key_Exists(Uninstall_Key)) << "the prefix is not fresh";
  ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, Desktop_Key, Saver_Value, REG_SZ, Earlier_Saver,
                            sizeof Earlier_Saver),
            ERROR_SUCCESS);

  ASSERT_EQ(Command_Run(L"\"" + setup + L"\" /S"), DWORD{0}) << "the silent install";
  EXPECT_TRUE(Exists(uninstaller));
  const auto installed = File_Bytes(Utf8_Of(module));
  ASSERT_TRUE(installed) << "no module in " << Utf8_Of(folder);
  if (!release_scr.empty()) {
    EXPECT_EQ(installed, File_Bytes(release_scr)) << "not the release module";
  }
  EXPECT_EQ(Registry_Text(Desktop_Key, Saver_Value), module);

  struct Text_Value {
    const wchar_t* name;
    std::wstring want;
  };
  for (const auto& [name, want] : std::vector<Text_Value>{
           {L"DisplayName", L"Plinvar"},
           {L"DisplayVersion", Wide_Of(PLINVAR_VERSION)},
           {L"Publisher", L"The Plinvar authors"},
           {L"DisplayIcon", module + L",0"},
           {L"InstallLocation", folder},
           {L"UninstallString", L"\"" + uninstaller + L"\""},
           {L"QuietUninstallString", L"\"" + uninstaller + L"\" /S"}})
    EXPECT_EQ(Registry_Text(Uninstall_Key, name), want) << Utf8_Of(name);
  EXPECT_EQ(Registry_Number(Uninstall_Key, L"NoModify"), DWORD{1});
  EXPECT_EQ(Registry_Number(Uninstall_Key, L"NoRepair"), DWORD{1});
  // In KiB: at least the module's size.
  const auto size = Registry_Number(Uninstall_Key, L"EstimatedSize");
  ASSERT_TRUE(size);
  EXPECT_GE(*size, installed->size() / 1024);
  EXPECT_LT(*size, installed->size() / 1024 + 1024);

  // The folder is the user's: the installed module saves its settings there.
  ASSERT_TRUE(Settings_Saved_From(module));
  const auto saved = File_Bytes(ini);
  ASSERT_TRUE(saved) << "no Plinvar.ini beside the installed module";
  EXPECT_EQ(saved->rfind("[Section]\r\n", 0), 0u) << *saved;

  // Installing again, as an upgrade does, over the saver running from the folder: the saver is
  // asked to close, so the module can be replaced; the settings stay byte for byte and the
  // module chosen.
  {
    Saver_Process running(L"/s", module);
    ASSERT_TRUE(running.Wait_Window(Dialog_Start_Ms)) << "the installed saver shows no window";
    ASSERT_EQ(Command_Run(L"\"" + setup + L"\" /S"), DWORD{0}) << "the second silent install";
    EXPECT_FALSE(running.Alive()) << "the saver from the folder still runs";
  }
  EXPECT_EQ(File_Bytes(Utf8_Of(module)), installed);
  EXPECT_EQ(File_Bytes(ini), saved);
  EXPECT_EQ(Registry_Text(Desktop_Key, Saver_Value), module);

  // The saver running from the folder when the uninstaller comes is asked to close. The
  // uninstaller runs a copy of itself and returns at once: what it does is waited for.
  Saver_Process saver(L"/s", module);
  ASSERT_TRUE(saver.Wait_Window(Dialog_Start_Ms)) << "the installed saver shows no window";
  const auto quiet = Registry_Text(Uninstall_Key, L"QuietUninstallString");
  ASSERT_TRUE(quiet);
  ASSERT_EQ(Command_Run(*quiet), DWORD{0}) << "the quiet uninstall";
  const auto all_done = [&] {
    return !saver.Alive() && !Exists(folder) && !Registry_Key_Exists(Uninstall_Key) &&
           Registry_Text(Desktop_Key, Saver_Value) == std::wstring(Earlier_Saver);
  };
  Wait_Until(all_done, Setup_Ms);
  EXPECT_FALSE(saver.Alive()) << "the saver from the folder still runs";
  for (const std::wstring& left : {module, uninstaller, Wide_Of(ini), folder})
    EXPECT_FALSE(Exists(left)) << Utf8_Of(left) << " is still there";
  EXPECT_FALSE(Registry_Key_Exists(Uninstall_Key)) << "the uninstall entry is still there";
  EXPECT_EQ(Registry_Text(Desktop_Key, Saver_Value), std::wstring(Earlier_Saver));
}

}  // namespace
}  // namespace plinvar::testing
