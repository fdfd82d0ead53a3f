// The image list of a folder and the path routines it stands on.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "module/Plinvar_B.h"
#include "platform/files.h"

namespace plinvar {

// Rebuilds File_Name and File_Count for the folder: three attribute passes (0, 32, 1), the kinds
// switched on by exactly 1, then sorted by path. Each kind's pattern is listed once.
void File_List_Make(Plinvar_B& module, Files& files, std::string_view folder);
// Sorts File_Name(1..File_Count) ascending by UTF-16 code units, case-sensitive.
void File_Sort(Plinvar_B& module);
// -1 when the folder has at least one entry, 0 otherwise.
std::int16_t Folder_Check(Files& files, std::string_view path);
// The path without trailing blanks, ending in exactly one "\".
std::string Path_Add_Sep(std::string_view path);
// The part before the last ":" or "\", without a trailing "\".
std::string Path_Dir(std::string_view path);
// The last element of a path: the name the folder listing gave for it.
std::string_view Path_Name(std::string_view path);

// Kinds in scan order, each switched by Kind_On at the same index.
inline constexpr std::array<std::string_view, 4> Kind_Pattern = {"\\*.bmp", "\\*.gif", "\\*.jpg",
                                                                 "\\*.wmf"};

// Attribute passes in order: no attribute, archive alone, read-only alone. Every other word
// (read-only with archive, hidden, system, folder) is never listed.
inline constexpr std::array<std::uint32_t, 3> Attribute_Pass = {
    Attribute::Normal, Attribute::Archive, Attribute::Read_Only};

// File_Count is a 16-bit count: one more entry fails.
inline constexpr std::size_t File_Limit = 32767;

}  // namespace plinvar
