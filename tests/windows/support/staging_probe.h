// One staging of a picture in a process of its own (tests/windows/probes/staging_probe), its
// memory read from outside as the system below Wine counts it: the peak resident size of the
// process (VmHWM in /proc/<pid>/status) before the staging and after it.
#pragma once
#include <windows.h>

#include <array>
#include <optional>
#include <string>

#include "platform/types.h"

namespace plinvar::testing {

// Master's pixels the probe reports: the middles of 64-pixel cells in its top-left corner.
constexpr int Probe_Cell = 64, Probe_Corner_Columns = 16, Probe_Corner_Rows = 12;

struct Probe_Result {
  double seconds = 0;  // the staging alone
  RECT display{};      // Display's place on screen
  int master_width = 0, master_height = 0, orgn_width = 0, orgn_height = 0;
  std::array<Rgb, 4> quarters{};  // Master at the middle of each quarter
  std::array<std::array<Rgb, Probe_Corner_Columns>, Probe_Corner_Rows> corner{};
  long peak_before_kib = 0, peak_kib = 0;  // VmHWM before the staging, and after it
};

// The result line the probe writes, and the parent's reading of it.
std::string Probe_Text(const Probe_Result& result);
std::optional<Probe_Result> Probe_From_Text(const std::string& text);

// The peak resident size, in KiB, of a process under Wine by its number in /proc (0 when it
// cannot be read), and that number for the process whose command line holds the marker.
long Peak_Kib(long pid);
long Process_Marked(const std::string& marker);

// Runs the probe from the build folder (the working folder) over the picture; nothing when it
// fails to start, to stage or to answer within the time.
std::optional<Probe_Result> Probe_Staging(const std::string& picture, int size_mode,
                                          int screen_width, int screen_height,
                                          DWORD milliseconds = 120000);

}  // namespace plinvar::testing
