// The memory file system: a tree of folders per drive, listings that filter by pattern and
// attribute request in the order names were added, each name with its word, and the injected
// failures. Left out: UNC paths, 8.3 short names (and their extra pattern matches), the DOS-era
// "?" and "." quirks.
#include <cctype>
#include <stdexcept>
#include <utility>

#include "base/Text.h"
#include "platform/memory/Memory_Files.h"
#include "platform/wildcard.h"

namespace plinvar::memory {
namespace {

bool Is_Sep(char c) { return c == '\\' || c == '/'; }

char Drive_Letter(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool Has_Drive(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}

// The descriptions a Japanese system gives for the failures this file system can have.
constexpr std::string_view Path_Not_Found_Text = "指定されたパスが見つかりません。";
constexpr std::string_view Not_Ready_Text = "デバイスの準備ができていません。";
constexpr std::string_view Access_Denied_Text = "アクセスが拒否されました。";

}  // namespace

struct Memory_Files::Folder {
  struct Entry {
    std::string name;
    std::string key;  // the folded name
    std::uint32_t attributes = 0;
    std::unique_ptr<Folder> folder;  // set for a folder
    std::size_t hash = 0;            // of the key
  };

  Folder* parent = nullptr;  // none for a drive root
  std::uint32_t attributes = Attribute::Directory;
  std::string key;  // the folded full path, naming the folder for injected failures
  std::vector<Entry> entries;
  // Open addressing over the entries. A slot holds the entry's position + 1 in its low half (0:
  // empty) and the top of the key's hash in its high half, so a probe past another name needs
  // no look at that entry. A folder of 32,767 pictures is read back name by name in listing
  // order, so the entries themselves are met in sequence.
  std::vector<std::uint64_t> slots = std::vector<std::uint64_t>(8, 0);

  Entry* Find(std::string_view key_of_name) {
    return const_cast<Entry*>(std::as_const(*this).Find(key_of_name));
  }

  const Entry* Find(std::string_view key_of_name) const {
    const std::size_t hash = std::hash<std::string_view>{}(key_of_name);
    const std::uint64_t tag = Tag_Of(hash);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
      const std::uint64_t value = slots[slot];
      if (value == 0) return nullptr;
      if ((value & ~std::uint64_t{0xFFFFFFFF}) != tag) continue;
      const Entry& entry = entries[(value & 0xFFFFFFFF) - 1];
      if (entry.key == key_of_name) return &entry;
    }
  }

  Entry& Add(Entry entry) {
    entry.hash = std::hash<std::string_view>{}(entry.key);
    entries.push_back(std::move(entry));
    if (entries.size() * 2 > slots.size()) {
      slots.assign(slots.size() * 2, 0);
      for (std::size_t k = 0; k < entries.size(); ++k) Place(k);
    } else {
      Place(entries.size() - 1);
    }
    return entries.back();
  }

 private:
  static std::uint64_t Tag_Of(std::size_t hash) {
    return static_cast<std::uint64_t>(hash) & ~std::uint64_t{0xFFFFFFFF};
  }

  void Place(std::size_t k) {
    const std::size_t mask = slots.size() - 1;
    std::size_t slot = entries[k].hash & mask;
    while (slots[slot] != 0) slot = (slot + 1) & mask;
    slots[slot] = Tag_Of(entries[k].hash) | static_cast<std::uint64_t>(k + 1);
  }
};

struct Memory_Files::Resolved {
  char drive = 'C';
  std::vector<std::string> names;
  std::vector<std::string> keys;

  std::string Key() const {
    std::string key{drive, ':'};
    for (const auto& part : keys) key.append("\\").append(part);
    return key;
  }
};

namespace {

class Memory_Listing final : public Directory_Listing {
 public:
  Memory_Listing(const Memory_Files::Folder* folder, std::string pattern, std::uint32_t request,
                 long fail_after, const std::unordered_set<std::string>& attribute_fails,
                 long& counter, std::string_view start_error)
      : folder_(folder),
        pattern_(std::move(pattern)),
        every_(Is_Every_Name(pattern_)),
        request_(request),
        fail_after_(fail_after),
        attribute_fails_(attribute_fails),
        counter_(counter),
        status_(folder ? Listing_Status::Name : Listing_Status::Error),
        // A drive root has no entries for itself and its parent.
        next_(folder && folder->parent ? 0 : 2),
        error_text_(folder ? std::string_view() : start_error) {}

  Listing_Status Next(std::string& name, std::optional<std::uint32_t>& attributes) override {
    while (status_ == Listing_Status::Name) {
      const std::size_t at = next_++;
      if (at >= folder_->entries.size() + 2) {
        status_ = Listing_Status::End;
        break;
      }
      std::string_view candidate, key;
      std::uint32_t word = 0;
      if (at < 2) {
        candidate = key = at == 0 ? std::string_view(".") : std::string_view("..");
        word = at == 0 ? folder_->attributes : folder_->parent->attributes;
      } else {
        const auto& entry = folder_->entries[at - 2];
        candidate = entry.name;
        key = entry.key;
        word = entry.attributes;
      }
      if (!Request_Admits(request_, word)) continue;
      if (!every_ && !Folded_Match(pattern_, key)) continue;
      if (fail_after_ == 0) {
        status_ = Listing_Status::Error;
        // As when a removable disk is taken out while it is read.
        error_text_ = Not_Ready_Text;
        break;
      }
      if (fail_after_ > 0) --fail_after_;
      ++counter_;
      name.assign(candidate);
      if (!attribute_fails_.empty() && Word_Fails(at, key)) {
        attributes.reset();
        error_text_ = Access_Denied_Text;
      } else {
        attributes = word;
      }
      return Listing_Status::Name;
    }
    return status_;
  }

  std::string Error_Text() const override { return std::string(error_text_); }

 private:
  const Memory_Files::Folder* folder_;
  const std::string pattern_;
  const bool every_;
  // Whether reading the word of the entry at `at` was made to fail: the failure is injected by
  // the path the entry's word is read under, as Memory_Files::Attributes keys it.
  bool Word_Fails(std::size_t at, std::string_view key) const {
    const Memory_Files::Folder* named = at == 0 ? folder_ : at == 1 ? folder_->parent : nullptr;
    if (named) return attribute_fails_.count(named->key) != 0;
    std::string path = folder_->key;
    path.append("\\").append(key);
    return attribute_fails_.count(path) != 0;
  }

  const std::uint32_t request_;
  long fail_after_;  // below 0: never fails
  const std::unordered_set<std::string>& attribute_fails_;
  long& counter_;
  Listing_Status status_;  // Name while names may still come
  std::size_t next_;       // 0 ".", 1 "..", then the entries from 2
  std::string_view error_text_;
};

}  // namespace

Memory_Files::Memory_Files() : current_(std::make_unique<Resolved>()) { Drive_Add('C'); }
Memory_Files::Memory_Files(Call_Log& log)
    : Log_Holder(log), current_(std::make_unique<Resolved>()) {
  Drive_Add('C');
}
Memory_Files::~Memory_Files() = default;

Memory_Files::Resolved Memory_Files::Resolve(std::string_view path) const {
  Resolved where;
  where.drive = current_->drive;
  std::string_view rest = path;
  if (Has_Drive(path)) {
    where.drive = Drive_Letter(path[0]);
    rest = path.substr(2);
    if ((rest.empty() || !Is_Sep(rest[0])) && current_->drive == where.drive) where = *current_;
  } else if (rest.empty() || !Is_Sep(rest[0])) {
    where = *current_;
  }

  std::size_t i = 0;
  while (i < rest.size()) {
    while (i < rest.size() && Is_Sep(rest[i])) ++i;
    const std::size_t start = i;
    while (i < rest.size() && !Is_Sep(rest[i])) ++i;
    if (i == start) continue;
    const std::string_view part = rest.substr(start, i - start);
    if (part == ".") continue;
    if (part == "..") {
      if (!where.names.empty()) {
        where.names.pop_back();
        where.keys.pop_back();
      }
      continue;
    }
    // The system keeps a name as UTF-16: a malformed byte of it is stored as U+FFFD.
    where.names.push_back(Utf8_Well_Formed(part) ? std::string(part) : Utf8_Of(Utf16_Of(part)));
    where.keys.push_back(Folded(part));
  }
  return where;
}

void Memory_Files::Drive_Add(char letter) {
  auto& root = drives_[Drive_Letter(letter)];
  if (!root) {
    root = std::make_unique<Folder>();
    root->key = std::string{Drive_Letter(letter), ':'};
  }
}

Memory_Files::Folder* Memory_Files::Folder_Make(const Resolved& where) {
  Drive_Add(where.drive);
  Folder* folder = drives_[where.drive].get();
  for (std::size_t k = 0; k < where.names.size(); ++k) {
    Folder::Entry* entry = folder->Find(where.keys[k]);
    if (!entry) {
      auto made = std::make_unique<Folder>();
      made->parent = folder;
      made->key = folder->key + "\\" + where.keys[k];
      entry = &folder->Add({where.names[k], where.keys[k], Attribute::Directory, std::move(made)});
    }
    if (!entry->folder) throw std::invalid_argument("a file stands where a folder is needed");
    folder = entry->folder.get();
  }
  return folder;
}

void Memory_Files::Folder_Add(std::string_view path, std::uint32_t attributes) {
  const Resolved where = Resolve(path);
  Folder* folder = Folder_Make(where);
  if (!folder->parent) return;  // a drive root keeps its own word
  folder->attributes = attributes | Attribute::Directory;
  folder->parent->Find(where.keys.back())->attributes = folder->attributes;
}

void Memory_Files::File_Add(std::string_view path, std::uint32_t attributes) {
  if (attributes & Attribute::Directory) return Folder_Add(path, attributes);
  Resolved where = Resolve(path);
  if (where.names.empty()) throw std::invalid_argument("a file needs a name");
  std::string name = std::move(where.names.back());
  std::string key = std::move(where.keys.back());
  where.names.pop_back();
  where.keys.pop_back();
  Folder* parent = Folder_Make(where);
  if (Folder::Entry* entry = parent->Find(key)) {
    if (entry->folder) throw std::invalid_argument("a folder stands where a file is added");
    entry->attributes = attributes;
    return;
  }
  parent->Add({std::move(name), std::move(key), attributes, nullptr});
}

void Memory_Files::Drive_Ready_Set(char letter, bool ready) {
  Drive_Add(letter);
  if (ready) {
    drives_not_ready_.erase(Drive_Letter(letter));
  } else {
    drives_not_ready_.insert(Drive_Letter(letter));
  }
}

void Memory_Files::Attribute_Fail(std::string_view path) {
  attribute_fails_.insert(Resolve(path).Key());
}

void Memory_Files::Listing_Fail_After(std::string_view folder, long names) {
  listing_fails_[Resolve(folder).Key()] = names;
}

void Memory_Files::Current_Folder_Set(std::string_view folder) { *current_ = Resolve(folder); }

const Memory_Files::Folder* Memory_Files::Folder_Of(const Resolved& where) const {
  const auto drive = drives_.find(where.drive);
  if (drive == drives_.end() || drives_not_ready_.count(where.drive)) return nullptr;
  const Folder* at = drive->second.get();
  for (const auto& key : where.keys) {
    const Folder::Entry* entry = at->Find(key);
    if (!entry || !entry->folder) return nullptr;
    at = entry->folder.get();
  }
  return at;
}

std::unique_ptr<Directory_Listing> Memory_Files::List(std::string_view pattern,
                                                      std::uint32_t request) {
  if (log_.on) log_.Add("FindFirstFile", {}, {static_cast<double>(request)}, std::string(pattern));
  // The folder part ends at the last separator; "X:name" names a pattern in drive X's
  // current folder.
  const std::size_t split = pattern.find_last_of("\\/");
  std::string_view folder_part, name_part;
  if (split != std::string_view::npos) {
    folder_part = pattern.substr(0, split + 1);
    name_part = pattern.substr(split + 1);
  } else if (Has_Drive(pattern)) {
    folder_part = pattern.substr(0, 2);
    name_part = pattern.substr(2);
  } else {
    name_part = pattern;
  }
  const Resolved where = Resolve(folder_part);
  const Folder* folder = Folder_Of(where);
  long fail_after = -1;
  if (folder && !listing_fails_.empty()) {
    const auto fail = listing_fails_.find(folder->key);
    if (fail != listing_fails_.end()) fail_after = fail->second;
  }
  const bool not_ready = drives_.count(where.drive) && drives_not_ready_.count(where.drive);
  return std::make_unique<Memory_Listing>(folder, Folded(name_part), request, fail_after,
                                          attribute_fails_, names_listed,
                                          not_ready ? Not_Ready_Text : Path_Not_Found_Text);
}

std::optional<std::uint32_t> Memory_Files::Attributes(std::string_view path) {
  if (log_.on) log_.Add("GetFileAttributes", {}, {}, std::string(path));
  // A full path without "." or ".." parts, the form every scan asks for, is walked in place with
  // no allocation; anything else goes through the general resolution.
  const bool simple =
      Has_Drive(path) && path.size() >= 3 && Is_Sep(path[2]) && attribute_fails_.empty();
  if (!simple) return Attributes_Of(Resolve(path));
  const auto drive = drives_.find(Drive_Letter(path[0]));
  if (drive == drives_.end() || drives_not_ready_.count(drive->first)) return std::nullopt;
  const Folder* at = drive->second.get();
  std::uint32_t attributes = at->attributes;
  std::size_t i = 2;
  while (i < path.size()) {
    while (i < path.size() && Is_Sep(path[i])) ++i;
    const std::size_t start = i;
    while (i < path.size() && !Is_Sep(path[i])) ++i;
    if (i == start) break;
    const std::string_view part = path.substr(start, i - start);
    if (part == "." || part == "..") return Attributes_Of(Resolve(path));
    if (!at) return std::nullopt;  // a file was named as a folder on the way
    Fold_Into(scratch_, part);
    const Folder::Entry* entry = at->Find(scratch_);
    if (!entry) return std::nullopt;
    attributes = entry->attributes;
    at = entry->folder.get();
  }
  return attributes;
}

std::optional<std::uint32_t> Memory_Files::Attributes_Of(const Resolved& where) const {
  const auto drive = drives_.find(where.drive);
  if (drive == drives_.end() || drives_not_ready_.count(where.drive)) return std::nullopt;
  if (!attribute_fails_.empty() && attribute_fails_.count(where.Key())) return std::nullopt;
  const Folder* at = drive->second.get();
  std::uint32_t attributes = at->attributes;
  for (const auto& key : where.keys) {
    if (!at) return std::nullopt;
    const Folder::Entry* entry = at->Find(key);
    if (!entry) return std::nullopt;
    attributes = entry->attributes;
    at = entry->folder.get();
  }
  return attributes;
}

}  // namespace plinvar::memory
