// The browser reads the path it is sent, and the tree writes an item's text, in the browser's
// own process: both go through a block of memory made there, which works for this process too.
// Its answer to the selection message is not a result (a dialog procedure's return only says it
// handled it), and a browser still filling its tree, as the first browsers of a program under
// Wine often are, stops short of the folder or selects nothing. So the selection is sent again
// until the tree's selected item carries the folder's name; pressing OK afterwards tells which
// folder it was.
#include "support/folder_browser.h"

#include <commctrl.h>
#include <shlobj.h>

#include <vector>

#include "support/wait.h"

namespace plinvar::testing {

namespace {

// A block in the browser's process: the path first, then the tree item asked for and the room
// for its text.
struct Remote_Block {
  HANDLE process = nullptr;
  char* base = nullptr;
  Remote_Block(HWND window, SIZE_T bytes) {
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, id);
    if (process)
      base = static_cast<char*>(
          VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT, PAGE_READWRITE));
  }
  ~Remote_Block() {
    if (base) VirtualFreeEx(process, base, 0, MEM_RELEASE);
    if (process) CloseHandle(process);
  }
  bool Put(SIZE_T offset, const void* bytes, SIZE_T size) const {
    return WriteProcessMemory(process, base + offset, bytes, size, nullptr);
  }
  bool Get(SIZE_T offset, void* bytes, SIZE_T size) const {
    return ReadProcessMemory(process, base + offset, bytes, size, nullptr);
  }
};

constexpr int Text_Room = 260;

}  // namespace

bool Browser_Select(HWND browser, const std::wstring& folder) {
  const HWND tree = FindWindowExW(browser, nullptr, L"SysTreeView32", nullptr);
  const std::wstring name = folder.substr(folder.find_last_of(L'\\') + 1);
  const SIZE_T path_bytes = (folder.size() + 1) * sizeof(wchar_t);
  const SIZE_T item_at = (path_bytes + 15) / 16 * 16, text_at = item_at + sizeof(TVITEMW);
  const Remote_Block block(browser, text_at + Text_Room * sizeof(wchar_t));
  if (!tree || !block.base || !block.Put(0, folder.c_str(), path_bytes)) return false;
  const auto selected_name = [&]() -> std::wstring {
    TVITEMW item{};
    item.mask = TVIF_TEXT;
    item.hItem = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    item.pszText = reinterpret_cast<wchar_t*>(block.base + text_at);
    item.cchTextMax = Text_Room;
    std::vector<wchar_t> text(Text_Room, L'\0');
    if (!item.hItem || !block.Put(item_at, &item, sizeof item) ||
        !SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(block.base + item_at)) ||
        !block.Get(text_at, text.data(), (Text_Room - 1) * sizeof(wchar_t)))
      return L"";
    return text.data();
  };
  return Wait_Until([&] {
    SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(block.base));
    return Wait_For(selected_name, name, 250) == name;
  });
}

}  // namespace plinvar::testing
