// The hack's options: a table of names with what each takes.
#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "startup/Hack_Options.h"

namespace plinvar {

const char Hack_Usage[] =
    "usage: plinvar [-root | -window-id ID] [-display NAME] [-fps] [-directory DIR]\n"
    "               [-sequential | -random] [-fit | -actual] [-kinds bmp,gif,jpg,wmf]\n";

namespace {

constexpr std::array<std::string_view, 4> Kind_Names = {"bmp", "gif", "jpg", "wmf"};

bool Kinds_Read(std::string_view list, std::array<bool, 4>& kinds) {
  kinds = {false, false, false, false};
  while (true) {
    const std::size_t comma = list.find(',');
    const std::string_view name = list.substr(0, comma);
    bool known = false;
    for (std::size_t i = 0; i < Kind_Names.size(); ++i)
      if (name == Kind_Names[i]) kinds[i] = known = true;
    if (!known) return false;
    if (comma == std::string_view::npos) return true;
    list.remove_prefix(comma + 1);
  }
}

std::optional<unsigned long> Window_Id_Read(const std::string& text) {
  if (text.empty() || text[0] == '-' || text[0] == '+') return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const unsigned long id = std::strtoul(text.c_str(), &end, 0);
  if (errno || *end || id == 0) return std::nullopt;
  return id;
}

}  // namespace

std::optional<Hack_Options> Hack_Options_Parse(const std::vector<std::string>& arguments,
                                               std::string& error) {
  Hack_Options options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view option = arguments[i];
    if (option.starts_with("--")) option.remove_prefix(1);
    const auto value = [&]() -> const std::string* {
      if (i + 1 >= arguments.size()) {
        error = std::string(arguments[i]) + " needs a value";
        return nullptr;
      }
      return &arguments[++i];
    };
    if (option == "-root") {
      options.root = true;
    } else if (option == "-fps") {
      options.fps = true;
    } else if (option == "-sequential") {
      options.sequential = true;
    } else if (option == "-random") {
      options.sequential = false;
    } else if (option == "-fit") {
      options.fit = true;
    } else if (option == "-actual") {
      options.fit = false;
    } else if (option == "-window-id") {
      const std::string* text = value();
      if (!text) return std::nullopt;
      options.window_id = Window_Id_Read(*text);
      if (!options.window_id) {
        error = "-window-id takes a window number, not \"" + *text + "\"";
        return std::nullopt;
      }
    } else if (option == "-display") {
      const std::string* text = value();
      if (!text) return std::nullopt;
      options.display = *text;
    } else if (option == "-directory") {
      const std::string* text = value();
      if (!text) return std::nullopt;
      // The program's paths take "\" for a separator; a folder holding one cannot be named.
      if (text->empty() || text->find('\\') != std::string::npos) {
        error = "-directory takes a folder whose path holds no \"\\\", not \"" + *text + "\"";
        return std::nullopt;
      }
      options.directory = *text;
    } else if (option == "-kinds") {
      const std::string* text = value();
      if (!text) return std::nullopt;
      if (!Kinds_Read(*text, options.kinds)) {
        error = "-kinds takes a list of bmp, gif, jpg and wmf, not \"" + *text + "\"";
        return std::nullopt;
      }
    } else {
      error = "unknown option \"" + arguments[i] + "\"";
      return std::nullopt;
    }
  }
  if (options.root && options.window_id) {
    error = "-root and -window-id name two windows";
    return std::nullopt;
  }
  return options;
}

}  // namespace plinvar
