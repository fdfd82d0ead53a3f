// Fresh folders under the temporary folder for the Windows-side tests, and the removal of a
// folder with everything in it.
#pragma once
#include <string>

namespace plinvar::testing {

// Removes everything inside the folder, read-only and hidden entries and subfolders included;
// the folder itself stays.
void Folder_Empty(const std::wstring& folder);
// Removes the folder with everything in it.
void Tree_Remove(const std::wstring& folder);

// A folder of its own under the temporary folder, made empty when built and removed with
// everything in it when it goes. `stem` begins its name.
struct Temp_Folder {
  explicit Temp_Folder(const std::wstring& stem = L"plinvar");
  ~Temp_Folder();
  Temp_Folder(const Temp_Folder&) = delete;
  Temp_Folder& operator=(const Temp_Folder&) = delete;

  std::wstring wide;
  std::string path;  // UTF-8, as the core sees it
};

}  // namespace plinvar::testing
