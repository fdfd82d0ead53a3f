// The seam: every operation the core uses on the outside world, gathered in one object that
// the entry point builds (win32 in WinMain, memory in a test) and hands down by reference.
#pragma once
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/multimedia.h"
#include "platform/pictures.h"
#include "platform/profile.h"
#include "platform/random.h"
#include "platform/shell.h"
#include "platform/window.h"

namespace plinvar {

struct Platform {
  Toolkit& toolkit;
  Graphics& graphics;
  Profile& profile;
  Files& files;
  Random& random;
  Multimedia& multimedia;
  Shell& shell;
  Pictures& pictures;
};

}  // namespace plinvar
