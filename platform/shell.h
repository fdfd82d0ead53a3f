// The shell calls of the settings dialog: opening an address, and the folder browser with the
// browse record the dialog fills.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace plinvar {

// BROWSEINFO as the dialog fills it, its fields in their order. There is no callback: its value
// and the image index stay 0.
struct Browse_Record {
  Handle owner = 0;
  std::uintptr_t root = 0;  // an item identifier list; 0 the whole namespace
  // Characters of the NUL-filled buffer for the chosen item's display name. The system writes up
  // to MAX_PATH (260) into it whatever is asked, so a backend never gives less.
  std::int32_t display_name_length = 260;
  std::string_view title;   // shown above the tree
  std::uint32_t flags = 0;  // 0: any item, one without a file-system path too
};

class Shell {
 public:
  virtual ~Shell() = default;
  // ShellExecute(owner, operation, file, no parameters, no folder, show); its result.
  virtual std::int32_t Shell_Execute(Handle owner, std::string_view operation,
                                     std::string_view file, int show) = 0;
  // SHBrowseForFolder with the record, then the file-system path of the item it gave, of any
  // length. Returns nonzero when there is one, 0 for a cancel or an item without a file-system
  // path; `path` is that path, empty otherwise.
  virtual std::int32_t Browse_For_Folder(const Browse_Record& record, std::string& path) = 0;
};

}  // namespace plinvar
