// The fixture of the Windows-side tests of the settings dialog: each test runs its own copy of
// Plinvar.scr from a fresh folder, which the test's Plinvar.ini goes into, starts it with /c
// and finds the dialog's child windows by their element numbers; no dialog outlives the test.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dialog/Layout.h"
#include "platform/win32/Win32_Toolkit.h"
#include "platform/win32/text.h"
#include "support/dialog_window.h"
#include "support/file_bytes.h"
#include "support/saver_process.h"
#include "support/temp_folder.h"
#include "support/wait.h"

namespace plinvar::testing {

inline constexpr DWORD Dialog_Start_Ms = 20000;  // a cold start under Wine is slow
inline constexpr DWORD Dialog_Exit_Ms = 15000;
// The dialog's texts and caption in the language of this Wine prefix's user.
inline const Dialog_Texts& Dialog_Texts_Here() {
  return Dialog_Texts_For(GetUserDefaultUILanguage());
}
inline const std::wstring Dialog_Title_Text = win32::Wide_Of(Dialog_Texts_Here().caption);
inline const wchar_t* const Dialog_Title = Dialog_Title_Text.c_str();

// The dialog's children by element number: the combo box's own edit field and list are not the
// dialog's.
inline std::map<int, HWND> Dialog_Children(HWND dialog) {
  std::map<int, HWND> children;
  EnumChildWindows(
      dialog,
      [](HWND child, LPARAM found) -> BOOL {
        const int id = GetDlgCtrlID(child) - win32::Child_Id(0);
        auto& map = *reinterpret_cast<std::map<int, HWND>*>(found);
        if (id >= 1 && id <= static_cast<int>(Dialog_Layout.size()) &&
            Class_Of(child) != L"Edit" && !map.count(id))
          map[id] = child;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&children));
  return children;
}

class Dialog_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    End_Leftover_Savers();
    End_Leftover_Dialogs();
    ASSERT_EQ(Windows_Captioned(Dialog_Title), 0) << "a dialog of another run is still open";
    folder = std::make_unique<Temp_Folder>(L"plinvar_dialog");
    module_ = folder->wide + L"\\Plinvar.scr";
    ASSERT_TRUE(CopyFileW(Module_Path().c_str(), module_.c_str(), FALSE));
    ini = folder->path + "\\Plinvar.ini";
  }

  void TearDown() override {
    dialog_process.reset();
    End_Leftover_Dialogs();
    folder.reset();  // the copy of the module has stopped: it can go
  }

  static void End_Leftover_Dialogs() {
    for (int round = 0; round < 3 && Windows_Captioned(Dialog_Title) > 0; ++round) {
      HWND window = FindWindowW(nullptr, Dialog_Title);
      DWORD owner = 0;
      GetWindowThreadProcessId(window, &owner);
      if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, owner)) {
        TerminateProcess(process, 1);
        WaitForSingleObject(process, 5000);
        CloseHandle(process);
      }
    }
  }

  // Starts /c from the copy, with the settings file's bytes when they are given, and waits for
  // the dialog; reads back its children by element.
  void Open(const std::string& ini_text = "") {
    if (!ini_text.empty()) {
      ASSERT_TRUE(File_Bytes_Put(ini, ini_text));
    }
    dialog_process = std::make_unique<Saver_Process>(L"/c", module_);
    ASSERT_TRUE(dialog_process->Started()) << "CreateProcess: error " << dialog_process->Start_Error();
    dialog = dialog_process->Wait_Window(Dialog_Start_Ms, Dialog_Title);
    ASSERT_NE(dialog, nullptr) << "no dialog";
    ASSERT_TRUE(Drawn()) << "the dialog was never drawn";
    children = Dialog_Children(dialog);
  }

  HWND Child(std::string_view name, std::int16_t index = No_Index) const {
    const Layout_Row* row = Layout_Find(name, index);
    if (!row) return nullptr;
    const auto found = children.find(static_cast<int>(row - Dialog_Layout.data()) + 1);
    return found == children.end() ? nullptr : found->second;
  }

  // Whether the dialog's thread came back to its messages within the time: whatever it was
  // doing (a click's handler that has run its course, such as a browser that was closed) is
  // done. Input still queued is not: a message sent is served before it.
  bool Dialog_Served() const {
    DWORD_PTR answer = 0;
    return SendMessageTimeoutW(dialog, WM_NULL, 0, 0, SMTO_NORMAL, Wait_Ms, &answer) != 0;
  }

  // Whether the dialog came to have nothing left to paint and then served a message: what it
  // was given to do before has been done and drawn.
  bool Drawn() const { return Wait_Until([&] { return Painted(dialog); }) && Dialog_Served(); }

  std::optional<std::string> Ini_Bytes() const { return File_Bytes(ini); }
  bool Ends() const { return dialog_process->Wait_Exit(Dialog_Exit_Ms).has_value(); }

  std::unique_ptr<Temp_Folder> folder;
  std::wstring module_;
  std::string ini;
  std::unique_ptr<Saver_Process> dialog_process;
  HWND dialog = nullptr;
  std::map<int, HWND> children;
};

}  // namespace plinvar::testing
