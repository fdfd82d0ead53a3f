// One table of file-system cases that both file backends must answer alike: the memory one in
// the native tests, the win32 one under Wine. Paths are relative to a folder the test makes.
// Attribute words are as the system reads them back: every regular file carries archive (32).
#pragma once
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "module/Plinvar_B.h"

namespace plinvar::files_cases {

struct Entry {
  const char* name;
  std::uint32_t attributes;  // Attribute::Directory for a folder
};

// Made in this order, so a backend that lists in creation order lists them unsorted.
inline const std::vector<Entry> Match_Folder = {
    {"plain.jpg", 32},  {"UPPER.JPG", 32},  {"abc", 32},     {"ac", 32},      {"e", 32},
    {"c.jpeg", 32},     {"d.jpg.bak", 32},  {"été.bmp", 32}, {"Дом.gif", 32}, {"σοφος.wmf", 32},
    {"ａｂ.jpg", 32},   {"画像.jpg", 32},   {"한.jpg", 32},  {"𠮷.jpg", 32},  {"ÿ.bmp", 32},
    {"hidden.jpg", 34}, {"system.jpg", 36}, {"ro.jpg", 33},  {"x.jpg", 16},   {"empty", 16},
};

struct Match_Case {
  const char* pattern;
  std::uint32_t request;
  std::vector<std::string> listed;  // in byte order; the backends may list in any order
  Listing_Status ends = Listing_Status::End;
};

inline const std::vector<Match_Case> Match_Cases = {
    // The extension is matched without regard to case, and only as the whole last part.
    {"*.jpg", 0, {"UPPER.JPG", "plain.jpg", "ro.jpg", "ａｂ.jpg", "画像.jpg", "한.jpg", "𠮷.jpg"}},
    {"*.JPG", 0, {"UPPER.JPG", "plain.jpg", "ro.jpg", "ａｂ.jpg", "画像.jpg", "한.jpg", "𠮷.jpg"}},
    {"*.jpeg", 0, {"c.jpeg"}},
    {"*.bak", 0, {"d.jpg.bak"}},
    // Hidden, system and folder entries come only when asked for, each by its own bit.
    {"*.jpg",
     2,
     {"UPPER.JPG", "hidden.jpg", "plain.jpg", "ro.jpg", "ａｂ.jpg", "画像.jpg", "한.jpg",
      "𠮷.jpg"}},
    {"*.jpg",
     4,
     {"UPPER.JPG", "plain.jpg", "ro.jpg", "system.jpg", "ａｂ.jpg", "画像.jpg", "한.jpg",
      "𠮷.jpg"}},
    {"*.jpg",
     16,
     {"UPPER.JPG", "plain.jpg", "ro.jpg", "x.jpg", "ａｂ.jpg", "画像.jpg", "한.jpg", "𠮷.jpg"}},
    {"*.jpg", 32, {"UPPER.JPG", "plain.jpg", "ro.jpg", "ａｂ.jpg", "画像.jpg", "한.jpg", "𠮷.jpg"}},
    // "*.*" names every entry, those without a dot too; a folder lists itself and its parent.
    {"*.*",
     0,
     {"UPPER.JPG", "abc", "ac", "c.jpeg", "d.jpg.bak", "e", "plain.jpg", "ro.jpg", "ÿ.bmp",
      "été.bmp", "σοφος.wmf", "Дом.gif", "画像.jpg", "한.jpg", "𠮷.jpg", "ａｂ.jpg"}},
    {"*",
     0,
     {"UPPER.JPG", "abc", "ac", "c.jpeg", "d.jpg.bak", "e", "plain.jpg", "ro.jpg", "ÿ.bmp",
      "été.bmp", "σοφος.wmf", "Дом.gif", "画像.jpg", "한.jpg", "𠮷.jpg", "ａｂ.jpg"}},
    {"*.*", 16, {".",         "..",      "UPPER.JPG", "abc",    "ac",     "c.jpeg",  "d.jpg.bak",
                 "e",         "empty",   "plain.jpg", "ro.jpg", "x.jpg",  "ÿ.bmp",   "été.bmp",
                 "σοφος.wmf", "Дом.gif", "画像.jpg",  "한.jpg", "𠮷.jpg", "ａｂ.jpg"}},
    // "?" stands for exactly one character.
    {"a?c", 0, {"abc"}},
    {"a?", 0, {"ac"}},
    {"?", 0, {"e"}},
    // Letters beyond ASCII fold too: Latin, Cyrillic, Greek, full-width.
    {"É*", 0, {"été.bmp"}},
    {"ÉTÉ.BMP", 0, {"été.bmp"}},
    {"д*", 0, {"Дом.gif"}},
    {"ДОМ.GIF", 0, {"Дом.gif"}},
    {"Σ*", 0, {"σοφος.wmf"}},
    {"Ａ*", 0, {"ａｂ.jpg"}},
    {"Ÿ*", 0, {"ÿ.bmp"}},
    {"AB.jpg", 0, {}},  // full-width letters are not their ASCII twins
    // A name without wildcards comes back as the folder holds it.
    {"PLAIN.JPG", 0, {"plain.jpg"}},
    {"画像.JPG", 0, {"画像.jpg"}},
    // No match in a readable folder is the end; a folder that cannot be read is an error.
    {"none*.jpg", 0, {}},
    {"empty\\*.jpg", 0, {}},
    {"empty\\*.*", 16, {".", ".."}},
    {"empty\\*.*", 0, {}},
    {"x.jpg\\*.*", 16, {".", ".."}},
    {"missing\\*.*", 16, {}, Listing_Status::Error},
    {"plain.jpg\\*.*", 16, {}, Listing_Status::Error},
    // A doubled separator counts once.
    {"\\*.bmp", 0, {"ÿ.bmp", "été.bmp"}},
    {"empty\\\\*.*", 16, {".", ".."}},
};

// What a listing of folder\pattern must give with the names it listed: the words the backend
// reads back for those names by path (nothing where that read fails).
inline std::vector<std::optional<std::uint32_t>> Words_Read_Back(
    Files& files, const std::string& folder, const std::string& pattern,
    const std::vector<std::string>& names) {
  const std::string prefix = folder + "\\" + pattern.substr(0, pattern.find_last_of('\\') + 1);
  std::vector<std::optional<std::uint32_t>> words;
  for (const auto& name : names) words.push_back(files.Attributes(prefix + name));
  return words;
}

struct Attribute_Case {
  const char* path;
  std::optional<std::uint32_t> word;
};

inline const std::vector<Attribute_Case> Attribute_Cases = {
    {"plain.jpg", 32},
    {"PLAIN.JPG", 32},
    {"hidden.jpg", 34},
    {"system.jpg", 36},
    {"ro.jpg", 33},
    {"x.jpg", 16},
    {"empty", 16},
    {"画像.jpg", 32},
    {"𠮷.jpg", 32},
    {"\\plain.jpg", 32},
    {"empty\\..\\plain.jpg", 32},
    {"missing.jpg", std::nullopt},
    {"plain.jpg\\x", std::nullopt},
    {"empty\\plain.jpg", std::nullopt},
};

// Everything one listing gives, and the image list of the module, for the tests on both backends.
struct Listed {
  std::vector<std::string> names;
  std::vector<std::optional<std::uint32_t>> words;  // each name's word, as the listing gave it
  Listing_Status ends = Listing_Status::Name;
  std::string error_text;  // the listing's description of its failure, once it has ended
};

inline Listed List_All(Files& files, const std::string& pattern, std::uint32_t request) {
  Listed listed;
  const auto listing = files.List(pattern, request);
  std::string name;
  std::optional<std::uint32_t> word;
  while ((listed.ends = listing->Next(name, word)) == Listing_Status::Name) {
    listed.names.push_back(name);
    listed.words.push_back(word);
  }
  listed.error_text = listing->Error_Text();
  return listed;
}

inline std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

inline std::vector<std::string> Image_List(const Plinvar_B& module) {
  return {module.File_Name.begin() + 1, module.File_Name.begin() + 1 + module.File_Count};
}

}  // namespace plinvar::files_cases
