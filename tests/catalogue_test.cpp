#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/Text.h"
#include "catalogue/File_List.h"
#include "platform/memory/Memory_Files.h"
#include "tests/shared/files_cases.h"

namespace plinvar {
namespace {

using files_cases::Image_List;
using files_cases::List_All;
using files_cases::Listed;
using files_cases::Sorted;

using memory::Memory_Files;

// ---- The memory file system against the table the win32 backend also answers ----

struct Match_World {
  Memory_Files files;
  const std::string folder = "C:\\Match";
  Match_World() {
    files.Folder_Add(folder);
    for (const auto& entry : files_cases::Match_Folder) {
      files.File_Add(folder + "\\" + entry.name, entry.attributes);
    }
  }
};

TEST(Memory_Files_Shared, Patterns_List_What_The_System_Lists) {
  Match_World world;
  for (const auto& c : files_cases::Match_Cases) {
    const Listed listed = List_All(world.files, world.folder + "\\" + c.pattern, c.request);
    EXPECT_EQ(Sorted(listed.names), Sorted(c.listed)) << c.pattern << " request " << c.request;
    EXPECT_EQ(listed.ends, c.ends) << c.pattern << " request " << c.request;
    EXPECT_EQ(listed.words,
              files_cases::Words_Read_Back(world.files, world.folder, c.pattern, listed.names))
        << c.pattern << " request " << c.request;
  }
}

TEST(Memory_Files_Shared, Attribute_Words_Read_Back_As_The_System_Reads_Them) {
  Match_World world;
  for (const auto& c : files_cases::Attribute_Cases) {
    EXPECT_EQ(world.files.Attributes(world.folder + "\\" + c.path), c.word) << c.path;
  }
}

// ---- What only the memory backend has: its own rules and the injected failures ----

TEST(Memory_Files, Lists_In_The_Order_Names_Were_Added_With_The_Folder_Entries_First) {
  Memory_Files files;
  for (const char* name : {"z.jpg", "a.jpg", "M.jpg"})
    files.File_Add(std::string("C:\\P\\") + name);
  files.Folder_Add("C:\\P\\sub");
  EXPECT_EQ(List_All(files, "C:\\P\\*", Attribute::Directory).names,
            (std::vector<std::string>{".", "..", "z.jpg", "a.jpg", "M.jpg", "sub"}));
}

TEST(Memory_Files, A_Drive_Root_Has_No_Entries_For_Itself_Or_A_Parent) {
  Memory_Files files;
  files.Drive_Add('E');
  EXPECT_EQ(List_All(files, "E:\\*.*", Attribute::Directory).ends, Listing_Status::End);
  EXPECT_TRUE(List_All(files, "E:\\*.*", Attribute::Directory).names.empty());
  files.File_Add("E:\\a.jpg");
  EXPECT_EQ(List_All(files, "E:\\*.*", Attribute::Directory).names,
            std::vector<std::string>{"a.jpg"});
  EXPECT_EQ(files.Attributes("E:\\"), Attribute::Directory);
}

TEST(Memory_Files, Paths_Resolve_As_The_System_Resolves_Them) {
  Memory_Files files;
  files.File_Add("C:\\root.jpg");
  files.File_Add("D:\\Work\\Pics\\a.jpg");
  files.File_Add("D:\\top.jpg");
  struct Case {
    const char* current;
    const char* path;
    std::optional<std::uint32_t> word;
  };
  const Case cases[] = {
      {"C:\\", "\\root.jpg", Attribute::Archive},        // the root of the current drive
      {"C:\\", "root.jpg", Attribute::Archive},          // relative to the current folder
      {"C:\\", "c:\\ROOT.JPG", Attribute::Archive},      // drive letter without regard to case
      {"C:\\", "C:/root.jpg", Attribute::Archive},       // either separator
      {"C:\\", "C:\\\\\\root.jpg", Attribute::Archive},  // a run of separators counts once
      {"C:\\", "\\top.jpg", std::nullopt},
      {"D:\\Work", "\\top.jpg", Attribute::Archive},
      {"D:\\Work", "Pics\\a.jpg", Attribute::Archive},
      {"D:\\Work", "D:Pics\\a.jpg", Attribute::Archive},  // the drive's current folder
      {"D:\\Work", ".\\Pics\\..\\Pics\\a.jpg", Attribute::Archive},
      {"D:\\Work", "..\\..\\..\\top.jpg", Attribute::Archive},  // ".." stops at the root
      {"D:\\Work", "C:root.jpg", Attribute::Archive},           // another drive starts at its root
      {"D:\\Work", "Q:\\top.jpg", std::nullopt},                // no such drive
  };
  for (const auto& c : cases) {
    files.Current_Folder_Set(c.current);
    EXPECT_EQ(files.Attributes(c.path), c.word) << c.current << " + " << c.path;
  }
}

TEST(Memory_Files, Pattern_Without_A_Folder_Part_Lists_The_Current_Folder) {
  Memory_Files files;
  files.File_Add("D:\\Work\\a.jpg");
  files.File_Add("C:\\b.jpg");
  files.Current_Folder_Set("D:\\Work");
  EXPECT_EQ(List_All(files, "*.jpg", 0).names, std::vector<std::string>{"a.jpg"});
  EXPECT_EQ(List_All(files, "D:*.jpg", 0).names, std::vector<std::string>{"a.jpg"});
  EXPECT_EQ(List_All(files, "C:*.jpg", 0).names, std::vector<std::string>{"b.jpg"});
}

TEST(Memory_Files, A_Drive_That_Is_Not_Ready_Cannot_Be_Listed_Or_Read) {
  Memory_Files files;
  files.File_Add("D:\\Pics\\a.jpg");
  files.Drive_Ready_Set('D', false);
  EXPECT_EQ(List_All(files, "D:\\Pics\\*.jpg", 0).ends, Listing_Status::Error);
  EXPECT_EQ(List_All(files, "D:\\*.*", Attribute::Directory).ends, Listing_Status::Error);
  EXPECT_EQ(files.Attributes("D:\\Pics\\a.jpg"), std::nullopt);
  EXPECT_EQ(files.Attributes("D:\\"), std::nullopt);
  files.Drive_Ready_Set('D', true);
  EXPECT_EQ(List_All(files, "D:\\Pics\\*.jpg", 0).names, std::vector<std::string>{"a.jpg"});
}

TEST(Memory_Files, An_Attribute_Read_Fails_For_Its_Path_Only) {
  Memory_Files files;
  files.File_Add("C:\\P\\a.jpg");
  files.File_Add("C:\\P\\b.jpg");
  files.Attribute_Fail("c:\\p\\A.JPG");
  EXPECT_EQ(files.Attributes("C:\\P\\a.jpg"), std::nullopt);
  EXPECT_EQ(files.Attributes("C:\\P\\\\a.jpg"), std::nullopt);
  EXPECT_EQ(files.Attributes("C:\\P\\b.jpg"), Attribute::Archive);
  // The name is still listed, without a word; the other keeps its own.
  const Listed listed = List_All(files, "C:\\P\\*.jpg", 0);
  EXPECT_EQ(listed.names, (std::vector<std::string>{"a.jpg", "b.jpg"}));
  EXPECT_EQ(listed.words,
            (std::vector<std::optional<std::uint32_t>>{std::nullopt, Attribute::Archive}));
  EXPECT_EQ(listed.ends, Listing_Status::End);
  // The folder's own entries are named by the folder's path and its parent's.
  files.Attribute_Fail("C:\\P");
  EXPECT_EQ(List_All(files, "C:\\P\\*.*", Attribute::Directory).words,
            (std::vector<std::optional<std::uint32_t>>{std::nullopt, Attribute::Directory,
                                                       std::nullopt, Attribute::Archive}));
}

TEST(Memory_Files, A_Failing_Listing_Delivers_Its_Names_Then_An_Error_Each_Time) {
  Memory_Files files;
  for (const char* name : {"a.jpg", "b.bmp", "c.jpg", "d.jpg"}) {
    files.File_Add(std::string("C:\\P\\") + name);
  }
  files.Listing_Fail_After("C:\\P", 2);
  for (int run = 0; run < 2; ++run) {
    const Listed listed = List_All(files, "C:\\P\\*.jpg", 0);
    EXPECT_EQ(listed.names, (std::vector<std::string>{"a.jpg", "c.jpg"}));
    EXPECT_EQ(listed.ends, Listing_Status::Error);
  }
  files.Listing_Fail_After("C:\\P", 0);
  EXPECT_EQ(List_All(files, "C:\\P\\*.*", Attribute::Directory).ends, Listing_Status::Error);
  EXPECT_TRUE(List_All(files, "C:\\P\\*.*", Attribute::Directory).names.empty());
}

TEST(Memory_Files, Counts_Every_Name_It_Delivers) {
  Memory_Files files;
  for (const char* name : {"a.jpg", "b.bmp", "c.jpg"})
    files.File_Add(std::string("C:\\P\\") + name);
  List_All(files, "C:\\P\\*.jpg", 0);
  EXPECT_EQ(files.names_listed, 2);
  List_All(files, "C:\\P\\*.*", Attribute::Directory);
  EXPECT_EQ(files.names_listed, 2 + 5);
}

TEST(Memory_Files, Adding_A_Name_Again_Replaces_Its_Word_Without_A_Second_Entry) {
  Memory_Files files;
  files.File_Add("C:\\P\\a.jpg", Attribute::Archive);
  files.File_Add("C:\\P\\A.JPG", Attribute::Hidden);
  EXPECT_EQ(files.Attributes("C:\\P\\a.jpg"), Attribute::Hidden);
  EXPECT_EQ(List_All(files, "C:\\P\\*.*", Attribute::Hidden).names,
            std::vector<std::string>{"a.jpg"});
}

// ---- Path routines ----

TEST(Path_Dir, Keeps_What_Comes_Before_The_Last_Colon_Or_Backslash) {
  struct Case {
    const char* path;
    const char* dir;
  };
  const Case cases[] = {
      {"C:\\Pics\\*.bmp", "C:\\Pics"},
      {"C:\\Pics\\\\*.bmp", "C:\\Pics\\"},  // a folder given with its separator
      {"C:\\\\*.bmp", "C:\\"},              // a drive root given as C:\ .
      {"C:*.bmp", "C:"},
      {"\\*.bmp", ""},  // the root of the current drive
      {"*.bmp", ""},
      {"", ""},
      {"C:\\", "C:"},
      {"C:", "C:"},
      {"\\\\", "\\"},
      {"C:\\Pics\\sub", "C:\\Pics"},
      {"C:\\a:b", "C:\\a:"},
      {"C:\\画像\\*.jpg", "C:\\画像"},
      {"C:\\表示\\x.jpg", "C:\\表示"},  // 表 holds the byte of "\" only in Shift_JIS, not here
      {"C:\\Pics/x.jpg", "C:"},         // "/" is not a separator for this routine
  };
  for (const auto& c : cases) EXPECT_EQ(Path_Dir(c.path), c.dir) << c.path;
}

TEST(Path_Add_Sep, Drops_Trailing_Blanks_And_Ends_With_A_Backslash) {
  struct Case {
    const char* path;
    const char* with_sep;
  };
  const Case cases[] = {
      {"C:\\Pics", "C:\\Pics\\"},
      {"C:\\Pics\\", "C:\\Pics\\"},
      {"C:\\Pics   ", "C:\\Pics\\"},
      {"C:\\Pics\\  ", "C:\\Pics\\"},
      {"", "\\"},
      {"   ", "\\"},
      {"C:", "C:\\"},
      {"C:\\Pics\\\\", "C:\\Pics\\\\"},  // only a missing separator is added
      {" C:\\Pics", " C:\\Pics\\"},      // leading blanks stay
      {"C:\\Pics\t", "C:\\Pics\t\\"},    // only the space counts as a blank
      {"C:\\画像\u3000", "C:\\画像\u3000\\"},
      {"C:\\画像", "C:\\画像\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(Path_Add_Sep(c.path), c.with_sep) << c.path;
}

// ---- Folder_Check ----

TEST(Folder_Check, Answers_Yes_Only_For_A_Folder_With_An_Entry) {
  Memory_Files files;
  files.File_Add("C:\\Pics\\a.jpg");
  files.Folder_Add("C:\\Empty");
  files.Folder_Add("C:\\Hidden", Attribute::Hidden | Attribute::Directory);
  files.File_Add("D:\\Pics\\a.jpg");
  files.Drive_Ready_Set('D', false);
  files.Drive_Add('E');
  files.File_Add("F:\\x.bmp", Attribute::Hidden);
  struct Case {
    const char* path;
    std::int16_t answer;
  };
  const Case cases[] = {
      {"C:\\Pics", -1},
      {"C:\\Pics\\", -1},
      {"c:\\pics   ", -1},
      {"C:\\Empty", -1},   // its "." and ".." entries
      {"C:\\Hidden", -1},  // "." carries the hidden bit, ".." does not
      {"C:\\", -1},
      {"C:", -1},
      {"", -1},     // the root of the current drive, C:, which holds Pics
      {"E:\\", 0},  // an empty drive root has no entries at all
      {"E:", 0},
      {"F:\\", 0},  // only a hidden file, which a folder request does not ask for
      {"C:\\Missing", 0},
      {"C:\\Pics\\a.jpg", 0},  // a file is no folder
      {"D:\\Pics", 0},         // drive not ready
      {"D:\\", 0},
      {"Q:\\", 0},  // no such drive
  };
  for (const auto& c : cases) EXPECT_EQ(Folder_Check(files, c.path), c.answer) << c.path;
}

TEST(Folder_Check, Empty_Text_Looks_At_The_Root_Of_The_Current_Drive) {
  Memory_Files files;
  files.Drive_Add('E');
  files.File_Add("D:\\Work\\a.jpg");
  files.Current_Folder_Set("E:\\");
  EXPECT_EQ(Folder_Check(files, ""), 0);
  files.Current_Folder_Set("D:\\Work");
  EXPECT_EQ(Folder_Check(files, ""), -1);  // D:\ holds Work
  EXPECT_EQ(Folder_Check(files, "   "), -1);
}

// ---- File_List_Make ----

struct Scan_World {
  Memory_Files files;
  Plinvar_B module;
  Scan_World() { module.Kind_On = {1, 1, 1, 1}; }
  std::vector<std::string> Scan(std::string_view folder) {
    File_List_Make(module, files, folder);
    return Image_List(module);
  }
};

TEST(File_List_Make, Lists_Each_Kind_Switched_On_Once_In_Kind_Order) {
  // The three passes would list alike (their requests admit the same entries), so each pattern
  // is listed once; the passes take from what it found.
  memory::Call_Log log;
  Memory_Files files(log);
  files.File_Add("C:\\P\\a.jpg");
  Plinvar_B module;
  module.Kind_On = {1, 0, 1, 1};
  File_List_Make(module, files, "C:\\P");
  std::vector<std::string> searches;
  for (const auto& call : log.calls) {
    EXPECT_EQ(call.name, "FindFirstFile");  // no word is read back by path
    searches.push_back(call.text + " " + std::to_string(static_cast<int>(call.args.at(0))));
  }
  EXPECT_EQ(searches,
            (std::vector<std::string>{"C:\\P\\*.bmp 0", "C:\\P\\*.jpg 0", "C:\\P\\*.wmf 0"}));
  EXPECT_EQ(Image_List(module), std::vector<std::string>{"C:\\P\\a.jpg"});
}

TEST(File_List_Make, Takes_A_Kind_Only_When_Its_Switch_Is_Exactly_One) {
  struct Case {
    std::array<std::int16_t, 4> kinds;
    std::vector<std::string> listed;
  };
  const Case cases[] = {
      {{1, 1, 1, 1}, {"C:\\P\\a.bmp", "C:\\P\\b.gif", "C:\\P\\c.jpg", "C:\\P\\d.wmf"}},
      {{0, 0, 0, 0}, {}},
      {{1, 0, 2, 1}, {"C:\\P\\a.bmp", "C:\\P\\d.wmf"}},  // 2 is not on
      {{-1, 1, 0, 0}, {"C:\\P\\b.gif"}},
      {{0, 0, 1, 0}, {"C:\\P\\c.jpg"}},  // one file: nothing to sort
  };
  for (const auto& c : cases) {
    Scan_World world;
    for (const char* name : {"d.wmf", "c.jpg", "b.gif", "a.bmp", "e.png"}) {
      world.files.File_Add(std::string("C:\\P\\") + name);
    }
    world.module.Kind_On = c.kinds;
    EXPECT_EQ(world.Scan("C:\\P"), c.listed)
        << c.kinds[0] << c.kinds[1] << c.kinds[2] << c.kinds[3];
  }
}

TEST(File_List_Make, Lists_Only_Files_Whose_Word_Is_Exactly_Plain_Archive_Or_Read_Only) {
  Scan_World world;
  struct Entry {
    const char* name;
    std::uint32_t word;
    bool listed;
  };
  const Entry entries[] = {
      {"plain.bmp", 0, true},      {"archive.gif", 32, true},
      {"readonly.jpg", 1, true},   {"ro_archive.jpg", 33, false},
      {"hidden.jpg", 2, false},    {"hidden_archive.jpg", 34, false},
      {"system.wmf", 4, false},    {"system_archive.wmf", 36, false},
      {"volume.bmp", 8, false},    {"ro_hidden.bmp", 3, false},
      {"UPPER.JPG", 32, true},     {"note.txt", 32, false},
      {"picture.jpeg", 32, false},
  };
  std::vector<std::string> expected;
  for (const auto& e : entries) {
    world.files.File_Add(std::string("C:\\P\\") + e.name, e.word);
    if (e.listed) expected.push_back(std::string("C:\\P\\") + e.name);
  }
  world.files.Folder_Add("C:\\P\\folder.jpg");
  world.files.Folder_Add("C:\\P\\folder_ro.bmp", Attribute::Directory | Attribute::Read_Only);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(world.Scan("C:\\P"), expected);
}

TEST(File_List_Make, Takes_By_The_Word_Not_By_What_The_Request_Let_Through) {
  // A request lists read-only and archive entries whatever it asks for: only the word decides.
  Scan_World world;
  world.files.File_Add("C:\\P\\a.jpg", 33);
  world.files.File_Add("C:\\P\\b.jpg", 1);
  world.files.File_Add("C:\\P\\c.jpg", 0);
  EXPECT_EQ(world.Scan("C:\\P"), (std::vector<std::string>{"C:\\P\\b.jpg", "C:\\P\\c.jpg"}));
}

TEST(File_List_Make, Sorts_By_Path_With_Upper_Case_First_Whatever_The_Kind) {
  Scan_World world;
  for (const char* name : {"a.bmp", "B.jpg", "z.gif", "画像.wmf", "Z.bmp", "b.jpg.jpg", "_x.gif"}) {
    world.files.File_Add(std::string("C:\\P\\") + name);
  }
  // The passes list read-only files last; the sort puts them among the rest.
  world.files.File_Add("C:\\P\\A.gif", Attribute::Read_Only);
  world.files.File_Add("C:\\P\\0.wmf", Attribute::Normal);
  EXPECT_EQ(world.Scan("C:\\P"),
            (std::vector<std::string>{"C:\\P\\0.wmf", "C:\\P\\A.gif", "C:\\P\\B.jpg",
                                      "C:\\P\\Z.bmp", "C:\\P\\_x.gif", "C:\\P\\a.bmp",
                                      "C:\\P\\b.jpg.jpg", "C:\\P\\z.gif", "C:\\P\\画像.wmf"}));
}

TEST(File_List_Make, Joins_The_Folder_Text_Unchanged_To_Each_Pattern) {
  struct Case {
    const char* current;
    const char* folder;
    std::vector<std::string> listed;
  };
  const Case cases[] = {
      {"C:\\", "C:\\Pics", {"C:\\Pics\\a.jpg"}},
      {"C:\\", "C:\\Pics\\", {"C:\\Pics\\\\a.jpg"}},  // a given separator doubles
      {"C:\\", "C:\\", {"C:\\\\r.jpg"}},              // so does a drive root's
      {"C:\\", "", {"\\r.jpg"}},                      // the root of the current drive
      {"D:\\Work", "", {"\\d.jpg"}},
      {"D:\\Work", "Sub", {"Sub\\s.jpg"}},  // relative to the current folder
      {"C:\\", "C:\\Missing", {}},
  };
  for (const auto& c : cases) {
    Scan_World world;
    world.files.File_Add("C:\\Pics\\a.jpg");
    world.files.File_Add("C:\\r.jpg");
    world.files.File_Add("D:\\d.jpg");
    world.files.File_Add("D:\\Work\\Sub\\s.jpg");
    world.files.Current_Folder_Set(c.current);
    EXPECT_EQ(world.Scan(c.folder), c.listed) << c.current << " + " << c.folder;
    // Every stored path reads back: the platform takes a doubled separator as one.
    for (const auto& path : world.Scan(c.folder)) {
      EXPECT_EQ(world.files.Attributes(path), Attribute::Archive) << path;
    }
  }
}

TEST(File_List_Make, An_Error_Ends_Only_The_Search_Of_Its_Pattern) {
  {
    // Every listing of the folder fails after one name: each pattern keeps its first match.
    Scan_World world;
    for (const char* name : {"b1.bmp", "b2.bmp", "a1.jpg", "a2.jpg", "w.wmf"}) {
      world.files.File_Add(std::string("C:\\P\\") + name);
    }
    world.files.Listing_Fail_After("C:\\P", 1);
    EXPECT_EQ(world.Scan("C:\\P"),
              (std::vector<std::string>{"C:\\P\\a1.jpg", "C:\\P\\b1.bmp", "C:\\P\\w.wmf"}));
  }
  {
    // A word that cannot be read ends its search; what came before it stays.
    Scan_World world;
    for (const char* name : {"b0.bmp", "b1.bmp", "b2.bmp", "a.jpg"}) {
      world.files.File_Add(std::string("C:\\P\\") + name);
    }
    world.files.Attribute_Fail("C:\\P\\b1.bmp");
    EXPECT_EQ(world.Scan("C:\\P"), (std::vector<std::string>{"C:\\P\\a.jpg", "C:\\P\\b0.bmp"}));
  }
  {
    // A read that fails in every pass ends each pass's search there; the read-only file met
    // before it in the last pass is still taken.
    Scan_World world;
    world.files.File_Add("C:\\P\\r.bmp", Attribute::Read_Only);
    world.files.File_Add("C:\\P\\n.bmp", Attribute::Normal);
    world.files.File_Add("C:\\P\\m.bmp", Attribute::Normal);
    world.files.Attribute_Fail("C:\\P\\n.bmp");
    EXPECT_EQ(world.Scan("C:\\P"), std::vector<std::string>{"C:\\P\\r.bmp"});
  }
  {
    Scan_World world;
    world.files.File_Add("D:\\Pics\\a.jpg");
    world.files.Drive_Ready_Set('D', false);
    EXPECT_EQ(world.Scan("D:\\Pics"), std::vector<std::string>{});
  }
}

TEST(File_List_Make, Rebuilds_The_List_From_Nothing_Each_Time) {
  Scan_World world;
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}) {
    world.files.File_Add(std::string("C:\\Five\\") + name);
  }
  world.files.File_Add("C:\\Two\\x.bmp");
  world.files.File_Add("C:\\Two\\y.bmp");
  EXPECT_EQ(world.Scan("C:\\Five").size(), 5u);
  EXPECT_EQ(world.Scan("C:\\Five").size(), 5u);
  EXPECT_EQ(world.Scan("C:\\Two"), (std::vector<std::string>{"C:\\Two\\x.bmp", "C:\\Two\\y.bmp"}));
  EXPECT_EQ(world.module.File_Name.size(), 3u);  // positions 0 to File_Count
  EXPECT_EQ(world.Scan("C:\\Missing"), std::vector<std::string>{});
  EXPECT_EQ(world.module.File_Count, 0);
}

TEST(File_List_Make, Stops_At_32767_Entries) {
  Scan_World world;
  world.files.File_Add("C:\\P\\first.bmp", Attribute::Normal);  // pass 1
  char name[32];
  for (int i = 0; i < 32767; ++i) {
    std::snprintf(name, sizeof name, "C:\\P\\f%05d.jpg", i);
    world.files.File_Add(name, Attribute::Archive);  // pass 2
  }
  world.files.File_Add("C:\\P\\later.wmf", Attribute::Archive);   // pass 2, after the list is full
  world.files.File_Add("C:\\P\\last.gif", Attribute::Read_Only);  // pass 3
  const auto listed = world.Scan("C:\\P");
  EXPECT_EQ(world.module.File_Count, 32767);
  ASSERT_EQ(listed.size(), 32767u);
  EXPECT_EQ(world.module.File_Name.size(), 32768u);
  EXPECT_EQ(listed.front(), "C:\\P\\f00000.jpg");
  EXPECT_EQ(listed.back(), "C:\\P\\first.bmp");
  EXPECT_EQ(listed[32765], "C:\\P\\f32765.jpg");  // the 32767th jpg found no room
  EXPECT_EQ(std::count(listed.begin(), listed.end(), "C:\\P\\later.wmf"), 0);
  EXPECT_EQ(std::count(listed.begin(), listed.end(), "C:\\P\\last.gif"), 0);
}

TEST(File_List_Make, A_Folder_Of_32768_Matching_Files_Keeps_32767) {
  Scan_World world;
  char name[32];
  for (int i = 32767; i >= 0; --i) {
    std::snprintf(name, sizeof name, "C:\\P\\%05d.jpg", i);
    world.files.File_Add(name);
  }
  const auto listed = world.Scan("C:\\P");
  ASSERT_EQ(world.module.File_Count, 32767);
  // Listed from the top down, so the one left out is the last listed, 00000.
  EXPECT_EQ(listed.front(), "C:\\P\\00001.jpg");
  EXPECT_EQ(listed.back(), "C:\\P\\32767.jpg");
  EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));
}

TEST(File_List_Make, A_Full_List_Keeps_The_Matches_Of_The_Earlier_Passes_And_Kinds) {
  // Two sets of 20,000 names, added alternately, so that listing order mixes them. Only 32,767
  // fit: the set the passes reach first is kept whole, and of the other the first 12,767 listed.
  struct Set {
    const char* form;  // of the file name, with the number
    std::uint32_t word;
  };
  struct Case {
    const char* what;
    Set first_taken, second_taken;
  };
  const Case cases[] = {
      {"plain before archive, one kind",
       {"p%05d.jpg", Attribute::Normal},
       {"a%05d.jpg", Attribute::Archive}},
      {"archive before read-only",
       {"a%05d.gif", Attribute::Archive},
       {"r%05d.gif", Attribute::Read_Only}},
      {"in one pass, bmp before gif",
       {"b%05d.bmp", Attribute::Normal},
       {"g%05d.gif", Attribute::Normal}},
      {"the pass before the kind: plain wmf before archive bmp",
       {"w%05d.wmf", Attribute::Normal},
       {"b%05d.bmp", Attribute::Archive}},
  };
  for (const auto& c : cases) {
    Scan_World world;
    char name[32];
    for (int i = 0; i < 20000; ++i) {
      // The one of the second set first, so that listing order alone would favour it.
      std::snprintf(name, sizeof name, c.second_taken.form, i);
      world.files.File_Add(std::string("C:\\P\\") + name, c.second_taken.word);
      std::snprintf(name, sizeof name, c.first_taken.form, i);
      world.files.File_Add(std::string("C:\\P\\") + name, c.first_taken.word);
    }
    const auto listed = world.Scan("C:\\P");
    ASSERT_EQ(listed.size(), 32767u) << c.what;
    auto has = [&listed](const char* form, int i) {
      char text[32];
      std::snprintf(text, sizeof text, form, i);
      return std::binary_search(listed.begin(), listed.end(), std::string("C:\\P\\") + text);
    };
    EXPECT_TRUE(has(c.first_taken.form, 0) && has(c.first_taken.form, 19999)) << c.what;
    EXPECT_TRUE(has(c.second_taken.form, 12766)) << c.what;
    EXPECT_FALSE(has(c.second_taken.form, 12767)) << c.what;
    const auto first_kept =
        std::count_if(listed.begin(), listed.end(),
                      [&](const std::string& path) { return path[5] == c.first_taken.form[0]; });
    EXPECT_EQ(first_kept, 20000) << c.what;
  }
}

TEST(File_List_Make, A_Failure_Ends_The_Search_Of_Its_Pattern_At_The_Same_Place_In_Each_Pass) {
  // Listed in this order; every listing of the folder fails after four names, so each pass
  // takes what it matches among those four.
  Scan_World world;
  const std::pair<const char*, std::uint32_t> entries[] = {
      {"a.jpg", Attribute::Archive},   {"b.jpg", Attribute::Normal}, {"x.bmp", Attribute::Normal},
      {"c.jpg", Attribute::Read_Only}, {"d.jpg", Attribute::Normal}, {"e.jpg", Attribute::Archive},
      {"f.jpg", Attribute::Read_Only}, {"y.bmp", Attribute::Normal}};
  for (const auto& [name, word] : entries)
    world.files.File_Add(std::string("C:\\P\\") + name, word);
  world.files.Listing_Fail_After("C:\\P", 4);
  EXPECT_EQ(world.Scan("C:\\P"),
            (std::vector<std::string>{"C:\\P\\a.jpg", "C:\\P\\b.jpg", "C:\\P\\c.jpg",
                                      "C:\\P\\d.jpg", "C:\\P\\x.bmp", "C:\\P\\y.bmp"}));
  // A word that cannot be read ends it likewise, in every pass, just before that name.
  Scan_World unread;
  for (const auto& [name, word] : entries)
    unread.files.File_Add(std::string("C:\\P\\") + name, word);
  unread.files.Attribute_Fail("C:\\P\\d.jpg");
  EXPECT_EQ(unread.Scan("C:\\P"),
            (std::vector<std::string>{"C:\\P\\a.jpg", "C:\\P\\b.jpg", "C:\\P\\c.jpg",
                                      "C:\\P\\x.bmp", "C:\\P\\y.bmp"}));
}

// ---- File_Sort ----

// The exchange sort as the program first had it, on a working copy.
std::vector<std::string> Exchange_Sorted(std::vector<std::string> work) {
  for (std::size_t a = 0; a < work.size(); ++a) {
    for (std::size_t b = a + 1; b < work.size(); ++b) {
      if (Utf16_Of(work[a]) >= Utf16_Of(work[b])) std::swap(work[a], work[b]);
    }
  }
  return work;
}

std::vector<std::string> File_Sorted(const std::vector<std::string>& entries) {
  Plinvar_B module;
  module.File_Name.assign(1, "position 0 is never read");
  module.File_Name.insert(module.File_Name.end(), entries.begin(), entries.end());
  module.File_Count = static_cast<std::int16_t>(entries.size());
  File_Sort(module);
  EXPECT_EQ(module.File_Name[0], "position 0 is never read");
  return Image_List(module);
}

const std::vector<std::string> Sort_Table = {
    "C:\\P\\b.jpg",
    "C:\\P\\B.jpg",
    "C:\\P\\a.bmp",
    "C:\\P\\A.BMP",
    "C:\\P\\画像.jpg",
    "C:\\P\\画.jpg",
    "C:\\P\\がぞう.gif",
    "C:\\P\\ガゾウ.gif",
    "C:\\P\\ｶﾞｿﾞｳ.wmf",
    "C:\\P\\𠮷野家.jpg",
    "C:\\P\\\uFF5E.jpg",
    "C:\\P\\\uE000.bmp",
    "C:\\P\\𝔸.jpg",
    "C:\\P\\a.bmp",
    "C:\\P\\a.bmp.bmp",
    "C:\\P\\a",
    "C:\\P",
    "C:\\P\\é.gif",
    "C:\\P\\e.gif",
    "C:\\P\\~.jpg",
    "C:\\P\\Ω.jpg",
    "C:\\P\\한.jpg",
    "C:\\P\\",
    "C:\\P\\ .jpg",
};

TEST(File_Sort, Gives_The_Order_Of_The_Exchange_Sort) {
  std::mt19937 shuffle(20240611);
  std::vector<std::string> table = Sort_Table;
  for (int round = 0; round < 50; ++round) {
    EXPECT_EQ(File_Sorted(table), Exchange_Sorted(table)) << "round " << round;
    std::shuffle(table.begin(), table.end(), shuffle);
  }
}

TEST(File_Sort, Compares_By_16_Bit_Code_Units) {
  // Each pair in ascending order. A character above U+FFFF is a surrogate pair, D800..DFFF,
  // and so comes before U+E000..U+FFFF although its code point is larger.
  struct Case {
    const char* low;
    const char* high;
  };
  const Case cases[] = {
      {"C:\\P\\𠮷.jpg", "C:\\P\\\uFF5E.jpg"},
      {"C:\\P\\𠮷.jpg", "C:\\P\\\uE000.jpg"},
      {"C:\\P\\\uD7FF.jpg", "C:\\P\\𠮷.jpg"},
      {"C:\\P\\𝔸.jpg", "C:\\P\\𠮷.jpg"},  // two supplementary: by code point
      {"C:\\P\\B.jpg", "C:\\P\\a.bmp"},
      {"C:\\P\\a", "C:\\P\\a.bmp"},  // a text that begins a longer one comes first
      {"C:\\P\\a.bmp", "C:\\P\\a.bmp.bmp"},
      {"C:\\P\\e.gif", "C:\\P\\é.gif"},
      {"C:\\P\\~.jpg", "C:\\P\\é.gif"},
      {"C:\\P\\ガ.gif", "C:\\P\\画.jpg"},
      {"C:\\P\\画.jpg", "C:\\P\\ｶ.wmf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(File_Sorted({c.high, c.low}), (std::vector<std::string>{c.low, c.high}))
        << c.low << " < " << c.high;
    EXPECT_EQ(File_Sorted({c.low, c.high}), (std::vector<std::string>{c.low, c.high}))
        << c.low << " < " << c.high;
  }
}

TEST(File_Sort, Matches_The_Exchange_Sort_On_A_Large_Random_Table) {
  // Names drawn from a small alphabet that crosses every boundary of the encodings, so that
  // long shared beginnings, duplicates and prefixes are common.
  const std::vector<std::string> alphabet = {"a",      "B",  "b", "é", "画",
                                             "\uFF5E", "𠮷", "𝔸", ".", ""};
  std::mt19937 draw(7);
  std::vector<std::string> table;
  for (int i = 0; i < 600; ++i) {
    std::string name = "C:\\P\\";
    const int length = static_cast<int>(draw() % 6);
    for (int k = 0; k < length; ++k) name += alphabet[draw() % alphabet.size()];
    table.push_back(name);
  }
  EXPECT_EQ(File_Sorted(table), Exchange_Sorted(table));
}

TEST(File_Sort, Orders_Surrogate_Pairs_Before_U_E000_Wherever_The_Texts_Part) {
  // The pair parts after a shared beginning of every length, among texts that share less.
  for (std::size_t shared = 0; shared < 12; ++shared) {
    const std::string beginning = "C:\\P\\" + std::string(shared, 'q');
    const std::vector<std::string> table = {beginning + "\uE000.jpg",
                                            beginning + "𠮷.jpg",
                                            beginning + "\uFF5E",
                                            beginning + "~",
                                            "C:\\P\\",
                                            "C:\\P\\" + std::string(shared, 'r')};
    EXPECT_EQ(File_Sorted(table), Exchange_Sorted(table)) << shared;
    std::vector<std::string> reversed(table.rbegin(), table.rend());
    EXPECT_EQ(File_Sorted(reversed), Exchange_Sorted(table)) << shared;
  }
}

// The byte ranks that order well-formed texts would put a malformed byte (U+FFFD to the system)
// among the lead bytes; such a list is ordered by what its texts decode to.
TEST(File_Sort, A_Malformed_Byte_Sorts_As_The_Replacement_Character) {
  const std::vector<std::string> table = {"C:\\P\\\xFF.jpg",   "C:\\P\\\uE000.jpg",
                                          "C:\\P\\\uFFFE.jpg", "C:\\P\\𠮷.jpg",
                                          "C:\\P\\a.jpg",      "C:\\P\\\xC3"};
  const std::vector<std::string> expected = {"C:\\P\\a.jpg",      "C:\\P\\𠮷.jpg",
                                             "C:\\P\\\uE000.jpg", "C:\\P\\\xC3",
                                             "C:\\P\\\xFF.jpg",   "C:\\P\\\uFFFE.jpg"};
  EXPECT_EQ(File_Sorted(table), expected);
  EXPECT_EQ(Exchange_Sorted(table), expected);
}

TEST(File_Sort, Sorts_Only_Positions_1_To_File_Count) {
  Plinvar_B module;
  module.File_Name = {"", "c", "b", "a", "stale"};
  module.File_Count = 3;
  File_Sort(module);
  EXPECT_EQ(module.File_Name, (std::vector<std::string>{"", "a", "b", "c", "stale"}));
}

// ---- File_List_Make against the passes as first written ----

// The scan as the passes first ran it: each pattern listed once per pass with the pass value,
// each name's word read back by path, the list full at 32767, then sorted in UTF-16 order.
std::vector<std::string> Literal_Scan(Files& files, const std::array<std::int16_t, 4>& kinds,
                                      const std::string& folder) {
  const char* const patterns[] = {"\\*.bmp", "\\*.gif", "\\*.jpg", "\\*.wmf"};
  std::vector<std::string> list;
  for (const std::uint32_t pass : {0u, 32u, 1u}) {
    for (std::size_t kind = 0; kind < 4; ++kind) {
      if (kinds[kind] != 1) continue;
      const std::string pattern = folder + patterns[kind];
      const std::string prefix = Path_Dir(pattern) + "\\";
      const auto listing = files.List(pattern, pass);
      std::string name;
      std::optional<std::uint32_t> word_listed;
      while (listing->Next(name, word_listed) == Listing_Status::Name) {
        const auto word = files.Attributes(prefix + name);
        if (!word) break;
        if (*word != pass) continue;
        if (list.size() == 32767) break;
        list.push_back(prefix + name);
      }
    }
  }
  std::vector<std::string> sorted;
  std::vector<std::pair<std::u16string, std::string>> keyed;
  for (const auto& path : list) keyed.emplace_back(Utf16_Of(path), path);
  std::sort(keyed.begin(), keyed.end());
  for (const auto& [key, path] : keyed) sorted.push_back(path);
  return sorted;
}

TEST(File_List_Make, Lists_What_The_Three_Passes_List_For_Random_Folders) {
  // Names from an alphabet that crosses the encodings' boundaries, every kind of word, kinds on
  // and off, listings that fail part-way and words that cannot be read.
  const std::vector<std::string> alphabet = {"a", "B",  "z",      "0",  "9",
                                             "é", "画", "\uFF5E", "𠮷", " "};
  const std::vector<std::string> extensions = {".bmp", ".gif", ".jpg",    ".wmf",
                                               ".JPG", ".png", ".jpg.bak"};
  const std::uint32_t words[] = {0, 32, 1, 33, 2, 34, 4, 36, 3};
  std::mt19937 draw(2024);
  for (int round = 0; round < 60; ++round) {
    Memory_Files files;
    files.Folder_Add("C:\\P");
    // The first rounds hold more matches than the list takes: their names are pictures with
    // the words the passes take.
    const bool full = round < 3;
    const int count =
        full ? 34000 + static_cast<int>(draw() % 6000) : static_cast<int>(draw() % 300);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
      std::string name;
      const int length = 1 + static_cast<int>(draw() % 5);
      for (int k = 0; k < length; ++k) name += alphabet[draw() % alphabet.size()];
      // The number keeps names apart, also when the platform folds their case.
      name += std::to_string(i) + extensions[draw() % (full ? 4 : extensions.size())];
      if (!full && draw() % 20 == 0) {
        files.Folder_Add("C:\\P\\" + name);
      } else {
        files.File_Add("C:\\P\\" + name, words[draw() % (full ? 3 : std::size(words))]);
      }
      names.push_back(name);
    }
    if (!full && count > 0 && draw() % 3 == 0) {
      files.Attribute_Fail("C:\\P\\" + names[draw() % names.size()]);
    }
    if (!full && draw() % 4 == 0) {
      files.Listing_Fail_After("C:\\P", static_cast<long>(draw() % (count + 1)));
    }
    std::array<std::int16_t, 4> kinds;
    for (auto& kind : kinds) kind = static_cast<std::int16_t>(full ? 1 : draw() % 3);
    Plinvar_B module;
    module.Kind_On = kinds;
    File_List_Make(module, files, "C:\\P");
    const auto literal = Literal_Scan(files, kinds, "C:\\P");
    if (full) {
      EXPECT_EQ(literal.size(), 32767u) << "round " << round;
    }
    ASSERT_EQ(Image_List(module), literal) << "round " << round;
  }
}

}  // namespace
}  // namespace plinvar
