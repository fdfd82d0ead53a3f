// The settings file through the real profile and file calls: the shared load and save cases
// byte for byte on disk, and what Setting_Load makes of stale settings and saved pictures. The
// program's folder is a fresh folder under the temporary folder for each case.
#include "startup/Settings.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/text.h"
#include "support/file_bytes.h"
#include "support/folder_platform.h"
#include "support/temp_folder.h"
#include "tests/shared/settings_cases.h"

namespace plinvar::test {
namespace {

using settings_cases::Image_List;
using settings_cases::Numbers;
using settings_cases::Numbers_Of;
using settings_cases::Numbers_Set;
using testing::Temp_Folder;
using win32::Wide_Of;

using World = testing::Folder_Platform;

// ASSERT_TRUE needs a function that returns void, hence this helper. A failure leaves only the
// helper: it is recorded with the path, but the calling test runs on.
void Bytes_Put(const std::string& path, const std::string& bytes) {
  ASSERT_TRUE(testing::File_Bytes_Put(path, bytes)) << path;
}

// The shared cases on disk: a folder of its own for each case, so that no earlier one can
// answer from a cache.
class Disk_Settings final : public settings_cases::Settings_Disk {
 public:
  // The old platform goes before the folder it was built on is replaced. The reference returned
  // holds until the next call, which destroys the platform behind it.
  Platform& Fresh_Platform() override {
    world_.reset();
    folder_ = std::make_unique<Temp_Folder>(L"plinvar_settings");
    world_ = std::make_unique<World>(folder_->path);
    return world_->platform;
  }
  // folder_ is null until the first Fresh_Platform, so a case must call that before it asks for
  // the folder.
  std::string Program_Folder() override { return folder_->path; }
  void Put(const std::string& path, const std::string& bytes) override { Bytes_Put(path, bytes); }
  std::optional<std::string> Bytes(const std::string& path) override {
    return testing::File_Bytes(path);
  }

 private:
  // Members are destroyed in reverse order: with world_ declared second, the platform is gone
  // before its folder goes.
  std::unique_ptr<Temp_Folder> folder_;
  std::unique_ptr<World> world_;
};

TEST(Settings_Shared, Hand_Edited_Values) {
  Disk_Settings disk;
  for (const auto& c : settings_cases::Edited_Cases) settings_cases::Edited_Case_Run(c, disk);
}

class Settings_Load_Cases : public ::testing::TestWithParam<settings_cases::Load_Case> {};
TEST_P(Settings_Load_Cases, Read_As_On_Disk) {
  Disk_Settings disk;
  settings_cases::Load_Case_Run(GetParam(), disk);
}
// The case's name ends the test's name, so googletest needs it unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(Shared, Settings_Load_Cases,
                         ::testing::ValuesIn(settings_cases::Load_Cases),
                         [](const auto& info) { return info.param.name; });

class Settings_Save_Cases : public ::testing::TestWithParam<settings_cases::Save_Case> {};
TEST_P(Settings_Save_Cases, Leave_The_File_On_Disk) {
  Disk_Settings disk;
  settings_cases::Save_Case_Run(GetParam(), disk);
}
INSTANTIATE_TEST_SUITE_P(Shared, Settings_Save_Cases,
                         ::testing::ValuesIn(settings_cases::Save_Cases),
                         [](const auto& info) { return info.param.name; });

TEST(Settings_On_Disk, Saved_Folder_And_Kinds_Read_Back_With_Their_Pictures) {
  Temp_Folder folder(L"plinvar_settings");
  CreateDirectoryW(Wide_Of(folder.path + "\\写真").c_str(), nullptr);
  // One byte each is enough: the pictures are expected in the list though none holds a real image.
  for (const char* name : {"b.jpg", "a.bmp", "c.wmf"})
    Bytes_Put(folder.path + "\\写真\\" + name, "x");
  World w(folder.path);
  Plinvar_B module;
  Numbers_Set(module, {1, 1, 1, 0, 1, 1, -1, 1, 0});
  ASSERT_TRUE(Setting_Save(module, w.platform, folder.path + "\\写真", "2.5").Ok());

  // A second module, so that what it holds can only come from the load. The last number was saved
  // as 0 and is expected back as 2, which matches the two pictures listed; b.jpg is expected to be
  // left out.
  Plinvar_B fresh;
  Setting_Load(fresh, w.platform);
  EXPECT_EQ(Numbers_Of(fresh), (Numbers{1, 1, 1, 0, 1, 1, -1, 1, 2}));
  EXPECT_EQ(fresh.Image_Folder, folder.path + "\\写真");
  EXPECT_EQ(Image_List(fresh), (std::vector<std::string>{folder.path + "\\写真\\a.bmp",
                                                         folder.path + "\\写真\\c.wmf"}));
}

TEST(Settings_On_Disk, Folder_That_No_Longer_Exists_Is_Forgotten_In_Memory_Only) {
  using namespace settings_cases::sjis;
  Temp_Folder folder(L"plinvar_settings");
  const std::string ini = folder.path + "\\Plinvar.ini";
  // The folder named here is never created; the other two values are sound and must survive the
  // load.
  const std::string file = settings_cases::Ini_Text(
      {Image_On + "=1", Folder + "=" + folder.path + "\\gone", Size + "=0"});
  Bytes_Put(ini, file);
  World w(folder.path);
  Plinvar_B module;
  Setting_Load(module, w.platform);
  EXPECT_EQ(module.Image_Folder, "");
  EXPECT_EQ(module.File_Count, 0);
  EXPECT_EQ(module.Image_On, 1);
  EXPECT_EQ(module.Size_Mode, 0);
  // Comparing the whole file shows that the load wrote nothing back: the stale folder is still in
  // it.
  EXPECT_EQ(testing::File_Bytes(ini), file);
}

TEST(Settings_On_Disk, Save_Into_A_Missing_Folder_Reports_Every_Key) {
  Temp_Folder folder(L"plinvar_settings");
  // Profile writes can create a missing file but not a missing folder, so no key can be stored.
  World w(folder.path + "\\missing");
  Plinvar_B module;
  const Setting_Save_Result result = Setting_Save(module, w.platform, "C:\\Pics", "1");
  // The full list, in order, shows that a failed write does not stop the ones after it.
  EXPECT_EQ(result.failed_keys, settings_cases::Keys_In_Write_Order);
  EXPECT_EQ(module.Api_Result, 0);
  // nullopt means the file could not be opened; a file left empty would give an empty string
  // instead.
  EXPECT_EQ(testing::File_Bytes(folder.path + "\\missing\\Plinvar.ini"), std::nullopt);
}

}  // namespace
}  // namespace plinvar::test
