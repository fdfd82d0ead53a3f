// Directory enumeration by wildcard pattern with an attribute request, and the attribute word
// of a path. Names are UTF-8; patterns follow the Windows wildcard rules (no regard to case).
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace plinvar {

namespace Attribute {
constexpr std::uint32_t Normal = 0;
constexpr std::uint32_t Read_Only = 1;
constexpr std::uint32_t Hidden = 2;
constexpr std::uint32_t System = 4;
constexpr std::uint32_t Volume = 8;
constexpr std::uint32_t Directory = 16;
constexpr std::uint32_t Archive = 32;
}  // namespace Attribute

// An entry is listed for a request when every hidden, system or folder bit it carries was asked
// for; read-only and archive entries are always listed. Both backends filter by this one rule.
constexpr bool Request_Admits(std::uint32_t request, std::uint32_t attributes) {
  constexpr std::uint32_t asked_for_only =
      Attribute::Hidden | Attribute::System | Attribute::Directory;
  return (attributes & asked_for_only & ~request) == 0;
}

enum class Listing_Status { Name, End, Error };

class Directory_Listing {
 public:
  virtual ~Directory_Listing() = default;
  // Name: `name` holds the next matching name (no folder part) and `attributes` its word, the
  // one Files::Attributes reads for the folder part of the pattern + name, or nothing when that
  // read would fail. End: no more names. Error: the folder or drive could not be read.
  virtual Listing_Status Next(std::string& name, std::optional<std::uint32_t>& attributes) = 0;
  // The platform's description of the last failure: why Next answered Error, or why the word of
  // the name it gave could not be read. Empty while there was none.
  virtual std::string Error_Text() const = 0;
};

class Files {
 public:
  virtual ~Files() = default;
  virtual std::unique_ptr<Directory_Listing> List(std::string_view pattern,
                                                  std::uint32_t request) = 0;
  // The attribute word, or nothing when the path cannot be read.
  virtual std::optional<std::uint32_t> Attributes(std::string_view path) = 0;
};

}  // namespace plinvar
