// Numbers of the built-in resources. The resource script includes this file too, so the
// numbers are plain macros that both the script and the code read.
#pragma once

#define PLINVAR_ICON 1
// The dialog's two pointing hands: A for its buttons and switches, B for its link.
#define PLINVAR_CURSOR_HAND_A 101
#define PLINVAR_CURSOR_HAND_B 102
// The dialog's background tile: the bytes of a bmp file, loaded as any picture is.
#define PLINVAR_PICTURE_TILE 201
