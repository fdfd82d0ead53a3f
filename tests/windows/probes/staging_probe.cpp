// Stages one picture as the real saver window's first staging, for a parent that reads this
// process's memory from outside. It says it is ready, waits for a line, stages, tells what it
// staged and how long the staging took, and waits for another line before it ends.
//   staging_probe <picture> <size mode> <screen width> <screen height> [marker]
// (the marker, any word, is there for the parent to find the process by).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "catalogue/Play_Order.h"
#include "platform/win32/Win32_Platform.h"
#include "platform/win32/Win32_Toolkit.h"
#include "platform/win32/text.h"
#include "saver/Plinvar_A.h"
#include "support/picture_files.h"
#include "support/staging_probe.h"
#include "support/staging_toolkit.h"

namespace plinvar::testing {
namespace {

int Probe(const std::string& path, std::int16_t size_mode, std::int32_t width,
          std::int32_t height) {
  std::string line;
  std::cout << "ready" << std::endl;
  if (!std::getline(std::cin, line)) return 1;

  win32::Win32_Platform real;
  Staging_Toolkit toolkit(real.toolkit, width, height);
  Platform platform{toolkit,     real.graphics,   real.profile, real.files,
                    real.random, real.multimedia, real.shell,   real.pictures};
  Plinvar_B module;
  module.Image_On = 1;
  module.Size_Mode = size_mode;
  module.Bgm_Mode = 1;
  module.File_Name.push_back(path);
  module.File_Count = 1;
  module.Play_Order.assign(2, 0);
  Order_Make(module, real.random);
  Plinvar_A saver(module, platform, Saver_Launch{U'S', false});
  LARGE_INTEGER start, end, frequency;
  QueryPerformanceCounter(&start);
  try {
    saver.Load();
  } catch (const Stop_Loop&) {
  }
  QueryPerformanceCounter(&end);
  QueryPerformanceFrequency(&frequency);

  RECT place{};
  GetWindowRect(GetDlgItem(reinterpret_cast<HWND>(saver.Window().Window_Handle()),
                           win32::Child_Id(Plinvar_A::Display_Box)),
                &place);
  const Box_Pixels master = Pixels_Of(saver.Master());
  Probe_Result r;
  r.seconds = static_cast<double>(end.QuadPart - start.QuadPart) / frequency.QuadPart;
  r.display = place;
  r.master_width = master.width;
  r.master_height = master.height;
  r.orgn_width = static_cast<int>(saver.Pic_Orgn().Width());
  r.orgn_height = static_cast<int>(saver.Pic_Orgn().Height());
  for (int y = 0; y < Probe_Corner_Rows && y * Probe_Cell + Probe_Cell / 2 < master.height; ++y)
    for (int x = 0; x < Probe_Corner_Columns && x * Probe_Cell + Probe_Cell / 2 < master.width;
         ++x)
      r.corner[y][x] = master.At(x * Probe_Cell + Probe_Cell / 2, y * Probe_Cell + Probe_Cell / 2);
  for (int q = 0; q < 4; ++q) {
    const int x = master.width * (q % 2 ? 3 : 1) / 4, y = master.height * (q / 2 ? 3 : 1) / 4;
    if (x < master.width && y < master.height) r.quarters[q] = master.At(x, y);
  }
  std::cout << Probe_Text(r) << std::endl;
  std::getline(std::cin, line);
  return 0;
}

}  // namespace
}  // namespace plinvar::testing

int main() {
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!args || count < 5) {
    std::printf("usage: staging_probe <picture> <size mode> <screen width> <screen height>\n");
    return 2;
  }
  return plinvar::testing::Probe(plinvar::win32::Utf8_Of(args[1]),
                                 static_cast<std::int16_t>(_wtoi(args[2])), _wtoi(args[3]),
                                 _wtoi(args[4]));
}
