// One complete memory world for a test or a benchmark: every backend group over one call log.
#pragma once
#include "platform/Platform.h"
#include "platform/memory/Call_Log.h"
#include "platform/memory/Memory_Files.h"
#include "platform/memory/Memory_Graphics.h"
#include "platform/memory/Memory_Multimedia.h"
#include "platform/memory/Memory_Pictures.h"
#include "platform/memory/Memory_Profile.h"
#include "platform/memory/Memory_Random.h"
#include "platform/memory/Memory_Shell.h"
#include "platform/memory/Memory_Toolkit.h"

namespace plinvar::memory {

struct Memory_Platform {
  Call_Log log;
  Memory_Toolkit toolkit{log};
  Memory_Graphics graphics{toolkit, log};
  Memory_Profile profile{log};
  Memory_Files files{log};
  Memory_Random random{log};
  Memory_Multimedia multimedia{log, toolkit.clock_ms};
  Memory_Shell shell{log};
  Memory_Pictures pictures{log};

  Platform Seam() {
    return Platform{toolkit, graphics, profile, files, random, multimedia, shell, pictures};
  }
};

}  // namespace plinvar::memory
