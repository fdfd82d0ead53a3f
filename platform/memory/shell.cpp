// The scripted folder browser: logs the browse record field by field, then hands back the
// next answer a test queued: a folder's path, a cancel, or an item the file system has no path
// for (such as the computer itself), whose path lookup fails as the system's does.
#include "platform/memory/Memory_Shell.h"

namespace plinvar::memory {

std::int32_t Memory_Shell::Browse_For_Folder(const Browse_Record& record, std::string& path) {
  Browse_Answer answer;
  if (!browse_answers.empty()) {
    answer = std::move(browse_answers.front());
    browse_answers.pop_front();
  }
  const bool item = answer.kind != Browse_Answer::Cancel;
  if (log_.on) {
    log_.Add("SHBrowseForFolder", {},
             {double(record.owner), double(record.root), double(record.display_name_length),
              double(record.flags)},
             std::string(record.title), item ? "item" : "");
  }
  path.clear();
  // A cancel gives no item, and there is nothing to look a path up for.
  if (!item) return 0;
  const std::int32_t result = answer.kind == Browse_Answer::Folder ? 1 : 0;
  if (result) path = answer.path;
  if (log_.on) log_.Add("SHGetPathFromIDList", {}, {double(result)}, {}, path);
  return result;
}

}  // namespace plinvar::memory
