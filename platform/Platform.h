// The seam: every operation the core uses on the outside world, gathered in one object that
// the entry point builds (win32 in WinMain, memory in a test) and hands down by reference.
// The multimedia, shell and picture groups join when their backends are written.
#pragma once
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/profile.h"
#include "platform/random.h"
#include "platform/window.h"

namespace plinvar {

struct Platform {
  Toolkit& toolkit;
  Graphics& graphics;
  Profile& profile;
  Files& files;
  Random& random;
};

}  // namespace plinvar
