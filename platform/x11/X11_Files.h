// Folder listings on Linux through POSIX directory reading, matched by the platform's wildcard
// rules without regard to case as on Windows. Attribute words are made up from what POSIX
// has: a folder is a folder, a name starting with a dot is hidden, a file the user cannot write
// is read-only; nothing is archive or system. Names holding a "\" are not listed: the
// program's paths take "\" for a separator.
#pragma once
#include "platform/files.h"

namespace plinvar::x11 {

class X11_Files final : public Files {
 public:
  std::unique_ptr<Directory_Listing> List(std::string_view pattern, std::uint32_t request) override;
  std::optional<std::uint32_t> Attributes(std::string_view path) override;
};

}  // namespace plinvar::x11
