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

// -geometry WxH+X+Y, as X writes it: any part may be left out; a place after "-" counts from
// the right or bottom edge.
struct Hack_Geometry {
  std::optional<std::int32_t> width, height;
  std::optional<std::int32_t> x, y;
  bool from_right = false, from_bottom = false;
  friend bool operator==(const Hack_Geometry&, const Hack_Geometry&) = default;
};

struct Hack_Options {
  bool help = false;                       // -help
  bool root = false;                       // -root: XSCREENSAVER_WINDOW, else the root window
  bool window = false;                     // -window: a window of its own (also without either)
  std::optional<unsigned long> window_id;  // -window-id ID (decimal, or hex after 0x)
  std::string window_id_text;              // as it was given, for the messages about it
  std::string display;                     // -display NAME
  std::string visual = "default";          // -visual NAME: of its own window
  bool install = false;                    // -install: a colormap of its own for its own window
  std::optional<Hack_Geometry> geometry;   // -geometry: of its own window
  std::int32_t delay = 20000;              // -delay USECS: the least time from frame to frame
  bool fps = false;                        // -fps
  std::optional<std::string> directory;    // -directory DIR: pictures; without it the desktop
  bool sequential = true;                  // -sequential (name order) / -random
  bool fit = true;                         // -fit / -actual
  std::array<bool, 4> kinds = {true, true, true, true};  // -kinds: bmp, gif, jpg, wmf
  friend bool operator==(const Hack_Options&, const Hack_Options&) = default;
};

// The names -kinds takes, in the order of the module's Kind_On.
extern const std::array<const char*, 4> Hack_Kind_Names;

// Reads the arguments after the program's name. Nothing, with `error` saying why and naming
// what was given, for an unknown option, a missing value or a bad one.
std::optional<Hack_Options> Hack_Options_Parse(const std::vector<std::string>& arguments,
                                               std::string& error);

// The usage, printed on standard output for -help and after an error on standard error.
extern const char Hack_Usage[];

}  // namespace plinvar
