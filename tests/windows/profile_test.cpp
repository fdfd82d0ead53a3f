// The shared profile table on the system's own profile calls, each case in a fresh folder of
// its own under the temporary folder.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/win32/Win32_Profile.h"
#include "shared/profile_cases.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace plinvar::test {
namespace {

// Each case in a folder of its own inside one fresh folder of the test.
class Disk_Folder final : public Profile_Disk {
 public:
  std::string Folder(const Profile_Case& c) override {
    const std::string folder = root_.path + "\\" + c.name;
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
  }
  std::string Unwritable_Folder(const Profile_Case& c) override {
    return root_.path + "\\" + c.name + "-missing";
  }
  void Put(const std::string& path, const std::string& bytes) override {
    ASSERT_TRUE(testing::File_Bytes_Put(path, bytes)) << path;
  }
  std::optional<std::string> Bytes(const std::string& path) override {
    return testing::File_Bytes(path);
  }

 private:
  testing::Temp_Folder root_{L"plinvar_profile"};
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
INSTANTIATE_TEST_SUITE_P(Form, Win32_Profile_Cases, ::testing::ValuesIn(Form_Profile_Cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace plinvar::test
