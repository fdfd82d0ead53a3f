// Names compared as the platform's file listing compares them: folded through its upper-case
// table, and matched against a pattern with "*" and "?". The memory file system and the POSIX
// one of the Linux build share it, so a pattern lists the same names on both.
#pragma once
#include <string>
#include <string_view>

namespace plinvar {

// The name in capitals, still UTF-8: the key two names share when the platform takes them for
// one. A malformed byte folds as the U+FFFD it decodes to.
void Fold_Into(std::string& out, std::string_view text);
std::string Folded(std::string_view text);

// Both texts folded: "*" takes any run of characters, "?" exactly one.
bool Folded_Match(std::string_view pattern, std::string_view name);

// "*.*" names every entry, also those without a dot.
inline bool Is_Every_Name(std::string_view pattern) { return pattern == "*.*"; }

}  // namespace plinvar
