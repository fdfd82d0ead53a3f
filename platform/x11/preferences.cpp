// The user's XScreenSaver settings that a hack honours: the init file's lines, and the X
// resource databases beneath them. Only grabDesktopImages is read.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>

#include "platform/x11/X11_Preferences.h"

#include <X11/Xresource.h>

namespace plinvar::x11 {
namespace {

constexpr const char* Setting = "grabDesktopImages";

std::string Strip(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The init file: "name: value" lines, a backslash at a line's end joining the next one to it,
// lines starting with #, ! or ; left out. The last line of the name counts.
std::optional<std::string> Init_File_Value(const std::string& path) {
  std::ifstream in(path);
  std::optional<std::string> found;
  std::string line, part;
  while (std::getline(in, part)) {
    line += part;
    if (!line.empty() && line.back() == '\\') {
      line.pop_back();
      continue;
    }
    const std::string whole = Strip(line);
    line.clear();
    if (whole.empty() || whole[0] == '#' || whole[0] == '!' || whole[0] == ';') continue;
    const auto colon = whole.find(':');
    if (colon != std::string::npos && Strip(whole.substr(0, colon)) == Setting)
      found = Strip(whole.substr(colon + 1));
  }
  return found;
}

struct Database_Free {
  void operator()(_XrmHashBucketRec* database) const { XrmDestroyDatabase(database); }
};
using Database = std::unique_ptr<_XrmHashBucketRec, Database_Free>;

// The resources XScreenSaver itself starts from: its application defaults, under the user's
// own (the server's resource string, else ~/.Xdefaults).
std::optional<std::string> Resource_Value(::Display* display, const std::string& home) {
  XrmInitialize();
  XrmDatabase merged = nullptr;
  for (const char* path : {"/etc/X11/app-defaults/XScreenSaver",
                           "/usr/share/X11/app-defaults/XScreenSaver"})
    if ((merged = XrmGetFileDatabase(path))) break;
  XrmDatabase user = nullptr;
  if (const char* server = XResourceManagerString(display))
    user = XrmGetStringDatabase(server);
  else if (!home.empty())
    user = XrmGetFileDatabase((home + "/.Xdefaults").c_str());
  // Merging takes the user's database over.
  if (user) XrmMergeDatabases(user, &merged);
  const Database database(merged);
  if (!database) return std::nullopt;
  char* type = nullptr;
  XrmValue value{};
  if (!XrmGetResource(database.get(), "xscreensaver.grabDesktopImages",
                      "XScreenSaver.GrabDesktopImages", &type, &value) ||
      !value.addr)
    return std::nullopt;
  return std::string(value.addr, value.size && value.addr[value.size - 1] == '\0'
                                     ? value.size - 1
                                     : value.size);
}

}  // namespace

std::optional<bool> Setting_Boolean(std::string text) {
  text = Strip(text);
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (text == "on" || text == "true" || text == "yes") return true;
  if (text == "off" || text == "false" || text == "no") return false;
  return std::nullopt;
}

bool Desktop_Images_Allowed(::Display* display, const std::string& home, std::string& warning) {
  std::optional<std::string> value;
  if (!home.empty()) value = Init_File_Value(home + "/.xscreensaver");
  if (!value) value = Resource_Value(display, home);
  if (!value) return false;
  const std::optional<bool> allowed = Setting_Boolean(*value);
  if (!allowed) warning = std::string(Setting) + " must be True or False, not \"" + *value + "\"";
  return allowed.value_or(false);
}

}  // namespace plinvar::x11
