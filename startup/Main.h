// The start-up routine: refuses to run beside an open saver or dialog, reads the command line
// and runs the chosen mode.
#pragma once
#include <memory>
#include <string_view>

#include "cdaudio/Cd_Player.h"
#include "platform/Platform.h"
#include "saver/Plinvar_A.h"
#include "module/Plinvar_B.h"

namespace plinvar {

// The windows that outlive Main: the process lives on their events after it returns.
struct Live_Windows {
  std::unique_ptr<Plinvar_A> saver;
  std::unique_ptr<Cd_Player> cd;  // the saver's music
};

// Returns only in the modes that live on after it (the saver after its loop stopped on an error);
// every other way out ends the process through the platform.
void Main(Platform& platform, Plinvar_B& module, Live_Windows& windows);

// The mode letter: the second character of the upper-cased command line, 0 when there is none.
char32_t Mode_Letter(std::string_view command_line);

}  // namespace plinvar
