// The folder browser on shell32, driven as a user would from a second thread: the browser shows
// the dialog's prompt and belongs to the window that asked for it; choosing a folder gives its
// path (also one the ANSI code page spells in two-byte characters), cancelling or choosing an
// item without a file-system path gives nothing.
#include <windows.h>
// After windows.h, which they need.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/Win32_Shell.h"
#include "platform/win32/text.h"
#include "support/folder_browser.h"
#include "support/temp_folder.h"
#include "support/wait.h"

namespace plinvar {
namespace {

using win32::Utf8_Of;
using win32::Wide_Of;
using win32::Win32_Shell;

constexpr std::string_view Title = "ﾌｫﾙﾀﾞをｸﾘｯｸして選択状態にしてから ＯＫ を押してください";

// A hidden top-level window to own the browser, as the dialog does.
struct Owner_Window {
  HWND hwnd = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
  ~Owner_Window() { DestroyWindow(hwnd); }
};

// A fresh folder with a subfolder whose name needs two-byte characters in code page 932, and one
// named with characters no ANSI code page of the system holds (hangul, an emoji beyond U+FFFF,
// the wave dash of names made on macOS).
struct Browse_Folders {
  testing::Temp_Folder root{L"plinvar_shell"};
  std::wstring sub = root.wide + L"\\" + Wide_Of("画像フォルダ");
  std::wstring beyond = root.wide + L"\\" + Wide_Of("사진 🌊〜");
  Browse_Folders() {
    CreateDirectoryW(sub.c_str(), nullptr);
    CreateDirectoryW(beyond.c_str(), nullptr);
  }
};

// What the user saw of the browser, and what they did in it.
struct Seen {
  HWND owner = nullptr;
  std::vector<std::wstring> texts;  // the texts of its controls
  bool found = false;
};

// The browser of this process's main thread: the dialog window it shows.
HWND Browser_Of(DWORD thread) {
  struct Search {
    HWND found;
  } search{nullptr};
  EnumThreadWindows(
      thread,
      [](HWND hwnd, LPARAM lparam) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lparam);
        wchar_t cls[16] = {};
        GetClassNameW(hwnd, cls, 16);
        if (std::wstring(cls) == L"#32770" && IsWindowVisible(hwnd)) {
          s->found = hwnd;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Waits on another thread for the browser to show, notes what it shows, then acts in it.
class User {
 public:
  explicit User(std::function<void(HWND)> act)
      : thread_([this, act, main = GetCurrentThreadId()] {
          const DWORD start = GetTickCount();
          while (!seen_.found && GetTickCount() - start < testing::Wait_Ms) {
            if (HWND browser = Browser_Of(main)) {
              seen_.found = true;
              seen_.owner = GetWindow(browser, GW_OWNER);
              EnumChildWindows(
                  browser,
                  [](HWND child, LPARAM lparam) -> BOOL {
                    wchar_t text[512] = {};
                    GetWindowTextW(child, text, 512);
                    reinterpret_cast<std::vector<std::wstring>*>(lparam)->push_back(text);
                    return TRUE;
                  },
                  reinterpret_cast<LPARAM>(&seen_.texts));
              act(browser);
              // A browser that did not close on its own (OK on an item without a path may leave
              // it open) is cancelled after a while, so the test ends.
              testing::Wait_Until([browser] { return !IsWindow(browser); }, 5000);
              if (IsWindow(browser)) PostMessageW(browser, WM_COMMAND, IDCANCEL, 0);
              return;
            }
            Sleep(50);
          }
        }) {}
  ~User() {
    if (thread_.joinable()) thread_.join();
  }
  const Seen& Done() {
    thread_.join();
    return seen_;
  }

 private:
  Seen seen_;
  std::thread thread_;
};

void Press(HWND browser, int button) { PostMessageW(browser, WM_COMMAND, button, 0); }

struct Browse_Result {
  std::int32_t result;
  std::string path;
  Seen seen;
  HWND owner;  // the window that asked
};

Browse_Result Browse(std::function<void(HWND)> act) {
  Owner_Window owner;
  User user(std::move(act));
  Win32_Shell shell;
  const Browse_Record record{.owner = reinterpret_cast<Handle>(owner.hwnd),
                             .root = 0,
                             .display_name_length = 260,
                             .title = Title,
                             .flags = 0};
  std::string path = "stale";
  const std::int32_t result = shell.Browse_For_Folder(record, path);
  return {result, path, user.Done(), owner.hwnd};
}

TEST(Win32_Shell, The_Browser_Shows_The_Prompt_And_Belongs_To_The_Dialog) {
  ASSERT_EQ(GetACP(), 932u) << "the Windows-side tests run with the Japanese ANSI code page";
  const Browse_Result browsed = Browse([](HWND browser) { Press(browser, IDCANCEL); });
  ASSERT_TRUE(browsed.seen.found);
  EXPECT_EQ(browsed.seen.owner, browsed.owner);
  const std::wstring title = Wide_Of(Title);
  EXPECT_NE(std::find(browsed.seen.texts.begin(), browsed.seen.texts.end(), title),
            browsed.seen.texts.end());
}

TEST(Win32_Shell, Choosing_A_Folder_Gives_Its_Path) {
  Browse_Folders folders;
  for (const std::wstring& folder : {folders.root.wide, folders.sub, folders.beyond}) {
    bool selected = false;
    const Browse_Result browsed = Browse([&](HWND browser) {
      selected = testing::Browser_Select(browser, folder);
      Press(browser, selected ? IDOK : IDCANCEL);
    });
    ASSERT_TRUE(browsed.seen.found);
    ASSERT_TRUE(selected) << "the browser never selected " << Utf8_Of(folder);
    EXPECT_NE(browsed.result, 0) << Utf8_Of(folder);
    EXPECT_EQ(browsed.path, Utf8_Of(folder));
  }
}

TEST(Win32_Shell, A_Cancel_Or_An_Item_Without_A_Path_Gives_Nothing) {
  const Browse_Result cancelled = Browse([](HWND browser) { Press(browser, IDCANCEL); });
  ASSERT_TRUE(cancelled.seen.found);
  EXPECT_EQ(cancelled.result, 0);
  EXPECT_EQ(cancelled.path, "");

  // The computer itself is an item of the namespace with no file-system path.
  LPITEMIDLIST computer = nullptr;
  ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &computer), S_OK);
  const Browse_Result no_path = Browse([computer](HWND browser) {
    SendMessageW(browser, BFFM_SETSELECTIONW, FALSE, reinterpret_cast<LPARAM>(computer));
    Press(browser, IDOK);
  });
  CoTaskMemFree(computer);
  ASSERT_TRUE(no_path.seen.found);
  EXPECT_EQ(no_path.result, 0);
  EXPECT_EQ(no_path.path, "");
}

}  // namespace
}  // namespace plinvar
