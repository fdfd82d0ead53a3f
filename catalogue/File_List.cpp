// The image list of one folder: each kind's pattern listed once, the three attribute passes over
// what the listings found, then the sort by path; and the small path routines the list and the
// dialog share.
#include "catalogue/File_List.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Text.h"

namespace plinvar {
namespace {

// Kinds in scan order, each switched by Kind_On at the same index.
constexpr std::array<std::string_view, 4> Kind_Pattern = {"\\*.bmp", "\\*.gif", "\\*.jpg",
                                                          "\\*.wmf"};

// Attribute passes in order: no attribute, archive alone, read-only alone. Every other word
// (read-only with archive, hidden, system, folder) is never listed.
constexpr std::array<std::uint32_t, 3> Attribute_Pass = {Attribute::Normal, Attribute::Archive,
                                                         Attribute::Read_Only};

// File_Count is a 16-bit count: one more entry fails.
constexpr std::size_t File_Limit = 32767;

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

// Key_At for any text: byte by byte, each by its rank.
std::uint64_t Key_At_Ranked(std::string_view text, std::size_t from) {
  std::uint64_t key = 0;
  for (std::size_t i = from; i < from + 6; ++i) {
    key <<= 8;
    if (i < text.size()) key |= Utf16_Byte_Rank(static_cast<unsigned char>(text[i]));
  }
  return key;
}

// Six bytes of the text from `from`, in rank, the first the highest, a missing byte as 0. Keys
// in ascending order are texts in ascending order, except that texts alike over those bytes
// (or a missing byte against a NUL) have equal keys.
inline std::uint64_t Key_At(std::string_view text, std::size_t from) {
  if (text.size() >= 8 && from + 6 <= text.size()) {
    // The six bytes as the low ones of a word read whole, which stays within the text.
    const std::size_t at = std::min(from, text.size() - 8);
    std::uint64_t word;
    std::memcpy(&word, text.data() + at, 8);
    word >>= 8 * (from - at);
    // Bytes below 0x80 are their own rank.
    if ((word & 0x808080808080ull) == 0) {
      std::uint64_t key = 0;
      for (int i = 0; i < 6; ++i) key = key << 8 | ((word >> (8 * i)) & 0xFF);
      return key;
    }
  }
  return Key_At_Ranked(text, from);
}

// The positions 0 to n - 1 (n at most 32767) in ascending UTF-16 order of text(position). A
// radix sort on a key made of the six bytes that follow the beginning all the texts share; only
// texts whose keys are equal are put in order by comparing them whole. Texts that are equal are
// equal all through, so which of them comes first cannot show. The byte ranks of the key order
// well-formed texts only; a list with a malformed byte in it is sorted by comparing the texts
// whole, texts that decode alike keeping their order.
template <class Text>
std::vector<std::uint16_t> Utf16_Sorted(std::size_t n, const Text& text) {
  std::vector<std::uint16_t> order(n);
  if (n == 0) return order;
  const std::string_view first = text(0);
  std::size_t common = first.size();
  bool well_formed = Utf8_Well_Formed(first);
  for (std::size_t i = 1; i < n; ++i) {
    const std::string_view other = text(i);
    common = First_Difference(first, other, std::min(common, other.size()));
    well_formed = well_formed && Utf8_Well_Formed(other);
  }
  if (!well_formed) {
    std::iota(order.begin(), order.end(), std::uint16_t{0});
    std::stable_sort(order.begin(), order.end(), [&text](std::uint16_t a, std::uint16_t b) {
      return Utf16_Less(text(a), text(b));
    });
    return order;
  }
  const auto keys = std::make_unique_for_overwrite<std::uint64_t[]>(2 * n);
  std::uint64_t* key = keys.get();
  std::uint64_t* spare = key + n;
  std::uint64_t any = 0, every = ~std::uint64_t{0};
  for (std::size_t i = 0; i < n; ++i) {
    key[i] = Key_At(text(i), common);
    any |= key[i];
    every &= key[i];
  }
  // Bits that all the keys share decide nothing, so each byte keeps only the span of its bits
  // that vary: names numbered 00000 to 32766 sort on 18 bits instead of 48. Leaving out bits
  // that are the same in every key keeps the keys in the same order.
  struct Span {
    unsigned shift, width;
  };
  std::array<Span, 6> spans{};
  std::size_t fields = 0;
  unsigned bits = 0;
  for (int byte = 5; byte >= 0; --byte) {
    const auto varying = static_cast<unsigned>(((any ^ every) >> (8 * byte)) & 0xFF);
    if (varying == 0) continue;
    const auto low = static_cast<unsigned>(std::countr_zero(varying));
    const unsigned width = static_cast<unsigned>(std::bit_width(varying)) - low;
    spans[fields++] = {8 * static_cast<unsigned>(byte) + low, width};
    bits += width;
  }
  // The packed key above the position in the low 16 bits, sorted in digits of at most 11 bits
  // from the lowest; each pass but the last counts the digit the next one sorts by.
  const unsigned passes = (bits + 10) / 11;
  const unsigned digit = passes ? (bits + passes - 1) / passes : 0;
  const std::uint64_t digit_mask = (std::uint64_t{1} << digit) - 1;
  std::vector<std::uint32_t> count(std::size_t{1} << digit), next_count(count.size());
  for (std::size_t i = 0; i < n; ++i) {
    std::uint64_t packed = 0;
    for (std::size_t f = 0; f < fields; ++f) {
      packed = packed << spans[f].width |
               ((key[i] >> spans[f].shift) & ((std::uint64_t{1} << spans[f].width) - 1));
    }
    key[i] = packed << 16 | i;
    ++count[packed & digit_mask];
  }
  for (unsigned pass = 0; pass < passes; ++pass) {
    const unsigned shift = 16 + pass * digit;
    std::uint32_t sum = 0;
    for (auto& c : count) c = std::exchange(sum, sum + c);
    if (pass + 1 < passes) {
      std::fill(next_count.begin(), next_count.end(), 0);
      for (std::size_t i = 0; i < n; ++i) {
        spare[count[(key[i] >> shift) & digit_mask]++] = key[i];
        ++next_count[(key[i] >> (shift + digit)) & digit_mask];
      }
      count.swap(next_count);
    } else {
      for (std::size_t i = 0; i < n; ++i) spare[count[(key[i] >> shift) & digit_mask]++] = key[i];
    }
    std::swap(key, spare);
  }
  for (std::size_t i = 0; i < n; ++i) order[i] = static_cast<std::uint16_t>(key[i] & 0xFFFF);
  for (std::size_t tie = 0; tie < n;) {
    std::size_t end = tie + 1;
    while (end < n && (key[end] >> 16) == (key[tie] >> 16)) ++end;
    if (end - tie > 1) {
      std::sort(order.begin() + tie, order.begin() + end,
                [&text](std::uint16_t a, std::uint16_t b) { return Utf16_Less(text(a), text(b)); });
    }
    tie = end;
  }
  return order;
}

// What the listings found: each name with its word, in listing order, kind after kind, up to
// the end of each listing or up to where it failed. Only the words a pass takes are kept.
struct Found {
  struct Entry {
    std::uint32_t offset;  // in the names
    std::uint16_t length;  // a name has at most 255 UTF-16 units, 765 bytes
    std::uint16_t word;
  };

  std::unique_ptr<char[]> names;  // back to back
  std::size_t used = 0, room = 0;
  std::vector<Entry> entries;
  std::array<std::pair<std::size_t, std::size_t>, 4> kinds{};  // each kind's entries [first, last)

  Found() { entries.reserve(1024); }

  void Add(std::string_view name, std::uint32_t word) {
    if (used + name.size() > room) {
      room = std::max(2 * room, used + name.size() + 16384);
      auto grown = std::make_unique_for_overwrite<char[]>(room);
      if (used) std::memcpy(grown.get(), names.get(), used);
      names = std::move(grown);
    }
    std::memcpy(names.get() + used, name.data(), name.size());
    entries.push_back({static_cast<std::uint32_t>(used), static_cast<std::uint16_t>(name.size()),
                       static_cast<std::uint16_t>(word)});
    used += name.size();
  }

  std::string_view Name(std::size_t entry) const {
    return {names.get() + entries[entry].offset, entries[entry].length};
  }
};

void Kind_List(Found& found, std::size_t kind, Files& files, const std::string& pattern) {
  found.kinds[kind].first = found.entries.size();
  // Request 0 admits what 32 and 1 admit: a request only ever keeps out hidden, system and
  // folder entries, and none of the three asks for them.
  const auto listing = files.List(pattern, Attribute::Normal);
  std::string name;
  std::optional<std::uint32_t> word;
  while (listing->Next(name, word) == Listing_Status::Name) {
    // A word that cannot be read ends the search of the pattern, in every pass alike.
    if (!word) break;
    if (std::find(Attribute_Pass.begin(), Attribute_Pass.end(), *word) != Attribute_Pass.end()) {
      found.Add(name, *word);
    }
  }
  found.kinds[kind].second = found.entries.size();
}

// One pass of one kind: takes the entries whose word equals the pass value, in listing order.
// False when the list is full, which ends the search, as every further match would fail.
bool File_Search(const Found& found, std::size_t kind, std::uint32_t attribute,
                 std::vector<std::uint32_t>& taken) {
  for (std::size_t e = found.kinds[kind].first; e < found.kinds[kind].second; ++e) {
    if (found.entries[e].word != attribute) continue;
    if (taken.size() == File_Limit) return false;
    taken.push_back(static_cast<std::uint32_t>(e));
  }
  return true;
}

// File_Name(1..n) = the prefix and name(order[p]) at each position p + 1, the list ending there.
template <class Name>
void File_Name_Fill(Plinvar_B& module, const std::string& prefix,
                    const std::vector<std::uint16_t>& order, const Name& name) {
  module.File_Name.resize(order.size() + 1);
  for (std::size_t p = 0; p < order.size(); ++p) {
    // Written in place: a path as long as the one it replaces, the usual case when a folder is
    // scanned again, costs no more than copying its bytes.
    const std::string_view text = name(order[p]);
    std::string& path = module.File_Name[p + 1];
    const std::size_t size = prefix.size() + text.size();
    if (path.size() != size) path.resize(size);
    std::memcpy(path.data(), prefix.data(), prefix.size());
    std::memcpy(path.data() + prefix.size(), text.data(), text.size());
  }
}

}  // namespace

void File_List_Make(Plinvar_B& module, Files& files, std::string_view folder) {
  module.File_Count = 0;
  // Three passes would list each pattern three times, and the three listings would be alike.
  // So each kind switched on is listed once and what it found is kept; the passes then take
  // from that, in their order and with the same limit. For a folder that does not change
  // during the scan, the list is the one three listings per kind would give.
  Found found;
  std::string pattern;
  for (std::size_t kind = 0; kind < Kind_Pattern.size(); ++kind) {
    if (module.Kind_On[kind] != 1) continue;
    pattern.assign(folder).append(Kind_Pattern[kind]);
    Kind_List(found, kind, files, pattern);
  }
  // Every path of the scan starts with the same folder part: the names alone decide the order.
  const std::string prefix = Path_Dir(std::string(folder).append(Kind_Pattern[0])) + "\\";

  if (found.entries.size() <= File_Limit) {
    // Room for all: each entry is taken by the one pass its word names, and the sort makes the
    // order in which the passes take them unseen.
    const auto name = [&found](std::size_t e) { return found.Name(e); };
    File_Name_Fill(module, prefix, Utf16_Sorted(found.entries.size(), name), name);
  } else {
    std::vector<std::uint32_t> taken;
    taken.reserve(File_Limit);
    bool room = true;
    for (const std::uint32_t attribute : Attribute_Pass) {
      for (std::size_t kind = 0; kind < Kind_Pattern.size() && room; ++kind) {
        if (module.Kind_On[kind] == 1) room = File_Search(found, kind, attribute, taken);
      }
    }
    const auto name = [&found, &taken](std::size_t t) { return found.Name(taken[t]); };
    File_Name_Fill(module, prefix, Utf16_Sorted(taken.size(), name), name);
  }
  module.File_Count = static_cast<std::int16_t>(module.File_Name.size() - 1);
}

void File_Sort(Plinvar_B& module) {
  const auto n = static_cast<std::size_t>(std::max<std::int16_t>(module.File_Count, 0));
  const auto first = module.File_Name.begin() + 1;
  const auto order = Utf16_Sorted(n, [&first](std::size_t i) -> std::string_view {
    return first[static_cast<std::ptrdiff_t>(i)];
  });
  std::vector<std::string> sorted(n);
  for (std::size_t i = 0; i < n; ++i) sorted[i] = std::move(first[order[i]]);
  std::move(sorted.begin(), sorted.end(), first);
}

std::int16_t Folder_Check(Files& files, std::string_view path) {
  // A folder lists "." and ".." even when empty, so any name at all means it exists.
  const auto listing = files.List(Path_Add_Sep(path) + "*.*", Attribute::Directory);
  std::string name;
  std::optional<std::uint32_t> word;
  return listing->Next(name, word) == Listing_Status::Name ? -1 : 0;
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
