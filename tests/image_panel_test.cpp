// The dialog's image panel on the memory backend: the preview of the selected file (its box,
// place, scaled copy, edge and size text, and the failure path), the kind switches, Clear, and
// the folder pick with the handlers that its search's pump may run.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/File_List.h"
#include "dialog/Plinvar_P.h"
#include "platform/memory/Memory_Platform.h"
#include "tests/Dialog_World.h"
#include "tests/shared/orientation_cases.h"

namespace plinvar {
namespace {

using memory::Memory_Label;
using memory::Memory_List_Box;
using memory::Memory_Shell;
using memory::Memory_Surface;
using memory::Process_Ended;
using memory::Scripted_Event;

using Names = std::vector<std::string>;

using dialog_testing::Dark;
using dialog_testing::Dialog_World;
using dialog_testing::Light;

// One colour for each half of a test picture, so two pixels are enough to show that a preview was
// drawn and is not mirrored.
constexpr Rgb Red = Rgb_Of(255, 0, 0), Blue = Rgb_Of(0, 0, 255);

// The dialog with the images switched on, so that the panel's controls answer.
struct Panel_World : Dialog_World {
  // Runs before a test calls Open, so the dialog opens with the switch already set.
  Panel_World() { module.Image_On = 1; }
  Memory_Label& Label(const std::string& name) const { return form->Get<Memory_Label>(name); }
  Memory_List_Box& List() const { return form->Get<Memory_List_Box>("List_1"); }
  // A picture file whose left half is red and right half blue.
  void Picture(const std::string& path, std::int32_t width, std::int32_t height) {
    // Files and pictures are registered apart: the folder search finds the first, the preview
    // loads the second. A path with only a file entry is listed but cannot be loaded, which the
    // failure tests below use.
    memory.files.File_Add(path);
    // The width is captured by value because the painter is kept beyond this call. An odd width
    // gives the spare column to the blue half.
    memory.pictures.Picture_Add(path, width, height, [width](std::int32_t x, std::int32_t) {
      return x < width / 2 ? Red : Blue;
    });
  }
  // The folder label shows the folder, the list the names (as a pick would leave them).
  void Show_Folder(const std::string& folder, const Names& names) {
    // Only the controls change, not the module's folder or file names. A selection made afterwards
    // still finds its file, since the preview builds the path from this label and the row's text.
    Label("Folder_Path").Set_Text(folder);
    List().Clear();
    for (const auto& name : names) List().Add_Item(name);
  }
  // False when the name is not in the list or the selection is refused. With equal names the first
  // row is taken.
  bool Select(const std::string& name) {
    const auto& rows = List().rows;
    const auto at = std::find(rows.begin(), rows.end(), name);
    return at != rows.end() && form->User_Select("List_1", static_cast<int>(at - rows.begin()));
  }
  // Answers queue up and are taken in order, one for each time the browser opens, so a test adds
  // its answer before the click that needs it.
  void Choose(std::string path) {
    memory.shell.browse_answers.push_back({Memory_Shell::Browse_Answer::Folder, std::move(path)});
  }
  // For the answers that bring no folder, with the path left empty.
  void Answer(Memory_Shell::Browse_Answer::Kind kind) {
    memory.shell.browse_answers.push_back({kind, {}});
  }
  // Runs the action from inside the pump numbered `pump`, counted from now.
  void During_Pump(long pump, std::function<void()> action) {
    // The toolkit wants an absolute pump number, so the count so far is added. Call this just
    // before the click under test, as pumps run in between would use up the distance.
    memory.toolkit.Queue({.kind = Scripted_Event::Call,
                          .call = std::move(action),
                          .at_pump = memory.toolkit.pumps + pump});
  }
  // Searches from the newest call back. Without such a call the result is empty, which then fails
  // the caller's comparison instead of reading past the log.
  std::vector<double> Args_Of_Last(const std::string& call, const std::string& target) const {
    const auto calls = memory.log.Named(call);
    for (auto c = calls.rbegin(); c != calls.rend(); ++c)
      if (c->target == target) return c->args;
    return {};
  }
};

// What the preview shows.
struct Shown {
  std::string size_text;
  std::int32_t left, top, width, height;
  bool visible;
  Rgb top_left, bottom_right;  // the raised edge
};

// Everything is copied out, so a Shown stays as it was when a later selection redraws the preview;
// take a new one after each selection.
Shown Preview_Of(const Panel_World& w) {
  const Memory_Surface& k = w.Box("Pic_K");
  return {w.Label("lbl_PreSize").text,
          k.Pixel_Left(),
          k.Pixel_Top(),
          k.Pixel_Width(),
          k.Pixel_Height(),
          k.visible,
          k.bitmap.At(0, 0),
          k.bitmap.At(k.bitmap.width - 1, k.bitmap.height - 1)};
}

// ---- The preview ----

TEST(Image_Preview, Fits_The_Picture_Into_100_Pixels_Under_A_Fixed_Top_Left_Corner) {
  // The longer side becomes 100 and the other follows: 480 * 100 / 640 is 75. Small pictures are
  // enlarged by the same rule, 50 x 40 to 100 x 80, and fractions are rounded, 66.67 to 67.
  struct Case {
    std::int32_t width, height;
    std::string size_text;
    std::int32_t box_width, box_height;
  };
  const std::vector<Case> cases = {
      {640, 480, "Size ： 640 * 480", 100, 75},  {480, 640, "Size ： 480 * 640", 75, 100},
      {300, 300, "Size ： 300 * 300", 100, 100}, {50, 40, "Size ： 50 * 40", 100, 80},
      {300, 200, "Size ： 300 * 200", 100, 67},  // 66.67
      {4000, 3000, "Size ： 4000 * 3000", 100, 75},  // wider than the label's 101 pixels
  };
  for (const auto& c : cases) {
    Panel_World w;
    w.Picture("C:\\P\\p.jpg", c.width, c.height);
    w.Open();
    w.Show_Folder("C:\\P", {"p.jpg"});
    // Opening the dialog draws and logs too. From here the log holds the selection alone, which
    // the positions and the count of pointer changes below depend on.
    w.memory.log.calls.clear();
    ASSERT_TRUE(w.Select("p.jpg"));
    SCOPED_TRACE(c.size_text);
    // Pic_F takes the picture at full size and is what the preview is copied from, so its size is
    // the picture's own.
    EXPECT_EQ(w.Box("Pic_F").Width(), c.width);
    EXPECT_EQ(w.Box("Pic_F").Height(), c.height);
    const Shown shown = Preview_Of(w);
    EXPECT_EQ(shown.size_text, c.size_text);
    // Never cut: the label is as wide as its text, where the layout puts it.
    const Memory_Label& size = w.Label("lbl_PreSize");
    // A label of fixed width would cut the longest of these texts, while its place must not move
    // as it grows.
    EXPECT_GE(size.width, memory::Text_Width(size.font, size.text));
    EXPECT_EQ(size.left, 192);
    EXPECT_EQ(size.top, 136);
    EXPECT_EQ(shown.left, 192);
    EXPECT_EQ(shown.top, 28);
    EXPECT_EQ(shown.width, c.box_width);
    EXPECT_EQ(shown.height, c.box_height);
    EXPECT_TRUE(shown.visible);
    EXPECT_EQ(shown.top_left, Light);
    EXPECT_EQ(shown.bottom_right, Dark);
    // COLORONCOLOR, then the whole picture onto the whole box.
    const long mode = w.memory.log.Index_Of("SetStretchBltMode", "Pic_K.bitmap");
    const long copy = w.memory.log.Index_Of("StretchBlt", "Pic_K.bitmap");
    // A call that was not logged gives a negative index, so this has to hold before calls[mode] is
    // read below.
    ASSERT_GE(mode, 0);
    // The order matters: a copy made before the mode is set would use the default one, which
    // combines the dropped pixels.
    ASSERT_GT(copy, mode);
    EXPECT_EQ(w.memory.log.calls[mode].args, std::vector<double>{3});
    EXPECT_EQ(w.Args_Of_Last("StretchBlt", "Pic_K.bitmap"),
              (std::vector<double>{0, 0, double(c.box_width), double(c.box_height), 0, 0,
                                   double(c.width), double(c.height)}));
    // The picture itself, scaled: red on the left, blue on the right, inside the edge.
    const auto& pixels = w.Box("Pic_K").bitmap;
    // A quarter and three quarters across, at 25, 37 and 75, 37 for a 100 x 75 box: clear of both
    // the raised edge and the seam between the colours.
    EXPECT_EQ(pixels.At(c.box_width / 4, c.box_height / 2), Red);
    EXPECT_EQ(pixels.At(c.box_width * 3 / 4, c.box_height / 2), Blue);
    // The wait cursor while it loads, the arrow after.
    const auto pointers = w.memory.log.Named("Set_Screen_Pointer");
    ASSERT_EQ(pointers.size(), 2u);
    EXPECT_EQ(pointers[0].args, std::vector<double>{11});
    EXPECT_EQ(pointers[1].args, std::vector<double>{0});
    EXPECT_EQ(w.memory.toolkit.screen_pointer, Screen_Pointer::Default);
  }
}

// The folder label's 301 pixels inside its border hold 43 half-width characters of the model's
// font (7 pixels each, 13 for the others).
TEST(Image_Folder_Label, A_Long_Path_Shows_Shortened_In_Its_Middle_And_Saves_Whole) {
  // The last part of the path is kept whole and the start gives way. In the second case 22
  // characters, three dots and the 18 of "\\Summer at the sea" make 43, exactly 301 pixels. In the
  // third, wide characters bring the text to 291, and one more would take it to 304. The last
  // one's 54 characters need 378 pixels and are shown regardless.
  const struct {
    std::string folder, shown;
  } cases[] = {
      {"C:\\Pictures\\2026", "C:\\Pictures\\2026"},
      {"C:\\Users\\Someone\\Pictures\\2026\\Holidays\\Summer at the sea",
       "C:\\Users\\Someone\\Pictu...\\Summer at the sea"},
      {"D:\\写真\\家族\\二〇二六年の夏休み\\海辺の町で撮った写真\\夕暮れ",
       "D:\\写真\\家族\\二〇二六年の夏休み\\海...\\夕暮れ"},
      {"\\\\server\\share/some/long/folder/names/that/go/on/and/on/for/ever/last",
       "\\\\server\\share/some/long/folder/nam.../last"},
      // The last part alone is too wide: nothing of the start is kept.
      {"C:\\A\\" + std::string(50, 'x'), "...\\" + std::string(50, 'x')},
  };
  for (const auto& c : cases) {
    Panel_World w;
    w.module.Image_Folder = c.folder;
    w.Open();
    const Memory_Label& label = w.Label("Folder_Path");
    // Shortening concerns the display alone: Text still gives the whole path, and the label keeps
    // its width of 301 pixels plus 4 of border.
    EXPECT_EQ(label.Shown_Text(), c.shown) << c.folder;
    EXPECT_EQ(label.Text(), c.folder);
    EXPECT_EQ(label.width, 305);
    EXPECT_TRUE(w.Ends([&] { w.form->User_Click("cmd_OK"); }));
    // The save must take the label's full text; the shortened one would store a folder that does
    // not exist.
    EXPECT_EQ(w.Ini_Value("画像のﾌｫﾙﾀﾞ"), c.folder);
  }
}


TEST(Image_Preview, A_Photo_Is_Previewed_Upright_With_Its_Whole_Upright_Size) {
  using namespace orientation_cases;
  using Decoder = memory::Memory_Pictures::Decoder;
  struct Case {
    std::string name;
    std::int32_t width, height;  // stored
    std::int64_t tag;
    Decoder decoder;
    std::string size_text;
    std::int32_t box_width, box_height;
    std::array<Rgb, 4> quarters;
  };
  std::vector<Case> cases;
  // The shared cases give the upright sides, so a wide one is 400 x 300 with a preview of 100 x
  // 75, and a tall one 300 x 400 with 75 x 100. The size text tells the upright sides too, not the
  // stored ones.
  for (const auto& c : Cases)
    cases.push_back({c.name, Stored_Width, Stored_Height, c.tag, Decoder::Scaler,
                     c.width > c.height ? "Size ： 400 * 300" : "Size ： 300 * 400",
                     c.width > c.height ? 100 : 75, c.width > c.height ? 75 : 100, c.quarters});
  // Beyond the limit only the preview's size is decoded; the size told stays the whole one.
  cases.push_back({"16000 x 12000 by the scaler", 16000, 12000, 1, Decoder::Scaler,
                   "Size ： 16000 * 12000", 100, 75, Cases[0].quarters});
  // This decoder has only fixed steps and need not hit the preview's size itself; the scaled copy
  // onto the box makes up the difference, so the outcome must match the scaler's.
  cases.push_back({"16000 x 12000 by the scaled decode", 16000, 12000, 1, Decoder::Scaled_Decode,
                   "Size ： 16000 * 12000", 100, 75, Cases[0].quarters});
  // Tag 6 turns the photo, so the preview is tall and the text names 12000 before 16000.
  cases.push_back({"16000 x 12000 tagged", 16000, 12000, 6, Decoder::Scaler,
                   "Size ： 12000 * 16000", 75, 100, Cases[5].quarters});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Panel_World w;
    w.memory.files.File_Add("C:\\P\\p.jpg");
    // The painter refers to the case by reference, which works because the world that keeps it
    // ends with each turn of the loop, before the case does.
    w.memory.pictures.Photo_Add(
        "C:\\P\\p.jpg", c.width, c.height,
        [&c](std::int32_t x, std::int32_t y) { return Quarter_Color(x, y, c.width, c.height); },
        c.tag, c.decoder);
    w.Open();
    w.Show_Folder("C:\\P", {"p.jpg"});
    ASSERT_TRUE(w.Select("p.jpg"));
    const Shown shown = Preview_Of(w);
    EXPECT_EQ(shown.size_text, c.size_text);
    EXPECT_EQ(shown.width, c.box_width);
    EXPECT_EQ(shown.height, c.box_height);
    const auto& pixels = w.Box("Pic_K").bitmap;
    EXPECT_EQ(Quarters_Of(c.box_width, c.box_height,
                          [&](int x, int y) { return pixels.At(x, y); }),
              c.quarters);
    // Selected again after another picture, it is loaded and told the same way.
    w.Picture("C:\\P\\q.jpg", 50, 40);
    // The small picture in between has other sizes, so a size left over from it would show in the
    // text when the photo is selected again.
    w.Show_Folder("C:\\P", {"p.jpg", "q.jpg"});
    ASSERT_TRUE(w.Select("q.jpg"));
    ASSERT_TRUE(w.Select("p.jpg"));
    EXPECT_EQ(Preview_Of(w).size_text, c.size_text);
  }
}

TEST(Image_Preview, A_File_That_Cannot_Be_Loaded_After_A_Large_Photo_Shows_The_Photo_Again) {
  Panel_World w;
  // Both files exist, but only big.jpg is given to the picture loader, so broken.jpg can be
  // selected and then fails to load.
  w.memory.files.File_Add("C:\\P\\big.jpg");
  w.memory.files.File_Add("C:\\P\\broken.jpg");
  w.memory.pictures.Photo_Add(
      "C:\\P\\big.jpg", 9000, 16000,
      [](std::int32_t x, std::int32_t) { return x < 4500 ? Red : Blue; }, 1);
  w.Open();
  w.Show_Folder("C:\\P", {"big.jpg", "broken.jpg"});
  ASSERT_TRUE(w.Select("big.jpg"));
  ASSERT_TRUE(w.Select("broken.jpg"));
  const Shown shown = Preview_Of(w);
  // 144,000,000 pixels are beyond the limit, so the held picture is a reduced one and cannot tell
  // this size. The whole size has to be remembered along with the picture for the case where a
  // later load fails.
  EXPECT_EQ(shown.size_text, "Size ： 9000 * 16000");
  // 9000 * 100 / 16000 is 56.25, rounded to 56. The two pixels read below lie at a quarter and
  // three quarters of that width, 14 and 42.
  EXPECT_EQ(shown.width, 56);
  EXPECT_EQ(shown.height, 100);
  EXPECT_EQ(w.Box("Pic_K").bitmap.At(14, 50), Red);
  EXPECT_EQ(w.Box("Pic_K").bitmap.At(42, 50), Blue);
}

TEST(Image_Preview, A_File_That_Cannot_Be_Loaded_Or_Held_Shows_The_Previous_Picture_Again) {
  Panel_World w;
  w.Picture("C:\\P\\good.jpg", 640, 480);
  w.Picture("C:\\P\\photo.jpg", 4000, 3000);  // loads, but finds no memory for its bitmap
  w.memory.files.File_Add("C:\\P\\broken.jpg");
  w.memory.files.File_Add("C:\\P\\huge.jpg");
  // Loading this one throws for want of memory, where broken.jpg merely gives no picture.
  w.memory.pictures.Exhausting_Add("C:\\P\\huge.jpg");
  w.Open();
  w.Show_Folder("C:\\P", {"broken.jpg", "good.jpg", "huge.jpg", "photo.jpg"});

  // Before any picture: Pic_F's own grey 29 x 25.
  ASSERT_TRUE(w.Select("broken.jpg"));
  // The failure path redraws the preview from whatever Pic_F holds, here its opening state: 25 *
  // 100 / 29 is 86.2, hence the height of 86.
  Shown shown = Preview_Of(w);
  EXPECT_EQ(shown.size_text, "Size ： 29 * 25");
  EXPECT_EQ(shown.width, 100);
  EXPECT_EQ(shown.height, 86);
  EXPECT_TRUE(shown.visible);
  EXPECT_EQ(w.Box("Pic_K").bitmap.At(50, 43), Rgb_Of(128, 128, 128));

  ASSERT_TRUE(w.Select("good.jpg"));
  // Set only now, so that good.jpg could still get its bitmap. From here on a picture that loads
  // well finds no place in Pic_F, which is the third way to fail.
  w.Box("Pic_F").bitmap_refused = true;
  // One world for the three failures: each must leave good.jpg and its size untouched, or the next
  // turn would show the damage.
  for (const char* bad : {"broken.jpg", "huge.jpg", "photo.jpg"}) {
    ASSERT_TRUE(w.Select(bad));
    shown = Preview_Of(w);
    EXPECT_EQ(shown.size_text, "Size ： 640 * 480") << bad;
    EXPECT_EQ(shown.width, 100) << bad;
    EXPECT_EQ(shown.height, 75) << bad;
    EXPECT_TRUE(shown.visible) << bad;
    EXPECT_EQ(w.Box("Pic_K").bitmap.At(25, 37), Red) << bad;
    // The wait cursor set before the load has to be taken back on the failure paths too.
    EXPECT_EQ(w.memory.toolkit.screen_pointer, Screen_Pointer::Default) << bad;
  }
  // None of the failures, the exception included, may end the program.
  EXPECT_FALSE(w.memory.toolkit.ended);
}

TEST(Image_Preview, Arrow_Keys_Preview_Each_Row_They_Reach) {
  Panel_World w;
  w.Picture("C:\\P\\a.jpg", 640, 480);
  w.Picture("C:\\P\\b.jpg", 480, 640);
  w.Picture("C:\\P\\c.jpg", 50, 40);
  w.Open();
  w.Show_Folder("C:\\P", {"a.jpg", "b.jpg", "c.jpg"});
  ASSERT_TRUE(w.Select("a.jpg"));
  // The steps run from row 0 to rows 1 and 2 and back to 1, so b.jpg is previewed twice, once
  // reached from each side.
  const std::vector<std::pair<int, std::string>> keys = {
      {+1, "Size ： 480 * 640"}, {+1, "Size ： 50 * 40"}, {-1, "Size ： 480 * 640"}};
  for (const auto& [rows, text] : keys) {
    ASSERT_TRUE(w.form->User_Arrow("List_1", rows));
    EXPECT_EQ(Preview_Of(w).size_text, text);
  }
}

TEST(Image_Preview, A_Click_That_Selects_Nothing_Does_Nothing) {
  Panel_World w;
  w.Open();
  // The dialog's Click takes the number of the control, not its name.
  const int list = w.List().element;
  // An empty list, then a list with rows and none of them selected.
  for (const Names& rows : {Names{}, Names{"a.jpg"}}) {
    w.Show_Folder("C:\\P", rows);
    w.memory.log.calls.clear();
    // The handler is called directly, because User_Select would select a row first and the case
    // here is a click without one.
    w.dialog->Click(list);
    // The handler must turn back before it touches the pointer: a wait cursor without a load has
    // nothing that takes it away again.
    EXPECT_TRUE(w.memory.log.Named("Set_Screen_Pointer").empty());
    EXPECT_TRUE(w.memory.log.Named("StretchBlt").empty());
    EXPECT_EQ(w.Label("lbl_PreSize").text, "");
    EXPECT_TRUE(w.Box("Pic_K").visible);
  }
  EXPECT_FALSE(w.form->User_Select("List_1", 1));  // below the last row
}

// ---- Kinds and Clear ----

TEST(Image_Kinds, A_Stored_2_Shows_Off_Then_Clicks_Go_0_Then_1) {
  Panel_World w;
  // Only 1 counts as on; the stored 2 of the second kind is neither on nor 0.
  w.module.Kind_On = {1, 2, 1, 1};
  w.Open();
  // A pixel inside the switch, where its colour tells on from off.
  const auto look = [&w] { return w.Box("Pic_kind(1)").bitmap.At(6, 6); };
  EXPECT_EQ(look(), Off_Grey);
  // A click turns anything but 0 into 0, and only 0 into 1. So the first click takes 2 to 0 and
  // leaves the look unchanged, and the second switches on.
  const std::vector<std::pair<std::int16_t, Rgb>> clicks = {
      {0, Off_Grey}, {1, Bright_Yellow}, {0, Off_Grey}};
  for (std::size_t i = 0; i < clicks.size(); ++i) {
    // The clicks alternate between the switch's picture and its caption, which must act alike on
    // the same value.
    ASSERT_TRUE(w.form->User_Click(i % 2 ? "lbl_Kind(1)" : "Pic_kind(1)"));
    EXPECT_EQ(w.module.Kind_On[1], clicks[i].first) << i;
    EXPECT_EQ(look(), clicks[i].second) << i;
  }
}

TEST(Image_Kinds, A_Switch_Lists_The_Folder_Label_s_Folder_For_The_Kinds_Now_On) {
  Panel_World w;
  w.memory.files.File_Add("C:\\P\\a.jpg");
  w.memory.files.File_Add("C:\\P\\b.bmp");
  w.Open();
  // Only the controls show this folder and row. The module has not heard of them, so what it holds
  // after the click was taken from the label.
  w.Show_Folder("C:\\P", {"old.gif"});
  ASSERT_TRUE(w.form->User_Click("Pic_kind(0)"));
  EXPECT_EQ(w.module.Kind_On[0], 0);
  EXPECT_EQ(w.module.Image_Folder, "C:\\P");
  // Entry 0 stays empty and the names count from 1, so the vector is one longer than the number of
  // files. The switched-off kind has taken b.bmp out.
  EXPECT_EQ(w.module.File_Name, (Names{"", "C:\\P\\a.jpg"}));
  EXPECT_EQ(w.List().rows, Names{"a.jpg"});
  EXPECT_EQ(w.Label("lbl_Kei").text, "1");
  // With every kind off the list empties and counts 0.
  for (const char* kind : {"Pic_kind(1)", "Pic_kind(2)", "Pic_kind(3)"})
    ASSERT_TRUE(w.form->User_Click(kind));
  EXPECT_TRUE(w.List().rows.empty());
  EXPECT_EQ(w.Label("lbl_Kei").text, "0");
}

TEST(Image_Kinds, A_Folder_That_Is_Not_There_Changes_Only_The_Switch_And_The_Image_Folder) {
  Panel_World w;
  w.Open();
  w.Show_Folder("C:\\Gone", {"old.jpg"});
  // Written by hand, so that a recount would be seen: a folder without files would make it 0.
  w.Label("lbl_Kei").Set_Text("1");
  ASSERT_TRUE(w.form->User_Click("lbl_Kind(2)"));
  EXPECT_EQ(w.module.Kind_On[2], 0);
  EXPECT_EQ(w.Box("Pic_kind(2)").bitmap.At(6, 6), Off_Grey);
  // The folder is taken over from the label before the listing is tried, so it changes even though
  // the listing then comes to nothing.
  EXPECT_EQ(w.module.Image_Folder, "C:\\Gone");
  EXPECT_EQ(w.List().rows, Names{"old.jpg"});
  EXPECT_EQ(w.Label("lbl_Kei").text, "1");
}

TEST(Image_Kinds, Clear_Empties_The_List_And_The_Folder_Label_Only) {
  Panel_World w;
  w.Picture("C:\\P\\a.jpg", 640, 480);
  w.memory.files.File_Add("C:\\root.jpg");  // in the root of the current drive
  w.module.Image_Folder = "C:\\P";
  // Fills the module's list before Open, so that the dialog starts with the folder's files as its
  // rows.
  File_List_Make(w.module, w.memory.files, "C:\\P");
  w.Open();
  ASSERT_TRUE(w.Select("a.jpg"));
  ASSERT_TRUE(w.form->User_Click("Cmd_Clr"));
  EXPECT_TRUE(w.List().rows.empty());
  EXPECT_EQ(w.Label("Folder_Path").text, "");
  // Clear works on two controls and leaves the module alone, so the count, the preview and the
  // stored folder still speak of the old list.
  EXPECT_EQ(w.Label("lbl_Kei").text, "1");
  EXPECT_EQ(w.Label("lbl_PreSize").text, "Size ： 640 * 480");
  EXPECT_EQ(w.Box("Pic_K").Pixel_Height(), 75);
  EXPECT_EQ(w.module.Image_Folder, "C:\\P");
  EXPECT_EQ(w.module.File_Count, 1);
  EXPECT_EQ(w.module.Kind_On, (std::array<std::int16_t, 4>{1, 1, 1, 1}));

  // A kind switch then works on the empty folder text: the root of the current drive.
  ASSERT_TRUE(w.form->User_Click("Pic_kind(0)"));
  EXPECT_EQ(w.module.Image_Folder, "");
  // The path is the folder text, a separator and the name; with no folder text it starts at the
  // separator, which means the root of the current drive.
  EXPECT_EQ(w.module.File_Name, (Names{"", "\\root.jpg"}));
  EXPECT_EQ(w.List().rows, Names{"root.jpg"});
  EXPECT_EQ(w.Label("lbl_Kei").text, "1");
}

// ---- The folder pick in the dialog ----

TEST(Image_Folder_Pick, Lists_Counts_And_Previews_A_Drive_Root) {
  Panel_World w;
  w.Picture("C:\\b.jpg", 300, 200);
  w.Picture("C:\\A.bmp", 50, 40);
  w.Open();
  // The answer has to be waiting before the click, because the whole pick, from browser to
  // finished list, runs inside it.
  w.Choose("C:\\");
  ASSERT_TRUE(w.form->User_Click("Folder"));
  EXPECT_EQ(w.Label("Folder_Path").text, "C:\\");
  // In order of name, although b.jpg was registered first.
  EXPECT_EQ(w.List().rows, (Names{"A.bmp", "b.jpg"}));
  EXPECT_EQ(w.Label("lbl_Kei").text, "2");
  // The root already ends in a separator and the search adds its own without looking, hence the
  // doubled one. Paths put together elsewhere must allow for it.
  EXPECT_EQ(w.dialog->Search().Found_Path, (Names{"C:\\\\A.bmp", "C:\\\\b.jpg"}));
  EXPECT_EQ(w.memory.toolkit.screen_pointer, Screen_Pointer::Default);
  const auto browsed = w.memory.log.Named("SHBrowseForFolder");
  ASSERT_EQ(browsed.size(), 1u);
  // The dialog's own window is handed to the browser as its owner.
  EXPECT_EQ(browsed[0].args.at(0), double(w.form->Window_Handle()));

  w.memory.log.calls.clear();
  ASSERT_TRUE(w.Select("b.jpg"));
  // The doubled separator reaches the loader, which takes it as the platform does.
  EXPECT_EQ(w.memory.log.Named("LoadPicture").at(0).text, "C:\\\\b.jpg");
  EXPECT_EQ(Preview_Of(w).size_text, "Size ： 300 * 200");
}

TEST(Image_Folder_Pick, A_Cancelled_Browser_Keeps_The_Folder_That_Save_Writes) {
  for (const auto kind :
       {Memory_Shell::Browse_Answer::Cancel, Memory_Shell::Browse_Answer::No_Path}) {
    Panel_World w;
    w.memory.files.File_Add("C:\\P\\a.jpg");
    // A decoy: a search started in spite of the missing folder would look in the root of the
    // current drive and list this file.
    w.memory.files.File_Add("C:\\root.jpg");
    w.module.Image_Folder = "C:\\P";
    File_List_Make(w.module, w.memory.files, "C:\\P");
    w.Open();
    w.Answer(kind);
    // Both answers must leave label, list and count as they were, and the pointer back to normal,
    // since the handler gives up before the search.
    ASSERT_TRUE(w.form->User_Click("Folder"));
    EXPECT_EQ(w.Label("Folder_Path").text, "C:\\P") << kind;
    EXPECT_EQ(w.List().rows, Names{"a.jpg"}) << kind;
    EXPECT_EQ(w.Label("lbl_Kei").text, "1") << kind;
    EXPECT_EQ(w.memory.toolkit.screen_pointer, Screen_Pointer::Default) << kind;
    // Saving ends the process, which the test backend shows as an exception; the settings are
    // written before that, so they can be read afterwards.
    EXPECT_THROW(w.form->User_Click("cmd_OK"), Process_Ended);
    EXPECT_EQ(w.Ini_Value("画像のﾌｫﾙﾀﾞ"), "C:\\P") << kind;
  }
}

TEST(Image_Folder_Pick, A_Failing_Search_Shows_One_Message_Box_Over_The_Dialog) {
  Panel_World w;
  w.memory.files.File_Add("D:\\Pics\\a.jpg");
  // The file is there but the drive does not answer, so this is a failing search and not merely an
  // empty folder.
  w.memory.files.Drive_Ready_Set('D', false);
  w.Open();
  w.Choose("D:\\Pics");
  ASSERT_TRUE(w.form->User_Click("Folder"));
  ASSERT_EQ(w.memory.toolkit.messages.size(), 1u);
  EXPECT_EQ(w.memory.toolkit.messages[0].text, "デバイスの準備ができていません。");
  EXPECT_EQ(w.memory.toolkit.messages[0].caption, "Plinvar");
  // Owned by the dialog's window, so the message stays in front of it.
  EXPECT_EQ(w.memory.toolkit.messages[0].owner, w.form->Window_Handle());
  // After the error the pick still ends in order, with an empty list, a count of 0 and the dialog
  // open.
  EXPECT_TRUE(w.List().rows.empty());
  EXPECT_EQ(w.Label("lbl_Kei").text, "0");
  EXPECT_FALSE(w.memory.toolkit.ended);
}

// A folder of five pictures and one of two, the first about to be searched.
struct Busy_Panel : Panel_World {
  // The pumps of the first pass (attribute 0), one after each of the five names it lists, none
  // of them found: the handlers below run in the pass that finds the pictures.
  static constexpr long Pass_0 = 5;
  // Leaves one answer waiting, so the next click on Folder searches C:\\A. A test that wants
  // another pick during that search adds a second answer.
  Busy_Panel() {
    for (const char* name : {"a1.jpg", "a2.jpg", "a3.jpg", "a4.jpg", "a5.jpg"})
      memory.files.File_Add(std::string("C:\\A\\") + name);
    memory.files.File_Add("C:\\B\\b1.jpg");
    memory.files.File_Add("C:\\B\\b2.bmp");
    Open();
    Choose("C:\\A");
  }
  // The count and the paths are kept separately and must agree even when a handler or an exception
  // breaks the search off between two files.
  bool Consistent() const {
    const Image_Search& search = dialog->Search();
    return search.Found_Path.size() == static_cast<std::size_t>(search.Found_Count);
  }
};

TEST(Image_Folder_Pick, A_Second_Pick_During_The_Search_Lists_The_Second_Folder) {
  Busy_Panel w;
  w.During_Pump(Busy_Panel::Pass_0 + 2, [&w] {
    w.Choose("C:\\B");
    ASSERT_TRUE(w.form->User_Click("Folder"));
  });
  ASSERT_TRUE(w.form->User_Click("Folder"));
  EXPECT_EQ(w.Label("Folder_Path").text, "C:\\B");
  EXPECT_EQ(w.List().rows, (Names{"b1.jpg", "b2.bmp"}));
  EXPECT_EQ(w.Label("lbl_Kei").text, "2");
  EXPECT_TRUE(w.Consistent());
  EXPECT_EQ(w.memory.toolkit.screen_pointer, Screen_Pointer::Default);
}

TEST(Image_Folder_Pick, A_Kind_Switch_During_The_Search_Ends_It_And_Its_List_Stays) {
  Busy_Panel w;
  w.During_Pump(Busy_Panel::Pass_0 + 2, [&w] { ASSERT_TRUE(w.form->User_Click("Pic_kind(0)")); });
  ASSERT_TRUE(w.form->User_Click("Folder"));
  // The switch listed the picked folder for the kinds now on, and nothing came after it.
  EXPECT_EQ(w.module.Image_Folder, "C:\\A");
  EXPECT_EQ(w.List().rows, (Names{"a1.jpg", "a2.jpg", "a3.jpg", "a4.jpg", "a5.jpg"}));
  EXPECT_EQ(w.Label("lbl_Kei").text, "5");
  EXPECT_EQ(w.dialog->Search().Found_Count, 2);
  EXPECT_TRUE(w.Consistent());
  EXPECT_FALSE(w.dialog->Search().Searching());
  EXPECT_EQ(w.memory.toolkit.screen_pointer, Screen_Pointer::Default);
}

TEST(Image_Folder_Pick, Clear_During_The_Search_Leaves_The_List_Empty) {
  Busy_Panel w;
  w.During_Pump(Busy_Panel::Pass_0 + 3, [&w] { ASSERT_TRUE(w.form->User_Click("Cmd_Clr")); });
  ASSERT_TRUE(w.form->User_Click("Folder"));
  EXPECT_TRUE(w.List().rows.empty());
  EXPECT_EQ(w.Label("Folder_Path").text, "");
  EXPECT_EQ(w.Label("lbl_Kei").text, "3");
  EXPECT_TRUE(w.Consistent());
}

TEST(Image_Folder_Pick, Save_Or_Cancel_During_The_Search_End_The_Process) {
  for (const char* button : {"cmd_OK", "cmd_Can"}) {
    Busy_Panel w;
    w.During_Pump(Busy_Panel::Pass_0 + 2, [&w, button] { w.form->User_Click(button); });
    EXPECT_THROW(w.form->User_Click("Folder"), Process_Ended) << button;
    EXPECT_TRUE(w.Consistent()) << button;
    // The save writes the folder the pick shows; cancel writes nothing.
    const bool saved = std::string(button) == "cmd_OK";
    EXPECT_EQ(w.Ini_Value("画像のﾌｫﾙﾀﾞ"),
              saved ? std::optional<std::string>("C:\\A") : std::nullopt)
        << button;
  }
}

TEST(Image_Folder_Pick, The_Close_Box_During_The_Search_Leaves_The_Closed_Window_Alone) {
  Busy_Panel w;
  w.During_Pump(Busy_Panel::Pass_0 + 2, [&w] { ASSERT_TRUE(w.form->User_Close()); });
  ASSERT_TRUE(w.form->User_Click("Folder"));
  EXPECT_TRUE(w.form->closed);
  // The rows were never filled in: the search stopped at the close.
  EXPECT_TRUE(w.List().rows.empty());
  EXPECT_EQ(w.Label("lbl_Kei").text, "2");
  EXPECT_FALSE(w.dialog->Search().Searching());
}

}  // namespace
}  // namespace plinvar
