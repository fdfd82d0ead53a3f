// POSIX listings behind the files seam: opendir and readdir, the pattern folded and matched as
// the platform matches it, each name's word from stat and access.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/wildcard.h"
#include "platform/x11/X11_Files.h"
#include "platform/x11/X11_Pictures.h"

namespace plinvar::x11 {
namespace {

bool Is_Sep(char c) { return c == '\\' || c == '/'; }

// Nullopt when stat fails. stat follows symbolic links, so a link to a folder counts as a folder
// and a dangling link has no word. The name comes apart from the path because the hidden test
// looks at the last component alone.
std::optional<std::uint32_t> Word_Of(const std::string& posix, std::string_view name) {
  struct stat status;
  if (stat(posix.c_str(), &status) != 0) return std::nullopt;
  std::uint32_t word = Attribute::Normal;
  if (S_ISDIR(status.st_mode)) word |= Attribute::Directory;
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") word |= Attribute::Hidden;
  if (!S_ISDIR(status.st_mode) && access(posix.c_str(), W_OK) != 0) word |= Attribute::Read_Only;
  return word;
}

class Posix_Listing final : public Directory_Listing {
 public:
  // A folder that cannot be opened does not throw here: the reason is kept, and Next answers Error
  // each time. directory_ must stay declared after folder_, since opendir reads it.
  Posix_Listing(std::string folder, std::string_view mask, std::uint32_t request)
      : folder_(std::move(folder)),
        mask_(Folded(mask)),
        every_(Is_Every_Name(mask)),
        request_(request),
        directory_(opendir(folder_.c_str())) {
    if (!directory_) error_ = std::strerror(errno);
  }
  ~Posix_Listing() override {
    if (directory_) closedir(directory_);
  }

  Listing_Status Next(std::string& name, std::optional<std::uint32_t>& attributes) override {
    if (!directory_) return Listing_Status::Error;
    for (;;) {
      // readdir returns null both at the end and on failure, and leaves errno alone at the end, so
      // a stale value would pass for an error.
      errno = 0;
      const dirent* entry = readdir(directory_);
      if (!entry) {
        if (errno == 0) return Listing_Status::End;
        error_ = std::strerror(errno);
        return Listing_Status::Error;
      }
      const std::string_view found = entry->d_name;
      if (found.find('\\') != std::string_view::npos) continue;
      if (!every_) {
        Fold_Into(key_, found);
        if (!Folded_Match(mask_, key_)) continue;
      }
      std::optional<std::uint32_t> word = Word_Of(folder_ + "/" + std::string(found), found);
      // A name that stat cannot read skips the request test and is listed without attributes.
      if (word && !Request_Admits(request_, *word)) continue;
      name = found;
      attributes = word;
      return Listing_Status::Name;
    }
  }

  std::string Error_Text() const override { return error_; }

 private:
  std::string folder_, mask_, key_;
  bool every_;
  std::uint32_t request_;
  DIR* directory_;
  std::string error_;
};

}  // namespace

std::unique_ptr<Directory_Listing> X11_Files::List(std::string_view pattern,
                                                   std::uint32_t request) {
  // The separator stays with the folder: "pics\*.jpg" splits at 5 into "pics\" and "*.jpg", and
  // "\*.jpg" keeps the root instead of falling back to ".".
  std::size_t sep = pattern.size();
  while (sep > 0 && !Is_Sep(pattern[sep - 1])) --sep;
  std::string folder = Posix_Path(pattern.substr(0, sep));
  if (folder.empty()) folder = ".";
  return std::make_unique<Posix_Listing>(std::move(folder), pattern.substr(sep), request);
}

std::optional<std::uint32_t> X11_Files::Attributes(std::string_view path) {
  std::size_t sep = path.size();
  while (sep > 0 && !Is_Sep(path[sep - 1])) --sep;
  // A path ending in a separator gives an empty name, which is never marked hidden.
  return Word_Of(Posix_Path(path), path.substr(sep));
}

}  // namespace plinvar::x11
