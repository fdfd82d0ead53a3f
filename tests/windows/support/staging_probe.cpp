// The staging probe's parent side: its pipes, its lines, and the peak memory of its process
// read from /proc through Wine's Z: drive.
#include "support/staging_probe.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <sstream>
#include <vector>

#include "platform/win32/text.h"

namespace plinvar::testing {
namespace {

// A line from the pipe, waiting at most until the deadline (GetTickCount) for it.
std::optional<std::string> Read_Line(HANDLE pipe, DWORD deadline) {
  // Gives nothing at the deadline or when the pipe breaks; a line begun by then is dropped.
  std::string line;
  for (;;) {
    DWORD ready = 0;
    // ReadFile would block on an empty pipe past any deadline, so the pipe is peeked first. The
    // peek also fails once the child's end is closed and the pipe is empty.
    if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &ready, nullptr)) return std::nullopt;
    if (ready == 0) {
      // The signed difference survives the wrap of the tick count: with a deadline of 5 and the
      // count at 0xFFFFFFFB it is -10, so there is still time.
      if (static_cast<LONG>(GetTickCount() - deadline) >= 0) return std::nullopt;
      Sleep(10);
      continue;
    }
    char c = 0;
    DWORD got = 0;
    // Read byte by byte, so that nothing of a following line is taken from the pipe.
    if (!ReadFile(pipe, &c, 1, &got, nullptr) || got == 0) return std::nullopt;
    if (c == '\n') return line;
    if (c != '\r') line += c;
  }
}

// A write that puts only part of the line counts as failed.
bool Write_Line(HANDLE pipe, const std::string& text) {
  const std::string line = text + "\n";
  DWORD put = 0;
  return WriteFile(pipe, line.data(), static_cast<DWORD>(line.size()), &put, nullptr) &&
         put == line.size();
}

}  // namespace

// The peak resident size of the process, in KiB, as /proc/<pid>/status tells it.
long Peak_Kib(long pid) {
  const std::wstring path = L"Z:\\proc\\" + std::to_wstring(pid) + L"\\status";
  const HANDLE file =
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  // Files in /proc don't tell their length beforehand, so a fixed buffer is filled and then cut to
  // what came.
  std::string text(8192, '\0');
  DWORD got = 0;
  ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &got, nullptr);
  CloseHandle(file);
  text.resize(got);
  const auto at = text.find("VmHWM:");
  // 6 is the length of "VmHWM:". atol skips the blanks after it and stops at the unit: "VmHWM:
  // 5120 kB" gives 5120.
  return at == std::string::npos ? 0 : std::atol(text.c_str() + at + 6);
}

// The process under Wine whose command line holds the marker, by its number in /proc. Wine's
// own server opens the files a program names, so /proc/self would be the server; Wine gives a
// process the command line it was started with.
long Process_Marked(const std::string& marker) {
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(L"Z:\\proc\\*", &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  long pid = 0;
  do {
    // Names that are not numbers, such as "self", give 0 and are passed over. In a do-while,
    // continue goes to the condition, so the next entry is still fetched.
    const long number = std::wcstol(found.cFileName, nullptr, 10);
    if (number <= 0) continue;
    const std::wstring path = L"Z:\\proc\\" + std::to_wstring(number) + L"\\cmdline";
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) continue;
    std::string line(4096, '\0');
    DWORD got = 0;
    ReadFile(file, line.data(), static_cast<DWORD>(line.size()), &got, nullptr);
    CloseHandle(file);
    line.resize(got);
    // /proc separates the arguments with zero bytes; the marker has no blanks, so it stays one
    // argument and is found whole.
    if (line.find(marker) != std::string::npos) pid = number;
  } while (!pid && FindNextFileW(search, &found));
  FindClose(search);
  return pid;
}

// Order and number of the fields must match Probe_From_Text, which reads them by position. The two
// peaks are not in the line: the parent measures them.
std::string Probe_Text(const Probe_Result& r) {
  std::ostringstream out;
  out << "staged " << r.seconds << ' ' << r.display.left << ' ' << r.display.top << ' '
      << r.display.right << ' ' << r.display.bottom << ' ' << r.master_width << ' '
      << r.master_height << ' ' << r.orgn_width << ' ' << r.orgn_height;
  for (const Rgb q : r.quarters) out << ' ' << q;
  for (const auto& row : r.corner)
    for (const Rgb c : row) out << ' ' << c;
  return out.str();
}

std::optional<Probe_Result> Probe_From_Text(const std::string& text) {
  std::istringstream in(text);
  std::string word;
  Probe_Result r;
  in >> word >> r.seconds >> r.display.left >> r.display.top >> r.display.right >>
      r.display.bottom >> r.master_width >> r.master_height >> r.orgn_width >> r.orgn_height;
  for (Rgb& q : r.quarters) in >> q;
  for (auto& row : r.corner)
    for (Rgb& c : row) in >> c;
  // A failed extraction leaves the stream failed for those after it, so this one check covers a
  // short or garbled line anywhere.
  if (word != "staged" || !in) return std::nullopt;
  return r;
}

std::optional<Probe_Result> Probe_Staging(const std::string& picture, int size_mode,
                                          int screen_width, int screen_height,
                                          DWORD milliseconds) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE to_child = nullptr, child_in = nullptr, from_child = nullptr, child_out = nullptr;
  if (!CreatePipe(&child_in, &to_child, &inherit, 0) ||
      !CreatePipe(&from_child, &child_out, &inherit, 0))
    return std::nullopt;
  // The parent's ends are not inherited. A child holding a copy of to_child would keep its own
  // input open and would not see it end when the parent closes it.
  SetHandleInformation(to_child, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(from_child, HANDLE_FLAG_INHERIT, 0);
  // The marker, last on the command line, tells the probe's process in /proc.
  const std::string marker = "plinvar-probe-" + std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(GetTickCount());
  // The picture's path is quoted, as it may contain blanks.
  std::wstring line = L"staging_probe.exe \"" + win32::Wide_Of(picture) + L"\" " +
                      std::to_wstring(size_mode) + L" " + std::to_wstring(screen_width) + L" " +
                      std::to_wstring(screen_height) + L" " + win32::Wide_Of(marker);
  std::vector<wchar_t> buffer(line.begin(), line.end());
  buffer.push_back(L'\0');
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = child_in;
  startup.hStdOutput = child_out;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION info{};
  // Handles must be inherited here, or the child could not use the two pipe ends named in startup.
  const bool started = CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &startup, &info);
  // With the parent's copies closed, the child holds the only write end: if it dies, Read_Line
  // fails at once instead of waiting for the deadline.
  CloseHandle(child_in);
  CloseHandle(child_out);
  std::optional<Probe_Result> result;
  if (started) {
    // Both answers share one deadline: if "ready" takes 30 of 120 seconds, 90 are left for the
    // staging.
    const DWORD deadline = GetTickCount() + milliseconds;
    const auto ready = Read_Line(from_child, deadline);
    // The child waits between "ready" and "stage", so the first peak covers its start but not the
    // staging. If the process is not found in /proc, nothing is staged.
    const long pid = ready && *ready == "ready" ? Process_Marked(marker) : 0;
    const long before = pid ? Peak_Kib(pid) : 0;
    if (pid && Write_Line(to_child, "stage")) {
      const auto staged = Read_Line(from_child, deadline);
      if (staged) result = Probe_From_Text(*staged);
      if (result) {
        result->peak_before_kib = before;
        // Read before "end" is sent, because the entry in /proc goes away with the process.
        result->peak_kib = Peak_Kib(pid);
      }
    }
    // Sent after a failure as well, so that a child still listening can leave by itself; after ten
    // seconds it is terminated.
    Write_Line(to_child, "end");
    if (WaitForSingleObject(info.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(info.hProcess, 1);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
  }
  CloseHandle(to_child);
  CloseHandle(from_child);
  return result;
}

}  // namespace plinvar::testing
