// The start-up routine: refuses to run beside an open saver or dialog, reads the command line
// and runs the chosen mode.
#pragma once
#include "platform/Platform.h"
#include "startup/Plinvar_B.h"

namespace plinvar {

// Returns only in the modes that live on after it (saver after a loop error, preview); every
// other way out ends the process through the platform.
void Main(Platform& platform, Plinvar_B& module);

// The mode letter: the second character of the upper-cased command line, or 0 when there is none.
char Mode_Letter(std::string_view command_line);

}  // namespace plinvar
