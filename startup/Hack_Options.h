// The hack's command line, in the conventions of XScreenSaver's hacks: where to draw, the frame
// rate, and the saver's settings as options (a hack has no settings file). Either one dash or
// two start an option.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plinvar {

struct Hack_Options {
  bool root = false;                       // -root: XSCREENSAVER_WINDOW, else the root window
  std::optional<unsigned long> window_id;  // -window-id ID (decimal, or hex after 0x)
  std::string display;                     // -display NAME
  bool fps = false;                        // -fps
  std::optional<std::string> directory;    // -directory DIR: pictures; without it the desktop
  bool sequential = true;                  // -sequential (name order) / -random
  bool fit = true;                         // -fit / -actual
  std::array<bool, 4> kinds = {true, true, true, true};  // -kinds: bmp, gif, jpg, wmf
};

// Reads the arguments after the program's name. Nothing, with `error` saying why, for an
// unknown option, a missing value or a bad one.
std::optional<Hack_Options> Hack_Options_Parse(const std::vector<std::string>& arguments,
                                               std::string& error);

// The usage line printed with an error.
extern const char Hack_Usage[];

}  // namespace plinvar
