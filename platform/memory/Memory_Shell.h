// The memory backend's shell group. Placeholder until the scripted folder browser exists: the
// browser is always cancelled and nothing opens.
#pragma once
#include "platform/memory/Call_Log.h"
#include "platform/shell.h"

namespace plinvar::memory {

class Memory_Shell final : public Shell {
 public:
  explicit Memory_Shell(Call_Log& log) : log_(log) {}
  std::int32_t Shell_Execute(Handle owner, std::string_view operation, std::string_view file,
                             int show) override {
    log_.Add("ShellExecute", {}, {double(owner), double(show)},
             std::string(operation) + " " + std::string(file));
    return 2;  // SE_ERR_FNF
  }
  std::optional<std::string> Browse_For_Folder(Handle owner, std::string_view title) override {
    log_.Add("SHBrowseForFolder", {}, {double(owner)}, std::string(title));
    return std::nullopt;
  }

 private:
  Call_Log& log_;
};

}  // namespace plinvar::memory
