// An in-memory private-profile engine behind the Profile seam: ini files kept as their bytes, in
// code page 932 (a Japanese system's ANSI code page) or in the Unicode form, read and rewritten
// the way the platform's own profile calls and the win32 backend's choice of form treat them. Calls
// are logged as "GetPrivateProfileString" (texts: section, key, default, file; args: the buffer
// size) and "WritePrivateProfileString" (texts: section, key, value, file), as handed over.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/memory/Call_Log.h"
#include "platform/profile.h"

namespace plinvar::memory {

class Memory_Profile final : public Profile, Log_Holder {
 public:
  Memory_Profile() = default;
  explicit Memory_Profile(Call_Log& log) : Log_Holder(log) {}
  std::string Get_String(std::string_view section, std::string_view key,
                         std::string_view default_text, int buffer_size,
                         std::string_view file) override;
  std::int32_t Write_String(std::string_view section, std::string_view key,
                            std::string_view value, std::string_view file) override;

  // Test API. Paths are matched without regard to case, "/" standing for "\".
  // The bytes of a file as they would lie on disk, nothing when it is missing.
  std::optional<std::string> File_Bytes(std::string_view path) const;
  void Set_File_Bytes(std::string_view path, std::string bytes);
  void Remove_File(std::string_view path);
  // Every write to a file directly in a folder that is not writable fails and changes nothing.
  void Set_Folder_Writable(std::string_view folder, bool writable);
  // Every write of this key (exactly as handed over) fails and changes nothing, as when the
  // disk fills up or another program holds the file while the writes go on.
  void Write_Fail(std::string_view key) { failing_keys_.insert(std::string(key)); }

 private:
  std::map<std::string, std::string> files_;  // by folded path
  std::set<std::string> read_only_folders_;   // folded
  std::set<std::string> failing_keys_;
};

// UTF-8 <-> code page 932 as the platform converts: a character the other side lacks becomes "?".
std::string Cp932_Of_Utf8(std::string_view utf8);
std::string Utf8_Of_Cp932(std::string_view bytes);

}  // namespace plinvar::memory
