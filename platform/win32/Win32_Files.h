// Directory enumeration and attribute words through the wide file calls, so that any name the
// file system holds can be listed whatever the ANSI code page.
#pragma once
#include "platform/files.h"

namespace plinvar::win32 {

class Win32_Files final : public Files {
 public:
  std::unique_ptr<Directory_Listing> List(std::string_view pattern, std::uint32_t request) override;
  std::optional<std::uint32_t> Attributes(std::string_view path) override;
};

}  // namespace plinvar::win32
