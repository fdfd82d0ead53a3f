// The memory backend's shell group: ShellExecute records what it was asked to open and answers
// with the result a test set. The folder browser is still a placeholder that is always
// cancelled.
#pragma once
#include <string>
#include <vector>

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
    opened.push_back({owner, std::string(operation), std::string(file), show});
    return execute_result;
  }
  std::optional<std::string> Browse_For_Folder(Handle owner, std::string_view title) override {
    log_.Add("SHBrowseForFolder", {}, {double(owner)}, std::string(title));
    return std::nullopt;
  }

  struct Execute_Call {
    Handle owner;
    std::string operation, file;
    int show;
  };
  std::vector<Execute_Call> opened;
  // Above 32 when a program took the file; SE_ERR_NOASSOC (31) when none is registered for it.
  std::int32_t execute_result = 42;

 private:
  Call_Log& log_;
};

}  // namespace plinvar::memory
