// Directory enumeration with FindFirstFileW/FindNextFileW, each name with the word the entry
// carries, and attribute words by path with GetFileAttributesW; names cross the seam as UTF-8.
// Left out: paths beyond MAX_PATH (no "\\?\" prefix is added), and any matching of our own:
// which names fit a pattern is the system's rule.
#include <windows.h>

#include <string>

#include "base/Text.h"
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

// The device names the path parser takes for a device whatever follows the first dot (before
// Windows 11, "CON.jpg" is the console), without regard to case: CON, PRN, AUX, NUL, CONIN$,
// CONOUT$, and COM or LPT with one digit 1 to 9 or a superscript 1, 2 or 3.
bool Is_Device_Name(std::wstring_view name) {
  std::wstring_view base = name.substr(0, name.find(L'.'));
  while (!base.empty() && base.back() == L' ') base.remove_suffix(1);
  auto starts_as = [base](std::wstring_view capitals) {
    if (base.size() < capitals.size()) return false;
    for (std::size_t i = 0; i < capitals.size(); ++i) {
      const wchar_t c = base[i];
      if ((c >= L'a' && c <= L'z' ? c - 32 : c) != capitals[i]) return false;
    }
    return true;
  };
  for (const std::wstring_view device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"}) {
    if (base.size() == device.size() && starts_as(device)) return true;
  }
  if (base.size() != 4 || !(starts_as(L"COM") || starts_as(L"LPT"))) return false;
  const wchar_t digit = base[3];
  return (digit >= L'1' && digit <= L'9') || digit == 0xB9 || digit == 0xB2 || digit == 0xB3;
}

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
      return;
    }
    // The folder part as the caller joins it to a name: up to the last separator, or the drive.
    const std::size_t sep = wide.find_last_of(L"\\/");
    if (sep != std::wstring::npos) {
      folder_ = wide.substr(0, sep + 1);
    } else if (wide.size() >= 2 && wide[1] == L':') {
      folder_ = wide.substr(0, 2);
    }
    const DWORD full =
        GetFullPathNameW(folder_.empty() ? L"." : folder_.c_str(), 0, nullptr, nullptr);
    folder_full_length_ = full ? full : MAX_PATH;
  }

  ~Win32_Listing() override {
    if (find_ != INVALID_HANDLE_VALUE) FindClose(find_);
  }

  Win32_Listing(const Win32_Listing&) = delete;
  Win32_Listing& operator=(const Win32_Listing&) = delete;

  Listing_Status Next(std::string& name, std::optional<std::uint32_t>& attributes) override {
    while (status_ == Listing_Status::Name) {
      // data_ holds an entry not yet looked at: the first from FindFirstFileW, then each one
      // fetched at the end of the previous call.
      const bool admitted = Request_Admits(request_, data_.dwFileAttributes);
      if (admitted) {
        Name_Of_Entry(name);
        attributes = Word_Of_Entry();
      }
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

  // The word the entry carries is what GetFileAttributesW reads for the folder part + name,
  // except where the path parser takes that text for something else: a full path at the
  // MAX_PATH limit, which it refuses; a trailing dot or blank, which it strips; a device name.
  // There the word is read back by path, so that the listing answers what that read answers.
  std::optional<std::uint32_t> Word_Of_Entry() const {
    const std::wstring_view name(data_.cFileName);
    const bool read_by_path = folder_full_length_ + name.size() + 2 >= MAX_PATH ||
                              name.back() == L'.' || name.back() == L' ' || Is_Device_Name(name);
    DWORD word = data_.dwFileAttributes;
    if (read_by_path) {
      word = GetFileAttributesW((folder_ + data_.cFileName).c_str());
      if (word == INVALID_FILE_ATTRIBUTES) return std::nullopt;
    }
    return word & Attribute_Word_Bits;
  }

  // Straight into the caller's text, whose room is kept from one name to the next.
  void Name_Of_Entry(std::string& name) const {
    Utf8_Assign(name, std::wstring_view(data_.cFileName));
  }

  const std::uint32_t request_;
  HANDLE find_ = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAW data_{};
  Listing_Status status_ = Listing_Status::Name;  // Name while data_ holds an entry
  std::wstring folder_;
  std::size_t folder_full_length_ = 0;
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
