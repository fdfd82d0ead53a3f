// The world of the Linux hack: one backend of each group over one X connection, gathered into
// the seam.
#pragma once
#include "platform/Platform.h"
#include "platform/x11/X11_Files.h"
#include "platform/x11/X11_Graphics.h"
#include "platform/x11/X11_Pictures.h"
#include "platform/x11/X11_Random.h"
#include "platform/x11/X11_Refused.h"
#include "platform/x11/X11_Session.h"
#include "platform/x11/X11_Toolkit.h"

namespace plinvar::x11 {

struct X11_Platform {
  X11_Platform(::Display* display, Window target, Own_Window_Look look = {})
      : session(display, target, look) {}
  X11_Session session;
  X11_Toolkit toolkit{session};
  X11_Graphics graphics{session};
  X11_Profile profile;
  X11_Files files;
  X11_Random random;
  X11_Multimedia multimedia;
  X11_Shell shell;
  X11_Pictures pictures;

  Platform Seam() {
    return Platform{toolkit, graphics, profile, files, random, multimedia, shell, pictures};
  }
};

}  // namespace plinvar::x11
