// A file's raw bytes, read and written as they are on disk, for tests that look at what the
// profile calls really store.
#pragma once
#include <optional>
#include <string>

namespace plinvar::testing {

// The whole file, or nothing when it cannot be opened. The path is UTF-8.
std::optional<std::string> File_Bytes(const std::string& path);
// Replaces the file with exactly these bytes; false when it cannot be created.
bool File_Bytes_Put(const std::string& path, const std::string& bytes);
// A UTF-8 text in the system's ANSI code page, as an editor of this system saves it: what an
// ini file written before the Unicode form existed holds.
std::string Ansi_Bytes(const std::string& utf8);

}  // namespace plinvar::testing
