// The start-up of the saver as an XScreenSaver hack: a hack has no settings file and no
// dialog, so its options are its settings, and it always runs the saver.
#pragma once
#include <cstdio>

#include "module/Plinvar_B.h"
#include "platform/Platform.h"
#include "startup/Hack_Options.h"

namespace plinvar {

// Sets the module from the options, lists the folder and draws the order as the settings' load
// and Main do on Windows, then loads the saver window, which shimmers until the process ends.
// In a window of the hack's own (`own_window`) the pointer is hidden, as the saver hides it.
// A folder that gives no picture is told once on `errors`; the saver then shows the desktop,
// as without a folder.
void Hack_Main(Platform& platform, Plinvar_B& module, const Hack_Options& options,
               bool own_window, std::FILE* errors = stderr);

}  // namespace plinvar
