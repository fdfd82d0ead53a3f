// Starting the real Plinvar.scr as the display settings do, finding its window, and making sure
// no copy outlives the test that started it.
#pragma once
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace plinvar::testing {

// One run of the module, started with CreateProcess from the build folder under its full,
// quoted path, the arguments after a blank (none at all for the empty command line).
class Saver_Process {
 public:
  explicit Saver_Process(const std::wstring& arguments);
  ~Saver_Process();
  Saver_Process(const Saver_Process&) = delete;
  Saver_Process& operator=(const Saver_Process&) = delete;

  bool Started() const { return info_.hProcess != nullptr; }
  // Why CreateProcess refused, when it did (GetLastError's code).
  DWORD Start_Error() const { return start_error_; }
  DWORD Id() const { return info_.dwProcessId; }
  bool Alive() const;
  // The exit code once the process has ended within the time, nothing while it runs on.
  std::optional<DWORD> Wait_Exit(DWORD milliseconds) const;
  // The visible top-level window with the caption that belongs to this process.
  HWND Wait_Window(DWORD milliseconds, const wchar_t* caption = L"Plinvar") const;
  // True when the process ended within the time without ever showing a window of its own.
  bool Ends_Without_Window(DWORD milliseconds) const;
  // A copy of the module elsewhere, which reads the settings file beside it.
  Saver_Process(const std::wstring& arguments, const std::wstring& module);

 private:
  PROCESS_INFORMATION info_{};
  DWORD start_error_ = 0;
};

// The full path of the module beside the test (the build folder is the working folder).
std::wstring Module_Path();
// The top-level windows of the process (0: of any process) with exactly this caption, in the
// system's z-order.
std::vector<HWND> Windows_Of(DWORD process_id, const wchar_t* caption);
// The top-level window of this process with exactly this caption, or null.
HWND Window_Of(DWORD process_id, const wchar_t* caption);
// How many top-level windows, of any process, carry this caption.
int Windows_Captioned(const wchar_t* caption);
// Ends every process that owns a window captioned "Plinvar": what an earlier, failed test
// may have left on screen.
void End_Leftover_Savers();
// Serves this thread's own windows for a while: the test's pattern window must keep painting.
void Pump_For(DWORD milliseconds);

}  // namespace plinvar::testing
