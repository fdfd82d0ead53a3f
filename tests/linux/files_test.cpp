// The files group on Linux: the shared pattern cases over a real folder (those that apply:
// POSIX has no hidden or system bit to set, so the entries that carry them are left out and so
// are the requests that would list them), and the attribute words made up from POSIX.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/shared/files_cases.h"

#include "catalogue/File_List.h"
#include "platform/x11/X11_Files.h"
#include "support/picture_files.h"

namespace plinvar::test {
namespace {

using files_cases::List_All;
using files_cases::Sorted;

// Made as POSIX makes them: folders, files, and a file the user cannot write.
void Make(const Temp_Folder& folder, const std::string& name, std::uint32_t attributes) {
  const std::string path = folder / name;
  if (attributes & Attribute::Directory) {
    std::filesystem::create_directory(path);
    return;
  }
  Bytes_Write(path, "x");
  if (attributes & Attribute::Read_Only) chmod(path.c_str(), 0444);
}

bool Applies(std::uint32_t attributes) {
  return (attributes & (Attribute::Hidden | Attribute::System)) == 0;
}

TEST(X11_Files_Shared, Patterns_List_What_The_System_Lists) {
  Temp_Folder folder;
  for (const auto& entry : files_cases::Match_Folder)
    if (Applies(entry.attributes)) Make(folder, entry.name, entry.attributes);
  x11::X11_Files files;
  long run = 0;
  for (const auto& c : files_cases::Match_Cases) {
    if (!Applies(c.request)) continue;
    ++run;
    const auto listed = List_All(files, folder.Path() + "\\" + c.pattern, c.request);
    EXPECT_EQ(Sorted(listed.names), Sorted(c.listed)) << c.pattern << " request " << c.request;
    EXPECT_EQ(listed.ends, c.ends) << c.pattern << " request " << c.request;
    EXPECT_EQ(listed.error_text.empty(), c.ends != Listing_Status::Error)
        << c.pattern << " request " << c.request << ": " << listed.error_text;
    EXPECT_EQ(listed.words, files_cases::Words_Read_Back(files, folder.Path(), c.pattern, listed.names))
        << c.pattern << " request " << c.request;
  }
  EXPECT_GT(run, 20);
}

TEST(X11_Files, Words_Are_Made_Up_From_Posix) {
  Temp_Folder folder;
  Make(folder, "plain.jpg", 0);
  Make(folder, ".dotted.jpg", 0);
  Make(folder, "locked.jpg", Attribute::Read_Only);
  Make(folder, "x.jpg", Attribute::Directory);
  Make(folder, ".hidden-folder", Attribute::Directory);
  symlink((folder / "nowhere").c_str(), (folder / "broken.jpg").c_str());
  // Root may write any file: read-only is what the user running the hack cannot write.
  const std::uint32_t locked =
      access((folder / "locked.jpg").c_str(), W_OK) == 0 ? Attribute::Normal : Attribute::Read_Only;
  const struct {
    const char* name;
    std::optional<std::uint32_t> word;
  } cases[] = {
      {"plain.jpg", Attribute::Normal},
      {".dotted.jpg", Attribute::Hidden},
      {"locked.jpg", locked},
      {"x.jpg", Attribute::Directory},
      {".hidden-folder", Attribute::Directory | Attribute::Hidden},
      {"broken.jpg", std::nullopt},
      {"missing.jpg", std::nullopt},
  };
  x11::X11_Files files;
  for (const auto& c : cases) {
    EXPECT_EQ(files.Attributes(folder.Path() + "\\" + c.name), c.word) << c.name;
    EXPECT_EQ(files.Attributes(folder / c.name), c.word) << c.name << " by a POSIX path";
  }
  // A dotted name is hidden: asked for alone it is listed, otherwise not.
  EXPECT_EQ(Sorted(List_All(files, folder.Path() + "\\*.jpg", 0).names),
            (std::vector<std::string>{"broken.jpg", "locked.jpg", "plain.jpg"}));
  EXPECT_EQ(Sorted(List_All(files, folder.Path() + "\\*.jpg", Attribute::Hidden).names),
            (std::vector<std::string>{".dotted.jpg", "broken.jpg", "locked.jpg", "plain.jpg"}));
}

// The image list of a folder on Linux: name order, the kinds without regard to case, a dotted
// name and a folder named like a picture left out.
TEST(X11_Files, The_Image_List_Of_A_Folder) {
  Temp_Folder folder;
  for (const char* name : {"b.JPG", "a.bmp", "c.gif", "d.wmf", ".e.jpg", "f.png"}) Make(folder, name, 0);
  Make(folder, "g.jpg", Attribute::Directory);
  x11::X11_Files files;
  Plinvar_B module;
  module.Kind_On = {1, 1, 1, 1};
  File_List_Make(module, files, folder.Path());
  const std::string at = folder.Path() + "\\";
  EXPECT_EQ(files_cases::Image_List(module),
            (std::vector<std::string>{at + "a.bmp", at + "b.JPG", at + "c.gif", at + "d.wmf"}));
}

}  // namespace
}  // namespace plinvar::test
