// The entry point of Plinvar.scr: builds the real platform and the module, runs Main, then
// serves the windows that outlive it until the last one is gone.
#include <windows.h>

#include "platform/win32/Win32_Platform.h"
#include "startup/Main.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  plinvar::win32::Win32_Platform platform;
  plinvar::Platform seam = platform.Seam();
  plinvar::Plinvar_B module;
  plinvar::Live_Windows windows;
  plinvar::Main(seam, module, windows);
  // The saver comes back here only when its shimmer stopped on an error: its window stays on
  // screen and input still ends it. The preview lives here until its pane goes.
  platform.toolkit.Run();
  return 0;
}
