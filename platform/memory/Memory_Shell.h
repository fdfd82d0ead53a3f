// The memory backend's shell group: a scripted folder browser that logs the browse record it
// was given and answers as a test set it. Nothing opens.
#pragma once
#include <deque>
#include <string>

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
  std::int32_t Browse_For_Folder(const Browse_Record& record, std::string& path) override;

  // What the user does in the browser, one answer per call in order; with none left, cancels.
  struct Browse_Answer {
    enum Kind { Folder, Cancel, No_Path } kind = Cancel;
    std::string path;  // the chosen folder's file-system path, for Folder
  };
  std::deque<Browse_Answer> browse_answers;

 private:
  Call_Log& log_;
};

}  // namespace plinvar::memory
