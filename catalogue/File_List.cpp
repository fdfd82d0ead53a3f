// The image list of one folder: three attribute passes over the four picture kinds, then the
// sort by path; and the small path routines the list and the dialog share.
#include "catalogue/File_List.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "startup/Numeric.h"

namespace plinvar {
namespace {

// Kinds in scan order, each switched by Kind_On at the same index.
constexpr std::array<std::string_view, 4> Kind_Pattern = {"\\*.bmp", "\\*.gif", "\\*.jpg",
                                                          "\\*.wmf"};

// Attribute passes in order: no attribute, archive alone, read-only alone. Every other word
// (read-only with archive, hidden, system, folder) is never listed.
constexpr std::array<std::uint32_t, 3> Attribute_Pass = {Attribute::Normal, Attribute::Archive,
                                                         Attribute::Read_Only};

// UTF-16 code-unit order on UTF-8 texts. UTF-8 bytes sort in code-point order, which is the
// UTF-16 order except that a character above U+FFFF (a surrogate pair, D800..DFFF) comes before
// U+E000..U+FFFF. The two meet only where their lead bytes differ, F0..F4 against EE or EF, so
// it is enough to give those two lead bytes a place above every other byte.
constexpr unsigned Utf16_Rank(unsigned char b) {
  return b >= 0xF0 ? b - 2 : b >= 0xEE ? b + 0x10 : b;
}

std::size_t First_Difference(std::string_view a, std::string_view b, std::size_t n) {
  std::size_t i = 0;
  // Eight bytes at a time: the paths of one scan share their whole folder part.
  for (; i + 8 <= n; i += 8) {
    std::uint64_t x, y;
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    if (x != y) break;
  }
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

bool Utf16_Less(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  const std::size_t i = First_Difference(a, b, common);
  if (i == common) return a.size() < b.size();  // a text that begins a longer one comes first
  return Utf16_Rank(static_cast<unsigned char>(a[i])) <
         Utf16_Rank(static_cast<unsigned char>(b[i]));
}

}  // namespace

void File_List_Make(Plinvar_B& module, Files& files, std::string_view folder) {
  module.File_Count = 0;
  for (const std::uint32_t attribute : Attribute_Pass) {
    for (std::size_t kind = 0; kind < Kind_Pattern.size(); ++kind) {
      if (module.Kind_On[kind] != 1) continue;
      std::string pattern(folder);
      pattern += Kind_Pattern[kind];
      File_Search(module, files, pattern, attribute);
    }
  }
  if (module.File_Count > 1) File_Sort(module);
}

void File_Search(Plinvar_B& module, Files& files, std::string_view pattern,
                 std::uint32_t attribute) {
  const std::string prefix = Path_Dir(pattern) + "\\";
  const auto listing = files.List(pattern, attribute);
  std::string name;
  std::string path;
  try {
    while (listing->Next(name) == Listing_Status::Name) {
      path.assign(prefix).append(name);
      const std::optional<std::uint32_t> word = files.Attributes(path);
      if (!word) return;
      if (*word != attribute) continue;
      const std::int16_t count = Int16_Checked(module.File_Count + 1);
      module.File_Name.resize(static_cast<std::size_t>(count) + 1);
      module.File_Name[static_cast<std::size_t>(count)] = path;
      module.File_Count = count;
    }
  } catch (const Overflow_Error&) {
    // The list is full: this search ends, the entries found so far stay.
  }
}

void File_Sort(Plinvar_B& module) {
  const auto first = module.File_Name.begin() + 1;
  std::stable_sort(first, first + module.File_Count,
                   [](const std::string& a, const std::string& b) { return Utf16_Less(a, b); });
}

std::int16_t Folder_Check(Files& files, std::string_view path) {
  // A folder lists "." and ".." even when empty, so any name at all means it exists.
  const auto listing = files.List(Path_Add_Sep(path) + "*.*", Attribute::Directory);
  std::string name;
  return listing->Next(name) == Listing_Status::Name ? -1 : 0;
}

std::string Path_Add_Sep(std::string_view path) {
  std::string result(path.substr(0, path.find_last_not_of(' ') + 1));
  if (result.empty() || result.back() != '\\') result += '\\';
  return result;
}

std::string Path_Dir(std::string_view path) {
  // ":" and "\" never occur inside a UTF-8 sequence, so a byte search finds the character.
  const std::size_t last = path.find_last_of(":\\");
  if (last == std::string_view::npos) return {};
  std::string_view dir = path.substr(0, last + 1);
  if (dir.back() == '\\') dir.remove_suffix(1);
  return std::string(dir);
}

}  // namespace plinvar
