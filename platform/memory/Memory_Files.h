// An in-memory file system behind the Files seam: drives, folders and files by full Windows
// path, each with its attribute word, Windows wildcard matching without regard to case, and
// failures a test can inject. Names are UTF-8 and listed in the order they were added. A
// listing is logged as "FindFirstFile" (text: the pattern; args: the request), a read of an
// attribute word as "GetFileAttributes" (text: the path).
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/files.h"
#include "platform/memory/Call_Log.h"

namespace plinvar::memory {

class Memory_Files final : public Files, Log_Holder {
 public:
  // Drive C exists from the start, empty, and is the current drive.
  Memory_Files();
  explicit Memory_Files(Call_Log& log);
  ~Memory_Files() override;

  std::unique_ptr<Directory_Listing> List(std::string_view pattern, std::uint32_t request) override;
  std::optional<std::uint32_t> Attributes(std::string_view path) override;

  // Test API. A path is resolved as the platform resolves it: "X:\..." from the root of drive
  // X, "\..." from the root of the current folder's drive, anything else from the current
  // folder; "\" and "/" both separate, runs of them count once, "." and ".." are followed.
  // Missing parent folders are made on the way with the folder attribute alone. Adding a name
  // that exists replaces its attribute word.
  void Drive_Add(char letter);
  void Folder_Add(std::string_view path, std::uint32_t attributes = Attribute::Directory);
  void File_Add(std::string_view path, std::uint32_t attributes = Attribute::Archive);

  // A drive that is not ready (an empty removable drive) exists but cannot be read.
  void Drive_Ready_Set(char letter, bool ready);
  // The attribute read of this one path fails; a listing of its folder still names it, without
  // a word.
  void Attribute_Fail(std::string_view path);
  // Every listing of this folder delivers `names` matching names, then reports an error.
  void Listing_Fail_After(std::string_view folder, long names);

  // Where a path without a drive, or without a leading "\", starts.
  void Current_Folder_Set(std::string_view folder);

  // Matching names delivered by every listing so far ("." and ".." included).
  long names_listed = 0;

  struct Folder;

 private:
  struct Resolved;
  Resolved Resolve(std::string_view path) const;
  Folder* Folder_Make(const Resolved& where);
  const Folder* Folder_Of(const Resolved& where) const;
  std::optional<std::uint32_t> Attributes_Of(const Resolved& where) const;

  std::unordered_map<char, std::unique_ptr<Folder>> drives_;
  std::unordered_set<char> drives_not_ready_;
  std::unordered_set<std::string> attribute_fails_;
  std::unordered_map<std::string, long> listing_fails_;
  std::unique_ptr<Resolved> current_;  // the root of drive C until a test moves it
  std::string scratch_;                // a folded name, kept to save an allocation per read
};

}  // namespace plinvar::memory
