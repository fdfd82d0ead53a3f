// Directory enumeration with FindFirstFileW/FindNextFileW and attribute words with
// GetFileAttributesW; names cross the seam as UTF-8. Left out: paths beyond MAX_PATH (no "\\?\"
// prefix is added), and any matching of our own: which names fit a pattern is the system's rule.
#include <windows.h>

#include "platform/win32/Win32_Files.h"
#include "platform/win32/text.h"

namespace plinvar::win32 {
namespace {

// The attribute word keeps read-only, hidden, system, volume, folder and archive, and drops the
// storage flags (compressed, encrypted, sparse, not content indexed, offline, reparse point...):
// a picture kept compressed, or left out of the search index, is still a plain picture to the
// user, and a newer Windows sets such flags on ordinary files. Wine reports archive on every
// regular file; hidden, system and read-only come back as they were set.
constexpr DWORD Attribute_Word_Bits = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                      FILE_ATTRIBUTE_SYSTEM | 0x8 /* volume label */ |
                                      FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_ARCHIVE;

class Win32_Listing final : public Directory_Listing {
 public:
  Win32_Listing(std::string_view pattern, std::uint32_t request) : request_(request) {
    const std::wstring wide = Wide_Of(pattern);
    find_ = FindFirstFileW(wide.c_str(), &data_);
    if (find_ == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      // No match in a readable folder is the end of the listing, not a failure.
      status_ = (error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES)
                    ? Listing_Status::End
                    : Listing_Status::Error;
    }
  }

  ~Win32_Listing() override {
    if (find_ != INVALID_HANDLE_VALUE) FindClose(find_);
  }

  Win32_Listing(const Win32_Listing&) = delete;
  Win32_Listing& operator=(const Win32_Listing&) = delete;

  Listing_Status Next(std::string& name) override {
    while (status_ == Listing_Status::Name) {
      // data_ holds an entry not yet looked at: the first from FindFirstFileW, then each one
      // fetched at the end of the previous call.
      const bool admitted = Request_Admits(request_, data_.dwFileAttributes);
      if (admitted) name = Utf8_Of(data_.cFileName);
      Fetch();
      if (admitted) return Listing_Status::Name;
    }
    return status_;
  }

 private:
  void Fetch() {
    if (FindNextFileW(find_, &data_)) return;
    status_ = GetLastError() == ERROR_NO_MORE_FILES ? Listing_Status::End : Listing_Status::Error;
  }

  const std::uint32_t request_;
  HANDLE find_ = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAW data_{};
  Listing_Status status_ = Listing_Status::Name;  // Name while data_ holds an entry
};

}  // namespace

std::unique_ptr<Directory_Listing> Win32_Files::List(std::string_view pattern,
                                                     std::uint32_t request) {
  return std::make_unique<Win32_Listing>(pattern, request);
}

std::optional<std::uint32_t> Win32_Files::Attributes(std::string_view path) {
  const std::wstring wide = Wide_Of(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  return attributes & Attribute_Word_Bits;
}

}  // namespace plinvar::win32
