// The image panel's folder pick on the memory backend: the browse record, the passes and kinds it
// searches, what it lists and counts, a browser that gives no folder, failures, and handlers that
// run from the search's own pump.
#include "dialog/Image_Search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/memory/Memory_Platform.h"

namespace plinvar {
namespace {

using memory::Memory_Platform;
using memory::Memory_Shell;
using memory::Process_Ended;
using memory::Scripted_Event;

// A nonzero value, so that the browse record's owner can be told from its root, which is expected
// to be 0.
constexpr Handle Dialog_Handle = 0x4242;

// The dialog as the search sees it: every text it was given, its rows, its cursor.
struct Recorded_Window final : Search_Window {
  Handle Owner() const override { return Dialog_Handle; }
  void Folder_Show(std::string_view path) override { folder = path; }
  // Keeps the last text and the whole history: the history shows whether a count was written once
  // too often, which the last text alone would hide.
  void Count_Show(std::string_view text) override {
    count = text;
    counts.emplace_back(text);
  }
  void Rows_Clear() override { rows.clear(); }
  void Row_Add(std::string_view name) override { rows.emplace_back(name); }
  // Reads the live rows, so a count taken from it follows whatever a handler has done to the list
  // in the meantime.
  int Row_Count() const override { return static_cast<int>(rows.size()); }
  void Wait_Cursor(bool on) override {
    wait = on;
    cursors.push_back(on);
  }
  void Message(std::string_view text) override { messages.emplace_back(text); }

  std::string folder, count;
  std::vector<std::string> counts;  // every count shown, in order
  std::vector<std::string> rows;
  bool wait = false;
  std::vector<bool> cursors;  // every change, in order
  std::vector<std::string> messages;
};

// Members are initialised in the order they stand and destroyed in reverse. The platform comes
// from memory, and the search is built from the module, platform and window, so it has to stay
// last.
struct Search_World {
  Memory_Platform memory;
  Platform platform = memory.Seam();
  Plinvar_B module;
  Recorded_Window window;
  Image_Search search{module, platform, window, Japanese_Texts};

  // The four switches stand for bmp, gif, jpg and wmf, in that order, which is also the order of
  // the listings within a pass. A test that needs fewer kinds overwrites them before it picks.
  Search_World() { module.Kind_On = {1, 1, 1, 1}; }

  // Queues one answer at the end of the script. A pick uses up one answer, and with none left the
  // browser cancels, so this has to be called before the Folder_Pick it is meant for.
  void Choose(std::string path) {
    memory.shell.browse_answers.push_back({Memory_Shell::Browse_Answer::Folder, std::move(path)});
  }
  void Answer(Memory_Shell::Browse_Answer::Kind kind) {
    memory.shell.browse_answers.push_back({kind, {}});
  }
  // Files of one folder, each with its word.
  void Fill(const std::string& folder,
            const std::vector<std::pair<std::string, std::uint32_t>>& names) {
    // The number beside a name is its Windows attribute word: 0 plain, 1 read-only, 2 hidden, 4
    // system, 32 archive, added together where several apply.
    memory.files.Folder_Add(folder);
    for (const auto& [name, word] : names) memory.files.File_Add(folder + "\\" + name, word);
  }
  // Runs the action from inside the search's pump numbered `pump` (counted from now).
  void During_Pump(long pump, std::function<void()> action) {
    // The toolkit counts pumps from its start, so the relative number is added to those already
    // done: after 12 pumps, During_Pump(2, ...) runs at pump 14. The action usually captures the
    // test's locals by reference, so those must outlive the pick that runs it.
    memory.toolkit.Queue({.kind = Scripted_Event::Call,
                          .call = std::move(action),
                          .at_pump = memory.toolkit.pumps + pump});
  }
  // The listings the search started, in order, as "pattern request".
  std::vector<std::string> Listings() const {
    std::vector<std::string> listings;
    for (const auto& call : memory.log.Named("FindFirstFile")) {
      // The log keeps arguments as doubles. Without the cast, to_string would write 0.000000 in
      // place of 0.
      listings.push_back(call.text + " " + std::to_string(static_cast<int>(call.args.at(0))));
    }
    return listings;
  }
  std::vector<std::string> Rows() const {
    // Sorts a copy, so that a test can check which names are listed without depending on the order
    // of the rows. The order of finding is checked on Found_Path instead.
    std::vector<std::string> rows = window.rows;
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  // Found_Count tells how many paths Found_Path holds.
  bool Found_Consistent() const {
    // The sign is tested first because a negative count cast to size_t would become a huge number.
    return search.Found_Count >= 0 &&
           search.Found_Path.size() == static_cast<std::size_t>(search.Found_Count);
  }
};

using Names = std::vector<std::string>;

TEST(Folder_Pick, Browses_With_The_Dialog_As_Owner_No_Root_A_260_Character_Buffer_And_Flags_0) {
  Search_World world;
  // No answer is queued, so the browser cancels; the call is logged all the same, and the log is
  // what this test reads.
  world.search.Folder_Pick();
  const auto browsed = world.memory.log.Named("SHBrowseForFolder");
  ASSERT_EQ(browsed.size(), 1u);
  EXPECT_EQ(browsed[0].args, (std::vector<double>{double(Dialog_Handle), 0, 260, 0}));
  EXPECT_EQ(browsed[0].text, "ﾌｫﾙﾀﾞをｸﾘｯｸして選択状態にしてから ＯＫ を押してください");
}

TEST(Folder_Pick, Searches_Pass_By_Pass_The_Kinds_Switched_On_By_Exactly_1) {
  Search_World world;
  world.Fill("C:\\P", {{"a.bmp", 0}});
  // The 2 is the point of this case: a switch that is nonzero but not 1 leaves gif out, just as
  // the 0 leaves jpg out.
  world.module.Kind_On = {1, 2, 0, 1};
  world.Choose("C:\\P");
  world.search.Folder_Pick();
  // The attribute pass is the outer loop and the kind the inner one. Three passes (0, 32, 1) over
  // two kinds make six listings.
  EXPECT_EQ(world.Listings(), (Names{"C:\\P\\*.bmp 0", "C:\\P\\*.wmf 0", "C:\\P\\*.bmp 32",
                                     "C:\\P\\*.wmf 32", "C:\\P\\*.bmp 1", "C:\\P\\*.wmf 1"}));
}

TEST(Folder_Pick, Lists_And_Counts_The_Chosen_Folder_Showing_The_Count_Of_Each_File_Found) {
  Search_World world;
  // Words and kinds are mixed so that the order of finding differs from the order of names: b.bmp
  // in pass 0, a.jpg and d.wmf in pass 32, c.gif in pass 1. e.txt and f.jpeg match none of the
  // four patterns, so f.jpeg stays out although its word fits.
  world.Fill(
      "C:\\P",
      {{"a.jpg", 32}, {"b.bmp", 0}, {"c.gif", 1}, {"d.wmf", 32}, {"e.txt", 0}, {"f.jpeg", 0}});
  world.window.rows = {"old.jpg"};
  world.Choose("C:\\P");
  world.search.Folder_Pick();
  EXPECT_EQ(world.window.folder, "C:\\P");
  // Pass after pass, kind after kind within each.
  EXPECT_EQ(world.search.Found_Path,
            (Names{"C:\\P\\b.bmp", "C:\\P\\a.jpg", "C:\\P\\d.wmf", "C:\\P\\c.gif"}));
  EXPECT_EQ(world.search.Found_Count, 4);
  EXPECT_EQ(world.Rows(), (Names{"a.jpg", "b.bmp", "c.gif", "d.wmf"}));
  // The running count, then the number of rows.
  EXPECT_EQ(world.window.counts, (Names{"1", "2", "3", "4", "4"}));
  // One pump after each name a listing gives, found or not (four names a pass, three passes):
  // the count shows at once, and a folder of many other files keeps the dialog answering.
  EXPECT_EQ(world.memory.toolkit.pumps, 12);
  EXPECT_EQ(world.window.cursors, (std::vector<bool>{true, false}));
  // The browse call's own result, 1 when it gave a path; a cancel leaves 0 here.
  EXPECT_EQ(world.module.Api_Result, 1);
}

TEST(Folder_Pick, With_Every_Kind_Off_Searches_Nothing_Empties_The_List_And_Counts_0) {
  Search_World world;
  world.Fill("C:\\P", {{"a.jpg", 32}});
  world.module.Kind_On = {0, 0, 0, 0};
  // An old row and an old count are planted, so the test fails if the empty result is not written
  // over them.
  world.window.rows = {"old.jpg"};
  world.window.count = "1";
  world.Choose("C:\\P");
  world.search.Folder_Pick();
  EXPECT_TRUE(world.Listings().empty());
  EXPECT_TRUE(world.window.rows.empty());
  EXPECT_EQ(world.window.count, "0");
  EXPECT_EQ(world.window.folder, "C:\\P");
  EXPECT_EQ(world.search.Found_Count, 0);
}

TEST(Folder_Pick, A_Drive_Root_Gives_Doubled_Backslashes_In_Patterns_And_Paths) {
  Search_World world;
  world.memory.files.File_Add("C:\\a.jpg");
  world.module.Kind_On = {0, 0, 1, 0};
  world.Choose("C:\\");
  world.search.Folder_Pick();
  EXPECT_EQ(world.window.folder, "C:\\");
  EXPECT_EQ(world.Listings().front(), "C:\\\\*.jpg 0");
  EXPECT_EQ(world.search.Found_Path, Names{"C:\\\\a.jpg"});
  EXPECT_EQ(world.window.rows, Names{"a.jpg"});
  // The platform takes the doubled separator for one.
  EXPECT_EQ(world.memory.files.Attributes(world.search.Found_Path[0]), Attribute::Archive);
}

TEST(Folder_Pick, Lists_Only_Files_That_Are_Plain_Archive_Alone_Or_Read_Only_Alone) {
  Search_World world;
  // A pass takes a file when its whole word equals the pass value, not when a bit is set. So 33
  // (read-only plus archive) fits none of 0, 32 and 1, and neither do 34 and 36. The last entry is
  // a folder whose name merely fits the pattern.
  world.Fill("C:\\P", {{"plain.jpg", 0},
                       {"archive.jpg", 32},
                       {"ro.jpg", 1},
                       {"ro_archive.jpg", 33},
                       {"hidden.jpg", 2},
                       {"hidden_archive.jpg", 34},
                       {"system.jpg", 36},
                       {"x.jpg", Attribute::Directory}});
  world.Choose("C:\\P");
  world.search.Folder_Pick();
  EXPECT_EQ(world.Rows(), (Names{"archive.jpg", "plain.jpg", "ro.jpg"}));
  EXPECT_EQ(world.window.count, "3");
}

TEST(Folder_Pick, Never_Changes_The_Image_List_Or_The_Image_Folder) {
  Search_World world;
  world.Fill("C:\\P", {{"a.jpg", 32}});
  // The list and folder are preset to values on another drive, so that any write by the search
  // would show up in the comparisons below.
  world.module.Image_Folder = "D:\\Old";
  world.module.File_Name = {"", "D:\\Old\\x.jpg"};
  world.module.File_Count = 1;
  world.Choose("C:\\P");
  world.search.Folder_Pick();
  EXPECT_EQ(world.module.Image_Folder, "D:\\Old");
  EXPECT_EQ(world.module.File_Name, (Names{"", "D:\\Old\\x.jpg"}));
  EXPECT_EQ(world.module.File_Count, 1);
}

TEST(Folder_Pick, A_Cancel_Or_An_Item_Without_A_Path_Changes_Nothing) {
  for (const auto kind :
       {Memory_Shell::Browse_Answer::Cancel, Memory_Shell::Browse_Answer::No_Path}) {
    Search_World world;
    world.Fill("C:\\P", {{"a.jpg", 32}, {"b.jpg", 32}});
    // The root of the current drive has pictures that an empty path would list.
    world.memory.files.File_Add("C:\\root.jpg");
    // A first pick that succeeds gives the second one something to lose: a folder, two rows and
    // their counts.
    world.Choose("C:\\P");
    world.search.Folder_Pick();
    // A copy by value, taken before the second pick, since that pick writes to the same window
    // object.
    const Recorded_Window before = world.window;
    const Names found = world.search.Found_Path;
    const std::size_t listings = world.Listings().size();

    world.Answer(kind);
    world.search.Folder_Pick();
    EXPECT_EQ(world.window.folder, before.folder) << kind;
    EXPECT_EQ(world.window.rows, before.rows) << kind;
    EXPECT_EQ(world.window.counts, before.counts) << kind;
    EXPECT_EQ(world.search.Found_Path, found) << kind;
    EXPECT_EQ(world.search.Found_Count, 2) << kind;
    EXPECT_EQ(world.Listings().size(), listings) << kind;
    // The successful pick before left 1, so a 0 shows that the second browse really ran and stored
    // its result.
    EXPECT_EQ(world.module.Api_Result, 0) << kind;
    // The wait cursor of the pick is taken back.
    EXPECT_EQ(world.window.cursors, (std::vector<bool>{true, false, true, false})) << kind;
  }
}

TEST(Folder_Pick, A_Failure_Is_Shown_Once_And_Ends_The_Search_With_What_It_Found) {
  struct Case {
    const char* what;
    std::string folder;
    std::function<void(memory::Memory_Files&)> fail;
    std::string message;
    Names rows;
  };
  // The messages say in turn that the device is not ready, that access is denied, that the device
  // is not ready, and that the path cannot be found. The first two cases fail at the second name,
  // so a.bmp is already found and must still be listed; the other two fail before any name is
  // given.
  const std::vector<Case> cases = {
      {"listing fails part-way",
       "C:\\P",
       [](memory::Memory_Files& f) { f.Listing_Fail_After("C:\\P", 1); },
       "デバイスの準備ができていません。",
       {"a.bmp"}},
      {"a name whose word cannot be read",
       "C:\\P",
       [](memory::Memory_Files& f) { f.Attribute_Fail("C:\\P\\b.bmp"); },
       "アクセスが拒否されました。",
       {"a.bmp"}},
      {"drive not ready",
       "D:\\Pics",
       [](memory::Memory_Files& f) { f.Drive_Ready_Set('D', false); },
       "デバイスの準備ができていません。",
       {}},
      {"folder gone",
       "C:\\Gone",
       [](memory::Memory_Files&) {},
       "指定されたパスが見つかりません。",
       {}},
  };
  for (const auto& c : cases) {
    Search_World world;
    world.Fill("C:\\P", {{"a.bmp", 0}, {"b.bmp", 0}, {"c.jpg", 0}, {"d.jpg", 32}});
    world.Fill("D:\\Pics", {{"a.bmp", 0}});
    c.fail(world.memory.files);
    world.Choose(c.folder);
    world.search.Folder_Pick();
    EXPECT_EQ(world.window.messages, Names{c.message}) << c.what;
    // Nothing is listed after the failing one.
    EXPECT_EQ(world.Listings().size(), 1u) << c.what;
    EXPECT_EQ(world.window.rows, c.rows) << c.what;
    EXPECT_EQ(world.window.count, std::to_string(c.rows.size())) << c.what;
    EXPECT_EQ(world.window.folder, c.folder) << c.what;
    EXPECT_TRUE(world.Found_Consistent()) << c.what;
    EXPECT_FALSE(world.search.Searching()) << c.what;
    EXPECT_FALSE(world.window.wait) << c.what;
    // The failure ends the search but must leave the program running.
    EXPECT_FALSE(world.memory.toolkit.ended) << c.what;
  }
}

TEST(Folder_Pick, The_32768th_File_Found_Is_Shown_As_An_Error_And_Ends_The_Search) {
  Search_World world;
  world.memory.files.Folder_Add("C:\\P");
  // Starting at 100000 gives names of equal length, from 100000.jpg to 132767.jpg. Their word is
  // 0, so they all fall into the first pass.
  for (int i = 0; i < 32768; ++i) {
    world.memory.files.File_Add("C:\\P\\" + std::to_string(100000 + i) + ".jpg", 0);
  }
  // This file would be found in the same pass, but wmf comes after jpg, so a search that went on
  // past the error would show a *.wmf listing.
  world.memory.files.File_Add("C:\\P\\z.wmf", 0);
  world.Choose("C:\\P");
  world.search.Folder_Pick();
  EXPECT_EQ(world.window.messages, Names{std::string(Japanese_Texts.too_many_files)});
  // The largest value a signed 16-bit count can hold. The file that would overflow it is kept
  // neither in the count nor in the paths, so the two still agree.
  EXPECT_EQ(world.search.Found_Count, 32767);
  EXPECT_TRUE(world.Found_Consistent());
  EXPECT_EQ(world.window.rows.size(), 32767u);
  EXPECT_EQ(world.window.count, "32767");
  // The jpg search was the last one.
  EXPECT_EQ(world.Listings(), (Names{"C:\\P\\*.bmp 0", "C:\\P\\*.gif 0", "C:\\P\\*.jpg 0"}));
}

// ---- Handlers that run from the search's pump ----

struct Two_Folders : Search_World {
  // All five files of the first folder are plain jpg files, and the bmp and gif listings before
  // them give no names. So the handler at pump n sees exactly n files found, which the tests below
  // count on. The answer for this folder is queued already; one queued inside a handler therefore
  // serves the second pick.
  Two_Folders() {
    Fill("C:\\A", {{"a1.jpg", 0}, {"a2.jpg", 0}, {"a3.jpg", 0}, {"a4.jpg", 0}, {"a5.jpg", 0}});
    Fill("C:\\B", {{"b1.jpg", 0}, {"b2.bmp", 32}});
    window.rows = {"old.jpg"};
    Choose("C:\\A");
  }
};

TEST(Folder_Pick, A_Second_Pick_During_A_Search_Takes_Over_And_Lists_Its_Own_Folder) {
  Two_Folders world;
  bool consistent_inside = false;
  // The second pick runs to its end inside the first one's pump. When it returns, the first search
  // must notice that it has been replaced, or it would add a3.jpg to the other folder's results.
  world.During_Pump(2, [&] {
    world.Choose("C:\\B");
    world.search.Folder_Pick();
    consistent_inside = world.Found_Consistent();
  });
  world.search.Folder_Pick();
  EXPECT_TRUE(consistent_inside);
  EXPECT_EQ(world.window.folder, "C:\\B");
  // b1.jpg comes first although bmp precedes jpg, because its word 0 belongs to an earlier pass
  // than the 32 of b2.bmp.
  EXPECT_EQ(world.search.Found_Path, (Names{"C:\\B\\b1.jpg", "C:\\B\\b2.bmp"}));
  EXPECT_EQ(world.search.Found_Count, 2);
  EXPECT_EQ(world.Rows(), (Names{"b1.jpg", "b2.bmp"}));
  // The first search counted two files, the second its own two, and nothing came after it.
  EXPECT_EQ(world.window.counts, (Names{"1", "2", "1", "2", "2"}));
  EXPECT_FALSE(world.search.Searching());
  EXPECT_FALSE(world.window.wait);
}

TEST(Folder_Pick, A_Second_Pick_That_Is_Cancelled_Lets_The_Running_Search_Go_On) {
  Two_Folders world;
  bool wait_after_cancel = false;
  world.During_Pump(2, [&] {
    world.Answer(Memory_Shell::Browse_Answer::Cancel);
    world.search.Folder_Pick();
    // The cancelled pick has switched the wait cursor on for itself and must put back the earlier
    // state rather than switch it off, as the outer search is still running.
    wait_after_cancel = world.window.wait;
  });
  world.search.Folder_Pick();
  EXPECT_TRUE(wait_after_cancel);
  EXPECT_EQ(world.window.folder, "C:\\A");
  EXPECT_EQ(world.search.Found_Count, 5);
  EXPECT_EQ(world.Rows(), (Names{"a1.jpg", "a2.jpg", "a3.jpg", "a4.jpg", "a5.jpg"}));
  EXPECT_EQ(world.window.count, "5");
  EXPECT_FALSE(world.window.wait);
}

TEST(Folder_Pick, Stopped_By_A_Handler_It_Lists_What_It_Found_And_Adds_Nothing_More) {
  Two_Folders world;
  Names rows_when_stopped;
  world.During_Pump(2, [&] {
    world.search.Search_Stop();
    // Taken before the handler returns: the stop itself fills the list at once and does not leave
    // that to the interrupted search.
    rows_when_stopped = world.Rows();
    // What a kind switch or Clear then does to the list stays.
    world.window.rows = {"by the handler"};
  });
  world.search.Folder_Pick();
  EXPECT_EQ(rows_when_stopped, (Names{"a1.jpg", "a2.jpg"}));
  EXPECT_EQ(world.window.rows, Names{"by the handler"});
  EXPECT_EQ(world.search.Found_Count, 2);
  EXPECT_TRUE(world.Found_Consistent());
  // The last 2 belongs to the stop. The handler's own list has one row, so a count of rows taken
  // after it would read 1.
  EXPECT_EQ(world.window.counts, (Names{"1", "2", "2"}));
  EXPECT_FALSE(world.window.wait);
  // The search ends as soon as the handler returns; reading on to a3.jpg would have pumped a third
  // time.
  EXPECT_EQ(world.memory.toolkit.pumps, 2);
}

TEST(Folder_Pick, Abandoned_At_Unload_It_Leaves_The_Window_Alone) {
  Two_Folders world;
  // Unlike a stop, abandoning does not list what was found: the old row stays and no final count
  // follows the running 1, 2, 3. The rows also show that the list is not emptied while the search
  // is still running.
  world.During_Pump(3, [&] { world.search.Search_Abandon(); });
  world.search.Folder_Pick();
  EXPECT_EQ(world.window.rows, Names{"old.jpg"});
  EXPECT_EQ(world.window.counts, (Names{"1", "2", "3"}));
  // The found paths survive the abandonment; it is the window that is left untouched.
  EXPECT_EQ(world.search.Found_Count, 3);
  EXPECT_TRUE(world.Found_Consistent());
  EXPECT_FALSE(world.search.Searching());
}

TEST(Folder_Pick, Stopping_When_No_Search_Runs_Changes_Nothing) {
  Two_Folders world;
  world.search.Folder_Pick();
  world.window.rows = {"cleared"};
  // Found_Path still holds five files from the finished search. A stop that listed them regardless
  // would bring back rows the user had cleared.
  world.search.Search_Stop();
  EXPECT_EQ(world.window.rows, Names{"cleared"});
}

TEST(Folder_Pick, A_Save_From_The_Pump_Ends_The_Process_With_The_Found_List_Consistent) {
  Two_Folders world;
  bool consistent_at_end = false;
  // End_Process leaves by throwing Process_Ended through the pump and Folder_Pick, so nothing
  // later in the search can put the list right. Count and paths must therefore already agree at
  // the moment of the pump.
  world.During_Pump(3, [&] {
    consistent_at_end = world.Found_Consistent();
    world.memory.toolkit.End_Process();
  });
  EXPECT_THROW(world.search.Folder_Pick(), Process_Ended);
  EXPECT_TRUE(consistent_at_end);
  EXPECT_EQ(world.search.Found_Count, 3);
}

// A folder of thousands of files the search lists and passes over (read-only pictures that are
// also archived, whose word no pass takes) keeps the dialog answering while it is read: a
// click is handled early in it, before anything is found.
TEST(Folder_Pick, A_Folder_Of_Many_Other_Files_Keeps_The_Dialog_Answering) {
  Search_World world;
  std::vector<std::pair<std::string, std::uint32_t>> names;
  for (int i = 0; i < 2000; ++i) names.push_back({"r" + std::to_string(i) + ".jpg", 33});
  names.push_back({"z.jpg", 32});
  world.Fill("C:\\P", names);
  world.Choose("C:\\P");
  bool answered = false;
  // The -1 tells a handler that did not run apart from one that ran and saw 0 files found.
  std::int16_t found_then = -1;
  // Pump 1000 falls inside the first jpg listing, which gives 2001 names. Pumping only after a
  // file is found would not get there, since z.jpg is the single find, and that not before the
  // pass for 32.
  world.During_Pump(1000, [&] {
    answered = world.search.Searching();
    found_then = world.search.Found_Count;
  });
  world.search.Folder_Pick();
  EXPECT_TRUE(answered);
  EXPECT_EQ(found_then, 0);
  EXPECT_EQ(world.search.Found_Path, (Names{"C:\\P\\z.jpg"}));
}

// ---- The scripted browser ----

TEST(Memory_Shell, The_Browser_Answers_As_Scripted_And_Cancels_When_Nothing_Is_Left) {
  Memory_Platform memory;
  memory.shell.browse_answers = {{Memory_Shell::Browse_Answer::Folder, "C:\\Pics"},
                                 {Memory_Shell::Browse_Answer::No_Path, {}},
                                 {Memory_Shell::Browse_Answer::Cancel, {}}};
  const Browse_Record record{.owner = 7, .title = "t"};
  // A leftover value is in the variable before every call, so a refusal has to empty the path and
  // not just leave it alone. Before the second call the leftover is the folder from the first.
  std::string path = "stale";
  EXPECT_EQ(memory.shell.Browse_For_Folder(record, path), 1);
  EXPECT_EQ(path, "C:\\Pics");
  EXPECT_EQ(memory.shell.Browse_For_Folder(record, path), 0);
  EXPECT_EQ(path, "");
  path = "stale";
  EXPECT_EQ(memory.shell.Browse_For_Folder(record, path), 0);
  EXPECT_EQ(path, "");
  path = "stale";
  // The three scripted answers are used up by now; this call must behave like a cancel.
  EXPECT_EQ(memory.shell.Browse_For_Folder(record, path), 0);
  EXPECT_EQ(path, "");
  // Every call shows the browser; only an item is looked up.
  EXPECT_EQ(memory.log.Named("SHBrowseForFolder").size(), 4u);
  const auto looked_up = memory.log.Named("SHGetPathFromIDList");
  // Four calls but two look-ups: the folder and the item without a path are looked up, while the
  // scripted cancel and the unscripted one give no item. The assertion also guards the indexing
  // below.
  ASSERT_EQ(looked_up.size(), 2u);
  EXPECT_EQ(looked_up[0].result, "C:\\Pics");
  EXPECT_EQ(looked_up[1].args, std::vector<double>{0});
}

}  // namespace
}  // namespace plinvar
