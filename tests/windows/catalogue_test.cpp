// The image list and the folder test on the real file system, through the win32 backend: wide
// enumeration (names outside the ANSI code page), the attribute words the system really
// reports, and the same table of listing cases the memory backend answers.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/File_List.h"
#include "platform/win32/Win32_Files.h"
#include "platform/win32/text.h"
#include "support/temp_folder.h"
#include "tests/shared/files_cases.h"

namespace plinvar {
namespace {

using files_cases::Image_List;
using files_cases::List_All;
using files_cases::Listed;
using files_cases::Sorted;

using win32::Utf8_Of;
using win32::Wide_Of;
using win32::Win32_Files;

bool Running_Under_Wine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// A fresh folder under the temp folder, removed with everything in it at the end.
struct Temp_Folder : testing::Temp_Folder {
  Temp_Folder() : testing::Temp_Folder(L"plinvar_catalogue") {}

  // Makes the entry with the W calls and answers the word the system reads back.
  DWORD Make(const std::string& name, DWORD attributes) {
    const std::wstring at = wide + L"\\" + Wide_Of(name);
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
      EXPECT_TRUE(CreateDirectoryW(at.c_str(), nullptr)) << name;
      if (attributes != FILE_ATTRIBUTE_DIRECTORY) SetFileAttributesW(at.c_str(), attributes);
    } else {
      const HANDLE file = CreateFileW(at.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
      EXPECT_NE(file, INVALID_HANDLE_VALUE) << name;
      CloseHandle(file);
      EXPECT_TRUE(SetFileAttributesW(at.c_str(), attributes)) << name;
    }
    return GetFileAttributesW(at.c_str());
  }
};

TEST(Win32_Files_Shared, Patterns_List_What_The_Memory_Backend_Lists) {
  Temp_Folder folder;
  for (const auto& entry : files_cases::Match_Folder) {
    ASSERT_EQ(folder.Make(entry.name, entry.attributes), entry.attributes) << entry.name;
  }
  Win32_Files files;
  for (const auto& c : files_cases::Match_Cases) {
    const Listed listed = List_All(files, folder.path + "\\" + c.pattern, c.request);
    EXPECT_EQ(Sorted(listed.names), Sorted(c.listed)) << c.pattern << " request " << c.request;
    EXPECT_EQ(listed.ends, c.ends) << c.pattern << " request " << c.request;
    EXPECT_EQ(listed.words,
              files_cases::Words_Read_Back(files, folder.path, c.pattern, listed.names))
        << c.pattern << " request " << c.request;
  }
  for (const auto& c : files_cases::Attribute_Cases) {
    EXPECT_EQ(files.Attributes(folder.path + "\\" + c.path), c.word) << c.path;
  }
}

TEST(Win32_Files, Reports_The_Words_The_System_Keeps) {
  // Wine keeps archive on every regular file and cannot take it off; hidden, system and
  // read-only are kept beside it. So under Wine no file reads as 0 or as 1 alone, and the
  // read-only file the scan would take in its third pass reads 33 and is never listed.
  if (!Running_Under_Wine()) GTEST_SKIP() << "what Wine reports; Windows keeps the words as set";
  Temp_Folder folder;
  struct Case {
    const char* name;
    DWORD set;
    DWORD read;
  };
  const Case cases[] = {
      {"none.jpg", FILE_ATTRIBUTE_NORMAL, 32},
      {"archive.jpg", FILE_ATTRIBUTE_ARCHIVE, 32},
      {"readonly.jpg", FILE_ATTRIBUTE_READONLY, 33},
      {"hidden.jpg", FILE_ATTRIBUTE_HIDDEN, 34},
      {"system.jpg", FILE_ATTRIBUTE_SYSTEM, 36},
      {"folder.jpg", FILE_ATTRIBUTE_DIRECTORY, 16},
      {"hidden_folder", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN, 18},
  };
  Win32_Files files;
  for (const auto& c : cases) {
    EXPECT_EQ(folder.Make(c.name, c.set), c.read) << c.name;
    EXPECT_EQ(files.Attributes(folder.path + "\\" + c.name), c.read) << c.name;
  }
}

struct Picture {
  const char* name;
  DWORD set;
};

// Plain pictures of every kind, with names in and outside code page 932, and the entries the
// scan must pass over.
const Picture Pictures[] = {
    {"a.bmp", FILE_ATTRIBUTE_ARCHIVE},
    {"B.jpg", FILE_ATTRIBUTE_ARCHIVE},
    {"c.GIF", FILE_ATTRIBUTE_ARCHIVE},
    {"D.wmf", FILE_ATTRIBUTE_ARCHIVE},
    {"Z.JPG", FILE_ATTRIBUTE_NORMAL},
    {"画像.jpg", FILE_ATTRIBUTE_ARCHIVE},
    {"ｱ.jpg", FILE_ATTRIBUTE_ARCHIVE},
    {"été.bmp", FILE_ATTRIBUTE_ARCHIVE},
    {"한글.gif", FILE_ATTRIBUTE_ARCHIVE},
    {"𠮷.wmf", FILE_ATTRIBUTE_ARCHIVE},
    {"e.jpeg", FILE_ATTRIBUTE_ARCHIVE},
    {"note.txt", FILE_ATTRIBUTE_ARCHIVE},
    {"hidden.jpg", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE},
    {"system.bmp", FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE},
    {"readonly.jpg", FILE_ATTRIBUTE_READONLY},
    {"readonly_archive.gif", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE},
    {"x.jpg", FILE_ATTRIBUTE_DIRECTORY},
    {"empty", FILE_ATTRIBUTE_DIRECTORY},
};

struct Picture_World {
  Temp_Folder folder;
  Win32_Files files;
  Plinvar_B module;
  DWORD readonly_word = 0;

  Picture_World() {
    module.Kind_On = {1, 1, 1, 1};
    for (const auto& picture : Pictures) {
      const DWORD word = folder.Make(picture.name, picture.set);
      if (std::string(picture.name) == "readonly.jpg") readonly_word = word;
    }
  }

  // The names the scan must list under `prefix`, in UTF-16 order, worked out from the words.
  std::vector<std::string> Expected(const std::string& prefix) const {
    // Sorted by hand in UTF-16 order: 𠮷 (D842 DFB7) comes before ｱ (FF71).
    std::vector<std::string> names = {"B.jpg",   "D.wmf",    "Z.JPG",    "a.bmp",  "c.GIF",
                                      "été.bmp", "画像.jpg", "한글.gif", "𠮷.wmf", "ｱ.jpg"};
    // Taken in the third pass only where the system keeps read-only without archive.
    if (readonly_word == FILE_ATTRIBUTE_READONLY) names.push_back("readonly.jpg");
    std::vector<std::wstring> wide;
    for (const auto& name : names) wide.push_back(Wide_Of(prefix + name));
    std::sort(wide.begin(), wide.end());  // wchar_t is 16 bits here: the order to meet
    std::vector<std::string> paths;
    for (const auto& w : wide) paths.push_back(Utf8_Of(w));
    return paths;
  }
};

TEST(File_List_Make_Win32, Lists_The_Plain_Pictures_Sorted_By_Utf16_Path) {
  Picture_World world;
  if (Running_Under_Wine()) {
    EXPECT_EQ(world.readonly_word, 33u);
  }
  File_List_Make(world.module, world.files, world.folder.path);
  const std::string prefix = world.folder.path + "\\";
  EXPECT_EQ(Image_List(world.module), world.Expected(prefix));
  // The literal order, as a check on the order worked out above.
  const std::vector<std::string> wine_order = {
      prefix + "B.jpg",  prefix + "D.wmf",   prefix + "Z.JPG",    prefix + "a.bmp",
      prefix + "c.GIF",  prefix + "été.bmp", prefix + "画像.jpg", prefix + "한글.gif",
      prefix + "𠮷.wmf", prefix + "ｱ.jpg"};
  if (world.readonly_word != FILE_ATTRIBUTE_READONLY) {
    EXPECT_EQ(Image_List(world.module), wine_order);
  }
  // Every stored path names its file: the UTF-8 text made it through the wide calls.
  for (const auto& path : Image_List(world.module)) {
    EXPECT_NE(GetFileAttributesW(Wide_Of(path).c_str()), INVALID_FILE_ATTRIBUTES) << path;
  }
}

TEST(File_List_Make_Win32, A_Folder_Given_With_Its_Separator_Stores_Doubled_Backslashes) {
  Picture_World world;
  File_List_Make(world.module, world.files, world.folder.path + "\\");
  const auto listed = Image_List(world.module);
  EXPECT_EQ(listed, world.Expected(world.folder.path + "\\\\"));
  for (const auto& path : listed) {
    EXPECT_NE(world.files.Attributes(path), std::nullopt) << path;  // the system reads them
  }
}

TEST(File_List_Make_Win32, Kinds_Switched_Off_Are_Not_Listed) {
  Picture_World world;
  world.module.Kind_On = {0, 2, 1, 0};
  File_List_Make(world.module, world.files, world.folder.path);
  const std::string prefix = world.folder.path + "\\";
  std::vector<std::string> expected = {prefix + "B.jpg", prefix + "Z.JPG", prefix + "画像.jpg",
                                       prefix + "ｱ.jpg"};
  if (world.readonly_word == FILE_ATTRIBUTE_READONLY) {
    expected.insert(expected.begin() + 2, prefix + "readonly.jpg");
  }
  EXPECT_EQ(Image_List(world.module), expected);
}

// The scan as the passes first ran it, on the real file system: each pattern listed once per
// pass, each name's word read back by path with GetFileAttributesW, the list sorted in UTF-16
// order. What File_List_Make must give.
std::vector<std::string> Literal_Scan(const std::string& folder,
                                      const std::array<std::int16_t, 4>& kinds) {
  const wchar_t* const patterns[] = {L"\\*.bmp", L"\\*.gif", L"\\*.jpg", L"\\*.wmf"};
  constexpr DWORD word_bits = 0x3F;  // read-only, hidden, system, volume, folder, archive
  const std::wstring prefix = Wide_Of(folder) + L"\\";
  std::vector<std::wstring> list;
  for (const DWORD pass : {0ul, 32ul, 1ul}) {
    for (std::size_t kind = 0; kind < 4; ++kind) {
      if (kinds[kind] != 1) continue;
      WIN32_FIND_DATAW data;
      const HANDLE find = FindFirstFileW((Wide_Of(folder) + patterns[kind]).c_str(), &data);
      if (find == INVALID_HANDLE_VALUE) continue;
      do {
        if (data.dwFileAttributes &
            (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY)) {
          continue;  // what the request for 0, 32 or 1 leaves out
        }
        const DWORD word = GetFileAttributesW((prefix + data.cFileName).c_str());
        if (word == INVALID_FILE_ATTRIBUTES) break;
        if ((word & word_bits) == pass) list.push_back(prefix + data.cFileName);
      } while (FindNextFileW(find, &data));
      FindClose(find);
    }
  }
  std::sort(list.begin(), list.end());
  std::vector<std::string> paths;
  for (const auto& path : list) paths.push_back(Utf8_Of(path));
  return paths;
}

TEST(File_List_Make_Win32, Lists_What_The_Three_Passes_List) {
  Picture_World world;
  // Names whose full path the path parser reads otherwise, made with the prefix that keeps it
  // from doing so; a name the system will not make is left out.
  const std::wstring raw = L"\\\\?\\" + world.folder.wide + L"\\";
  std::vector<std::wstring> made;
  for (const wchar_t* name : {L"dot.jpg.", L"blank.jpg ", L"con.jpg", L"COM1.bmp", L"nul .gif"}) {
    const HANDLE file = CreateFileW((raw + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) continue;
    CloseHandle(file);
    made.push_back(raw + name);
  }
  // A folder deep enough that its pictures' paths pass MAX_PATH.
  std::wstring deep = raw;
  std::vector<std::wstring> deep_folders;
  while (deep.size() < 4 + MAX_PATH - 40) {
    deep += std::wstring(40, L'd') + L"\\";
    deep_folders.push_back(deep);
    CreateDirectoryW(deep.c_str(), nullptr);
  }
  for (const wchar_t* name : {L"short.jpg", L"a_name_that_passes_the_limit_by_far.jpg", L"b.bmp"}) {
    const HANDLE file = CreateFileW((deep + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) continue;
    CloseHandle(file);
    made.push_back(deep + name);
  }
  const std::string deep_folder = Utf8_Of(deep.substr(4, deep.size() - 5));

  const std::array<std::int16_t, 4> kind_cases[] = {{1, 1, 1, 1}, {0, 1, 2, 1}, {1, 0, 0, 0}};
  for (const auto& kinds : kind_cases) {
    for (const std::string& folder : {world.folder.path, deep_folder}) {
      world.module.Kind_On = kinds;
      File_List_Make(world.module, world.files, folder);
      EXPECT_EQ(Image_List(world.module), Literal_Scan(folder, kinds))
          << folder.size() << " " << kinds[0] << kinds[1] << kinds[2] << kinds[3];
    }
  }
  for (const auto& path : made) DeleteFileW(path.c_str());
  for (auto at = deep_folders.rbegin(); at != deep_folders.rend(); ++at)
    RemoveDirectoryW(at->c_str());
}

TEST(Folder_Check_Win32, Answers_Yes_For_Existing_Folders_Empty_Ones_Included) {
  Picture_World world;
  const std::string& folder = world.folder.path;
  // A drive letter that names no drive.
  const DWORD drives = GetLogicalDrives();
  std::string no_drive;
  for (char letter = 'Z'; letter >= 'D'; --letter) {
    if (!(drives & (1u << (letter - 'A')))) {
      no_drive = std::string(1, letter) + ":\\";
      break;
    }
  }
  struct Case {
    std::string path;
    std::int16_t answer;
  };
  const std::vector<Case> cases = {
      {folder, -1},
      {folder + "\\", -1},
      {folder + "   ", -1},
      {folder + "\\empty", -1},  // only "." and ".."
      {folder + "\\x.jpg", -1},
      {folder + "\\missing", 0},
      {folder + "\\a.bmp", 0},  // a file is no folder
      {"", -1},                 // the root of the current drive, which has entries
  };
  for (const auto& c : cases) EXPECT_EQ(Folder_Check(world.files, c.path), c.answer) << c.path;
  if (!no_drive.empty()) {
    EXPECT_EQ(Folder_Check(world.files, no_drive), 0) << no_drive;
  }
}

TEST(Folder_Check_Win32, A_Folder_Removed_Answers_No) {
  std::string path;
  {
    Temp_Folder folder;
    path = folder.path;
    Win32_Files files;
    EXPECT_EQ(Folder_Check(files, path), -1);
  }
  Win32_Files files;
  EXPECT_EQ(Folder_Check(files, path), 0);
}

}  // namespace
}  // namespace plinvar
