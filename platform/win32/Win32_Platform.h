// The real world for Plinvar.scr: one backend of each group, gathered into the seam.
#pragma once
#include "platform/Platform.h"
#include "platform/win32/Win32_Files.h"
#include "platform/win32/Win32_Graphics.h"
#include "platform/win32/Win32_Multimedia.h"
#include "platform/win32/Win32_Pictures.h"
#include "platform/win32/Win32_Profile.h"
#include "platform/win32/Win32_Random.h"
#include "platform/win32/Win32_Shell.h"
#include "platform/win32/Win32_Toolkit.h"

namespace plinvar::win32 {

struct Win32_Platform {
  Win32_Toolkit toolkit;
  Win32_Graphics graphics;
  Win32_Profile profile;
  Win32_Files files;
  Win32_Random random;
  Win32_Multimedia multimedia;
  Win32_Shell shell;
  Win32_Pictures pictures;

  Platform Seam() {
    return Platform{toolkit, graphics, profile, files, random, multimedia, shell, pictures};
  }
};

}  // namespace plinvar::win32
