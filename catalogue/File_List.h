// The image list of a folder and the path routines it stands on.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "module/Plinvar_B.h"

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

}  // namespace plinvar
