// The shared profile table on the system's own profile calls, each case in a folder of its own
// under the temporary folder, emptied first.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/win32/Win32_Profile.h"
#include "shared/profile_cases.h"
#include "support/file_bytes.h"

namespace plinvar::test {
namespace {

std::string Temp_Root() {
  char buffer[MAX_PATH + 1] = {};
  GetTempPathA(MAX_PATH, buffer);
  std::string root = buffer;
  if (!root.empty() && root.back() == '\\') root.pop_back();
  root += "\\plinvar-profile-" + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(root.c_str(), nullptr);
  return root;
}

class Disk_Folder final : public Profile_Disk {
 public:
  std::string Folder(const Profile_Case& c) override {
    const std::string folder = Temp_Root() + "\\" + c.name;
    CreateDirectoryA(folder.c_str(), nullptr);
    // Process ids come round again under Wine: clear what an earlier run left.
    WIN32_FIND_DATAA found;
    const HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
      do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
          DeleteFileA((folder + "\\" + found.cFileName).c_str());
      } while (FindNextFileA(h, &found));
      FindClose(h);
    }
    return folder;
  }
  std::string Unwritable_Folder(const Profile_Case& c) override {
    return Temp_Root() + "\\" + c.name + "-missing";
  }
  void Put(const std::string& path, const std::string& bytes) override {
    ASSERT_TRUE(testing::File_Bytes_Put(path, bytes)) << path;
  }
  std::optional<std::string> Bytes(const std::string& path) override {
    return testing::File_Bytes(path);
  }
};

TEST(Win32_Profile, Runs_In_Code_Page_932) { ASSERT_EQ(GetACP(), 932u); }

class Win32_Profile_Cases : public ::testing::TestWithParam<Profile_Case> {};

TEST_P(Win32_Profile_Cases, Behaves_As_The_Platform) {
  win32::Win32_Profile profile;
  Disk_Folder disk;
  Profile_Case_Run(GetParam(), profile, disk);
}

INSTANTIATE_TEST_SUITE_P(Shared, Win32_Profile_Cases, ::testing::ValuesIn(Profile_Cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace plinvar::test
