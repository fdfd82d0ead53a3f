// The start-up routine: refuses to run beside an open saver or dialog, reads the command line
// and runs the chosen mode.
#pragma once
#include <memory>
#include <string_view>

#include "cdaudio/Cd_Player.h"
#include "dialog/Plinvar_P.h"
#include "module/Plinvar_B.h"
#include "platform/Platform.h"
#include "saver/Plinvar_A.h"
#include "startup/Plinvar_R.h"

namespace plinvar {

// The windows Main makes, kept where they outlive it: the process lives on their events after
// it returns (the saver), or ends from inside them (the dialog).
struct Live_Windows {
  std::unique_ptr<Plinvar_A> saver;
  std::unique_ptr<Cd_Player> cd;  // the saver's music
  std::unique_ptr<Plinvar_R> preview;
  std::unique_ptr<Plinvar_P> dialog;
};

// Returns only in the modes that live on after it (the preview, and the saver after its loop
// stopped on an error); every other way out ends the process through the platform.
void Main(Platform& platform, Plinvar_B& module, Live_Windows& windows);

// The mode letter: the second character of the upper-cased command line, 0 when there is none.
char32_t Mode_Letter(std::string_view command_line);

// The preview pane's handle: the number that the text from the fourth character on starts with,
// rounded, as a 32-bit value taken as the system widens a handle. 0 when there is no number or
// it lies beyond 32 bits (such a number names no window).
Handle Preview_Handle(std::string_view command_line);

// The preview steps: the pane's size, the preview window made its child, placed, sized and
// shown. Ends the process when the handle names no window.
void Preview_Show(Platform& platform, Plinvar_B& module, Live_Windows& windows,
                  std::string_view command_line);

}  // namespace plinvar
