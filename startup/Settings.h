// The start-up's read of the settings file: every setting, with the image list built between
// the reads.
#pragma once
#include "module/Plinvar_B.h"
#include "module/Settings_File.h"
#include "platform/Platform.h"

namespace plinvar {

// Fills every setting and builds the image list between its reads.
void Setting_Load(Plinvar_B& module, Platform& platform);

}  // namespace plinvar
