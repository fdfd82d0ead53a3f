// The hack's options: a table of names with what each takes.
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <string_view>

#include "startup/Hack_Options.h"

namespace plinvar {

// Fixed text, not built from the table in Options(), so an option added or changed there must be
// changed here too. The 20000 repeats the default of Hack_Options::delay.
const char Hack_Usage[] =
    "usage: plinvar [-window | -root | -window-id ID] [-display NAME] [-visual NAME]\n"
    "               [-install] [-geometry WxH+X+Y] [-delay USECS] [-fps] [-directory DIR]\n"
    "               [-sequential | -random] [-fit | -actual] [-kinds bmp,gif,jpg,wmf] [-help]\n"
    "  -delay: microseconds from one frame to the next at the least (20000; 0: unpaced)\n"
    "  -directory: the pictures of a folder (without it the desktop, where grabDesktopImages\n"
    "  of ~/.xscreensaver allows it, else the built-in picture)\n";

const std::array<const char*, 4> Hack_Kind_Names = {"bmp", "gif", "jpg", "wmf"};

namespace {

bool Kinds_Read(std::string_view list, std::array<bool, 4>& kinds) {
  // The list replaces the default of all four kinds rather than adding to it: "gif,jpg" gives
  // false, true, true, false.
  kinds = {false, false, false, false};
  while (true) {
    const std::size_t comma = list.find(',');
    const std::string_view name = list.substr(0, comma);
    bool known = false;
    for (std::size_t i = 0; i < Hack_Kind_Names.size(); ++i)
      if (name == Hack_Kind_Names[i]) kinds[i] = known = true;
    // An empty name matches no kind, so an empty list, a doubled comma and a trailing comma are
    // all refused here.
    if (!known) return false;
    if (comma == std::string_view::npos) return true;
    list.remove_prefix(comma + 1);
  }
}

// A whole number of the base strtoul reads (decimal, or hex after 0x as xwininfo prints it),
// nothing else around it.
std::optional<unsigned long> Number_Read(const std::string& text, int base) {
  // strtoul would skip a leading space and accept a sign, turning "-1" into the largest unsigned
  // long instead of failing.
  if (text.empty() || text[0] == '-' || text[0] == '+' || text[0] == ' ') return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const unsigned long n = std::strtoul(text.c_str(), &end, base);
  // errno catches a number too large for unsigned long; a character left at end catches text such
  // as "12ab", or "x" where no digit was read.
  if (errno || *end) return std::nullopt;
  return n;
}

// Digits from `at`, at least one.
bool Digits_Read(std::string_view text, std::size_t& at, std::int32_t& value) {
  const std::size_t from = at;
  long long n = 0;
  // The limit is tested before each digit is added, so n never passes 10,000,009 however long the
  // text is, and the cast below cannot overflow. "2000000" stops with n at 2000000 and is refused
  // by the return.
  while (at < text.size() && text[at] >= '0' && text[at] <= '9' && n <= 1'000'000)
    n = n * 10 + (text[at++] - '0');
  value = static_cast<std::int32_t>(n);
  return at > from && n <= 1'000'000;
}

// Reads an optional size, then an optional place, with at moving through the text. "640x480-10+20"
// gives width 640, height 480, x 10 from the right and y 20 from the top.
std::optional<Hack_Geometry> Geometry_Read(std::string_view text) {
  Hack_Geometry g;
  std::size_t at = 0;
  if (at < text.size() && text[at] == '=') ++at;
  if (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    std::int32_t w = 0, h = 0;
    if (!Digits_Read(text, at, w) || at >= text.size() || (text[at] != 'x' && text[at] != 'X'))
      return std::nullopt;
    ++at;
    if (!Digits_Read(text, at, h) || w == 0 || h == 0) return std::nullopt;
    g.width = w;
    g.height = h;
  }
  if (at < text.size()) {
    std::int32_t x = 0, y = 0;
    if (text[at] != '+' && text[at] != '-') return std::nullopt;
    // The sign is kept apart from the number because "-0" and "+0" name opposite edges, which a
    // signed x of 0 could not tell apart.
    g.from_right = text[at++] == '-';
    if (!Digits_Read(text, at, x) || at >= text.size() || (text[at] != '+' && text[at] != '-'))
      return std::nullopt;
    g.from_bottom = text[at++] == '-';
    if (!Digits_Read(text, at, y) || at != text.size()) return std::nullopt;
    g.x = x;
    g.y = y;
  }
  // Width and height are set together, as are x and y, so one of each is enough to test. This
  // refuses an empty text and a lone "=".
  if (!g.width && !g.x) return std::nullopt;
  return g;
}

// One option: its name, and what it does with its value (none for a switch). A value option's
// action says false for a value it cannot take; the message then names the value.
struct Option {
  std::string_view name;
  // The text ends in a comma because the parser puts it between "takes" and "not" in its message.
  std::string_view takes;  // empty for a switch; else what the message says it takes
  std::function<bool(Hack_Options&, const std::string&)> read;
};

// Built on the first call and kept, so the parser may hold a pointer into it. A switch's action
// must return true or the parser reports an error, which is why -random and -actual negate the
// false they store.
const std::vector<Option>& Options() {
  static const std::vector<Option> table = {
      {"-help", "", [](Hack_Options& o, const std::string&) { return o.help = true; }},
      {"-root", "", [](Hack_Options& o, const std::string&) { return o.root = true; }},
      {"-window", "", [](Hack_Options& o, const std::string&) { return o.window = true; }},
      {"-install", "", [](Hack_Options& o, const std::string&) { return o.install = true; }},
      {"-fps", "", [](Hack_Options& o, const std::string&) { return o.fps = true; }},
      {"-sequential", "", [](Hack_Options& o, const std::string&) { return o.sequential = true; }},
      {"-random", "", [](Hack_Options& o, const std::string&) { return !(o.sequential = false); }},
      {"-fit", "", [](Hack_Options& o, const std::string&) { return o.fit = true; }},
      {"-actual", "", [](Hack_Options& o, const std::string&) { return !(o.fit = false); }},
      {"-window-id", "a window number, decimal or hex after 0x,",
       [](Hack_Options& o, const std::string& v) {
         // Base 0 lets the 0x prefix choose hex. The number 0 is refused below, as X uses it for
         // no window.
         o.window_id = Number_Read(v, 0);
         o.window_id_text = v;
         return o.window_id && *o.window_id != 0;
       }},
      {"-display", "a display name,",
       [](Hack_Options& o, const std::string& v) {
         o.display = v;
         return !v.empty();
       }},
      {"-visual", "a visual: default, best, TrueColor, DirectColor or a visual's number,",
       [](Hack_Options& o, const std::string& v) {
         o.visual = v;
         return v == "default" || v == "best" || v == "TrueColor" || v == "DirectColor" ||
                Number_Read(v, 0).has_value();
       }},
      {"-geometry", "a size and place like 640x480+10+10,",
       [](Hack_Options& o, const std::string& v) { return (o.geometry = Geometry_Read(v)).has_value(); }},
      {"-delay", "microseconds from 0 to 10000000,",
       [](Hack_Options& o, const std::string& v) {
         // Base 10 refuses "0x10", since reading stops at the x. The range is checked before the
         // cast, so the value fits 32 bits.
         const auto n = Number_Read(v, 10);
         if (!n || *n > 10'000'000) return false;
         o.delay = static_cast<std::int32_t>(*n);
         return true;
       }},
      // The program's paths take "\" for a separator; a folder holding one cannot be named.
      {"-directory", "a folder whose path holds no \"\\\",",
       [](Hack_Options& o, const std::string& v) {
         o.directory = v;
         return !v.empty() && v.find('\\') == std::string::npos;
       }},
      {"-kinds", "a list of bmp, gif, jpg and wmf,",
       [](Hack_Options& o, const std::string& v) { return Kinds_Read(v, o.kinds); }},
  };
  return table;
}

}  // namespace

// Arguments are applied from left to right, so the later of -sequential and -random wins. An error
// returns no options at all, so whatever a failed action has already stored is dropped with them.
std::optional<Hack_Options> Hack_Options_Parse(const std::vector<std::string>& arguments,
                                               std::string& error) {
  Hack_Options options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& given = arguments[i];
    std::string_view name = given;
    // "--fps" becomes "-fps" for the lookup, while the messages keep the spelling given.
    if (name.starts_with("--")) name.remove_prefix(1);
    const Option* option = nullptr;
    for (const Option& o : Options())
      if (o.name == name) option = &o;
    if (!option) {
      error = "unknown option \"" + given + "\"";
      return std::nullopt;
    }
    std::string value;
    if (!option->takes.empty()) {
      if (i + 1 >= arguments.size()) {
        error = given + " needs a value";
        return std::nullopt;
      }
      // The next argument is taken as the value even when it starts with a dash, which lets
      // -geometry accept "-10+10". Advancing i keeps it from being read as an option.
      value = arguments[++i];
    }
    if (!option->read(options, value)) {
      error = given + " takes " + std::string(option->takes) + " not \"" + value + "\"";
      return std::nullopt;
    }
  }
  // Checked after the loop so that the order of the options does not matter. Giving none of the
  // three is allowed, and so is repeating one.
  if (int(options.root) + int(options.window) + int(options.window_id.has_value()) > 1) {
    error = "-window, -root and -window-id each name a window: give one";
    return std::nullopt;
  }
  return options;
}

}  // namespace plinvar
