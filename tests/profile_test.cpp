// The shared profile table on the memory engine, and what only the engine offers a test: the
// log of writes and the folder that refuses them.
#include <gtest/gtest.h>

#include "platform/memory/Call_Log.h"
#include "platform/memory/Memory_Profile.h"
#include "shared/profile_cases.h"

namespace plinvar::test {
namespace {

using memory::Memory_Profile;

// Lets the shared cases set up and inspect files through the engine itself: bytes put here bypass
// Write_String, so a case can compare raw file contents with what the profile calls made of them.
class Memory_Disk final : public Profile_Disk {
 public:
  explicit Memory_Disk(Memory_Profile& profile) : profile_(profile) {}
  std::string Folder(const Profile_Case&) override { return "C:\\Plinvar"; }
  // The folder becomes unwritable only when this is called, so a case has to ask for it before
  // trying a write there.
  std::string Unwritable_Folder(const Profile_Case&) override {
    profile_.Set_Folder_Writable("C:\\Locked", false);
    return "C:\\Locked";
  }
  void Put(const std::string& path, const std::string& bytes) override {
    profile_.Set_File_Bytes(path, bytes);
  }
  std::optional<std::string> Bytes(const std::string& path) override {
    return profile_.File_Bytes(path);
  }

 private:
  // Held by reference, so the profile must outlive the disk; the test body declares it first for
  // that reason.
  Memory_Profile& profile_;
};

class Memory_Profile_Cases : public ::testing::TestWithParam<Profile_Case> {};

// Each case gets a new profile, so no file or locked folder carries over from one case to the
// next.
TEST_P(Memory_Profile_Cases, Behaves_As_The_Platform) {
  Memory_Profile profile;
  Memory_Disk disk(profile);
  Profile_Case_Run(GetParam(), profile, disk);
}

// The prefixes Shared and Form keep the two tables apart, so a case name need only be unique
// within its own table.
INSTANTIATE_TEST_SUITE_P(Shared, Memory_Profile_Cases, ::testing::ValuesIn(Profile_Cases()),
                         [](const auto& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Form, Memory_Profile_Cases, ::testing::ValuesIn(Form_Profile_Cases()),
                         [](const auto& info) { return info.param.name; });

TEST(Memory_Profile, Unwritable_Folder_Keeps_The_Old_File_Until_Writable_Again) {
  Memory_Profile profile;
  profile.Set_File_Bytes("C:\\Prog\\a.ini", "[S]\r\nk=old\r\n");
  // Spelled in lower case with forward slashes and a trailing one, yet it must lock the folder the
  // writes below name as C:\Prog.
  profile.Set_Folder_Writable("c:/prog/", false);
  EXPECT_EQ(profile.Write_String("S", "k", "new", "C:\\Prog\\a.ini"), 0);
  // Writing the value the key already has is refused too: the result doesn't depend on whether the
  // bytes would change.
  EXPECT_EQ(profile.Write_String("S", "k", "old", "C:\\Prog\\a.ini"), 0);
  EXPECT_EQ(profile.Write_String("S", "k", "new", "C:\\Prog\\other.ini"), 0);
  EXPECT_EQ(profile.File_Bytes("C:\\Prog\\a.ini"), "[S]\r\nk=old\r\n");
  EXPECT_EQ(profile.File_Bytes("C:\\Prog\\other.ini"), std::nullopt);
  // A subfolder is a folder of its own.
  EXPECT_NE(profile.Write_String("S", "k", "v", "C:\\Prog\\Sub\\b.ini"), 0);

  // Written without the trailing slash, this still lifts the lock set above.
  profile.Set_Folder_Writable("C:\\Prog", true);
  EXPECT_NE(profile.Write_String("S", "k", "new", "C:\\Prog\\a.ini"), 0);
  EXPECT_EQ(profile.File_Bytes("C:\\Prog\\a.ini"), "[S]\r\nk=new\r\n");
}

TEST(Memory_Profile, Log_Keeps_The_Texts_As_Handed_Over) {
  memory::Call_Log log;
  Memory_Profile profile(log);
  profile.Set_Folder_Writable("C:\\Locked", false);
  profile.Write_String("Section", "画像の設定", " 1", "C:\\Prog\\Plinvar.ini");
  profile.Write_String("Section", "k", "-1", "C:\\Locked\\Plinvar.ini");
  profile.Get_String(" Section ", "画像の設定", "dflt ", 17, "C:\\Prog\\Plinvar.ini");
  ASSERT_EQ(log.calls.size(), 3u);
  EXPECT_EQ(log.calls[0].name, "WritePrivateProfileString");
  EXPECT_EQ(log.calls[0].texts,
            (std::vector<std::string>{"Section", "画像の設定", " 1", "C:\\Prog\\Plinvar.ini"}));
  // The refused write is logged like the one that went through.
  EXPECT_EQ(log.calls[1].texts,
            (std::vector<std::string>{"Section", "k", "-1", "C:\\Locked\\Plinvar.ini"}));
  EXPECT_EQ(log.calls[2].name, "GetPrivateProfileString");
  EXPECT_EQ(log.calls[2].texts, (std::vector<std::string>{" Section ", "画像の設定", "dflt ",
                                                          "C:\\Prog\\Plinvar.ini"}));
  // The number goes into args, apart from the texts, which is why 17 is missing from the list
  // above.
  EXPECT_EQ(log.calls[2].args, (std::vector<double>{17}));
  // On its own the engine keeps no log.
  Memory_Profile alone;
  alone.Write_String("S", "k", "v", "C:\\a.ini");
  EXPECT_EQ(alone.File_Bytes("C:\\a.ini"), "[S]\r\nk=v\r\n");
}

TEST(Memory_Profile, A_Key_Made_To_Fail_Changes_Nothing) {
  Memory_Profile profile;
  profile.Set_File_Bytes("C:\\P\\a.ini", "[S]\r\nk=old\r\n");
  // The key is named without section or file, and its case counts: K below is written.
  profile.Write_Fail("k");
  EXPECT_EQ(profile.Write_String("S", "k", "new", "C:\\P\\a.ini"), 0);
  EXPECT_NE(profile.Write_String("S", "K", "other", "C:\\P\\b.ini"), 0);  // only that key
  EXPECT_NE(profile.Write_String("S", "j", "new", "C:\\P\\a.ini"), 0);
  EXPECT_EQ(profile.File_Bytes("C:\\P\\a.ini"), "[S]\r\nk=old\r\nj=new\r\n");
}

// The two directions are not each other's inverse: best fits and replacement marks only go one way.
TEST(Memory_Profile, Code_Page_932_Conversions) {
  struct Case {
    std::string utf8, bytes;
  };
  const Case both_ways[] = {
      {"abc\\~", "abc\\~"},
      {"画像のﾌｫﾙﾀﾞ", "\x89\xe6\x91\x9c\x82\xcc\xcc\xab\xd9\xc0\xde"},
      {"～－￢", "\x81\x60\x81\x7c\x81\xca"},
      {"\u0080\uf8f0\uf8f1\uf8f3", "\x80\xa0\xfd\xff"},
  };
  // Each row must survive both directions, including the single bytes 80, A0, FD and FF.
  for (const auto& c : both_ways) {
    EXPECT_EQ(memory::Cp932_Of_Utf8(c.utf8), c.bytes) << c.utf8;
    EXPECT_EQ(memory::Utf8_Of_Cp932(c.bytes), c.utf8) << c.utf8;
  }
  // ¬ shares the bytes 81 CA with ￢, which is what they decode to. The emoji takes two UTF-16
  // units and so gives two question marks, three with the one for €.
  const Case to_bytes[] = {
      {"¬é¥×", "\x81\xca" "e\\\x81\x7e"},
      {"€😀x", "???x"},
  };
  for (const auto& c : to_bytes) EXPECT_EQ(memory::Cp932_Of_Utf8(c.utf8), c.bytes) << c.utf8;
  // An unassigned pair gives one mark and uses up its second byte, so no @ appears for 40; a lead
  // byte cut off at the end gives one too. The literal is split before the a because the hex
  // escape would otherwise take it in.
  const Case to_text[] = {
      {"・・a・", "\x85\x40\xeb\x40" "a\x81"},
  };
  for (const auto& c : to_text) EXPECT_EQ(memory::Utf8_Of_Cp932(c.bytes), c.utf8);
}

}  // namespace
}  // namespace plinvar::test
