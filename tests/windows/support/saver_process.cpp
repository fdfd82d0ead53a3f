// Process and window helpers of the Windows-side saver tests.
#include "support/saver_process.h"

#include <vector>

namespace plinvar::testing {

// The backslash is added only where it is missing, since the root of a drive ("C:\") already ends
// in one.
std::wstring Module_Path() {
  wchar_t folder[MAX_PATH];
  const DWORD n = GetCurrentDirectoryW(MAX_PATH, folder);
  std::wstring path(folder, n);
  if (!path.empty() && path.back() != L'\\') path += L'\\';
  return path + L"" PLINVAR_SCR_NAME;
}

Saver_Process::Saver_Process(const std::wstring& arguments)
    : Saver_Process(arguments, Module_Path()) {}

// The path is quoted because CreateProcessW gets no separate module name and takes it from the
// line, where a blank would otherwise end it.
Saver_Process::Saver_Process(const std::wstring& arguments, const std::wstring& module) {
  std::wstring line = L"\"" + module + L"\"";
  if (!arguments.empty()) line += L" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // Under Wine on a loaded machine a start has once been refused outright: the call fails
  // before the module's first instruction runs, so it tells nothing of the module, and the
  // start is tried again (the code of the last refusal is kept for the test to show).
  for (int attempt = 0; attempt < 3; ++attempt) {
    // CreateProcessW may write into its command line, so each attempt gets a fresh, writable copy.
    std::vector<wchar_t> buffer(line.begin(), line.end());
    buffer.push_back(L'\0');
    if (CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &info_))
      return;
    start_error_ = GetLastError();
    // A cleared info_ keeps Started() false, and the destructor then has no handles to close.
    info_ = {};
  }
}

Saver_Process::~Saver_Process() {
  if (!Started()) return;
  if (Alive()) {
    TerminateProcess(info_.hProcess, 1);
    // TerminateProcess returns before the process is gone; the wait keeps it from overlapping with
    // the next test, for up to five seconds.
    WaitForSingleObject(info_.hProcess, 5000);
  }
  CloseHandle(info_.hThread);
  CloseHandle(info_.hProcess);
}

bool Saver_Process::Alive() const {
  // A process handle is signalled only once the process has ended, so a wait of zero that times
  // out means it still runs.
  return Started() && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

std::optional<DWORD> Saver_Process::Wait_Exit(DWORD milliseconds) const {
  if (!Started()) return std::nullopt;
  const DWORD start = GetTickCount();
  // Pumped while waiting, so that the test's own windows stay responsive.
  while (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    if (GetTickCount() - start >= milliseconds) return std::nullopt;
    Pump_For(20);
  }
  // Asked only after the end: a running process would report STILL_ACTIVE as its code.
  DWORD code = 0;
  GetExitCodeProcess(info_.hProcess, &code);
  return code;
}

HWND Saver_Process::Wait_Window(DWORD milliseconds, const wchar_t* caption) const {
  const DWORD start = GetTickCount();
  // Gives up as soon as the process ends, without using the rest of the time.
  while (Alive()) {
    const HWND window = Window_Of(Id(), caption);
    if (window && IsWindowVisible(window)) return window;
    if (GetTickCount() - start >= milliseconds) break;
    Pump_For(20);
  }
  return nullptr;
}

bool Saver_Process::Ends_Without_Window(DWORD milliseconds) const {
  if (!Started()) return false;
  const DWORD start = GetTickCount();
  for (;;) {
    // Unlike in Wait_Window, a hidden window counts too. The short sleep below leaves a brief
    // window little room to come and go between two looks.
    if (Window_Of(Id(), L"Plinvar") || Window_Of(Id(), L"Plinvarの設定")) return false;
    if (!Alive()) return true;
    if (GetTickCount() - start >= milliseconds) return false;
    Sleep(5);
  }
}

namespace {
struct Window_Search {
  DWORD process_id;  // 0: any process
  const wchar_t* caption;
  std::vector<HWND> found;
};

BOOL CALLBACK Collect(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<Window_Search*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  // TRUE goes on to the next window; FALSE would end the enumeration.
  if (search.process_id && owner != search.process_id) return TRUE;
  wchar_t text[64];
  // At most 63 characters are read, so a longer caption is compared by its beginning.
  const int n = GetWindowTextW(window, text, 64);
  if (std::wstring(text, static_cast<std::size_t>(n)) == search.caption)
    search.found.push_back(window);
  return TRUE;
}
}  // namespace

std::vector<HWND> Windows_Of(DWORD process_id, const wchar_t* caption) {
  Window_Search search{process_id, caption, {}};
  EnumWindows(Collect, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND Window_Of(DWORD process_id, const wchar_t* caption) {
  // Windows are enumerated from the top of the z-order, so the first one found is the uppermost.
  const auto found = Windows_Of(process_id, caption);
  return found.empty() ? nullptr : found.front();
}

int Windows_Captioned(const wchar_t* caption) {
  return static_cast<int>(Windows_Of(0, caption).size());
}

void End_Leftover_Savers() {
  for (HWND window : Windows_Of(0, L"Plinvar")) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    // The test may own a window with this caption itself and must not end its own process.
    if (owner == GetCurrentProcessId()) continue;
    // SYNCHRONIZE is what allows the wait below on this handle.
    if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, owner)) {
      TerminateProcess(process, 1);
      WaitForSingleObject(process, 5000);
      CloseHandle(process);
    }
  }
}

void Pump_For(DWORD milliseconds) {
  const DWORD start = GetTickCount();
  // The body runs before the time is checked, so even Pump_For(0) serves the messages already
  // waiting.
  do {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(5);
  } while (GetTickCount() - start < milliseconds);
}

}  // namespace plinvar::testing
