// Numbers of the built-in cursors (the built-in pictures go by name, see Toolkit::Resource).
// The resource script includes this file too, so the numbers are plain macros that both the
// script and the code read.
#pragma once

// The dialog's two pointing hands: A for its buttons and switches, B for its link.
#define PLINVAR_CURSOR_HAND_A 101
#define PLINVAR_CURSOR_HAND_B 102
