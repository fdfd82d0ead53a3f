// The settings dialog on the memory backend: its window and every control as the layout makes
// them, the opening steps in their order, the textured panels, the zoom, the four switches with
// their looks read from the boxes' pixels, the repeat box and its read-back, save, cancel, the
// close box, the link, and a save that cannot write.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "dialog/Plinvar_P.h"
#include "platform/memory/Memory_Platform.h"
#include "startup/Main.h"
#include "startup/Settings.h"
#include "tests/Dialog_World.h"

namespace plinvar {
namespace {

using dialog_testing::Dark;
using dialog_testing::Dialog_World;
using dialog_testing::Highlight;
using dialog_testing::Ini_File;
using dialog_testing::Light;
using dialog_testing::Shadow;
using dialog_testing::Tile_Color;

using memory::Cp932_Of_Utf8;
using memory::Memory_Form;
using memory::Memory_Label;
using memory::Memory_Platform;
using memory::Memory_Surface;
using memory::Pixel_Buffer;
using memory::Process_Ended;
using memory::Utf8_Of_Cp932;

// ---- The window ----

TEST(Dialog_Window, Client_Area_Is_Pic_C_And_The_Window_Is_Centred) {
  // Each row gives a screen, the frame's share of the window and the results expected. Less the
  // frame, all three windows leave 549 x 349: 557 - 8 by 376 - 27 twice, then 565 - 16 by 388 -
  // 39. left and top are the form's own fractional coordinates; pixel_left is the whole number the
  // window rectangle reports for left.
  const struct {
    std::int32_t screen_w, screen_h;
    float frame_w, frame_h;
    float width, height, left, top;
    std::int32_t pixel_left;
  } cases[] = {
      // Classic metrics: 557 x 376; (1024 - 557) / 2 = 233.5 lands on 234, halves to even.
      {1024, 768, 8, 27, 557, 376, 233.5f, 196, 234},
      {800, 600, 8, 27, 557, 376, 121.5f, 112, 122},
      // Thicker frames and a taller caption: the window grows, the client stays Pic_C.
      {1024, 768, 16, 39, 565, 388, 229.5f, 190, 230},
  };
  for (const auto& c : cases) {
    Dialog_World w(c.screen_w, c.screen_h);
    // The frame metrics must be in place before Open, because the form gets its outer size during
    // the opening; set later, they would come too late for the Resize.
    w.memory.toolkit.frames[Border::Sizable] = {c.frame_w, c.frame_h};
    w.Open();
    SCOPED_TRACE(std::to_string(c.screen_w) + " x " + std::to_string(c.screen_h));
    EXPECT_EQ(w.form->width, c.width);
    EXPECT_EQ(w.form->height, c.height);
    EXPECT_EQ(w.form->left, c.left);
    EXPECT_EQ(w.form->top, c.top);
    // Pic_C fills the client area exactly, so taking the frame off the form's size must give the
    // box's outer size, its own border included.
    EXPECT_EQ(w.form->width - c.frame_w, w.Box("Pic_C").Width());
    EXPECT_EQ(w.form->height - c.frame_h, w.Box("Pic_C").Height());
    Rect place;
    ASSERT_NE(w.memory.toolkit.Get_Window_Rect(w.form->Window_Handle(), place), 0);
    EXPECT_EQ(place.left, c.pixel_left);
    // The tops are whole numbers in each case, so the cast drops nothing; rounding matters for
    // left alone.
    EXPECT_EQ(place.top, static_cast<std::int32_t>(c.top));
  }
  // The default world gives the same figures as the first row above: left 234, top 196, size 557 x
  // 376. Later tests, such as the zoom, rely on that rectangle.
  Dialog_World w;
  w.Open();
  EXPECT_EQ(w.form->caption, "Plinvarの設定");
  EXPECT_EQ(w.form->spec.border, Border::Sizable);
  EXPECT_FALSE(w.form->spec.show_in_taskbar);
  EXPECT_TRUE(w.form->visible);
  Rect place;
  w.memory.toolkit.Get_Window_Rect(w.form->Window_Handle(), place);
  EXPECT_EQ(place.left, 234);
  EXPECT_EQ(place.top, 196);
  EXPECT_EQ(place.right - place.left, 557);
  EXPECT_EQ(place.bottom - place.top, 376);
}

// Every row of the layout table becomes its control with the table's place, size, text, font,
// colours, border and pointer, inside the box it names.
TEST(Dialog_Window, Every_Control_Is_Made_As_The_Layout_Says) {
  Dialog_World w;
  w.Open();
  // An assertion that stops the test, since the loop below indexes the form's children by layout
  // row and would read past their end if one were missing.
  ASSERT_EQ(w.form->children.size(), Dialog_Layout.size());
  for (std::size_t i = 0; i < Dialog_Layout.size(); ++i) {
    const Layout_Row& row = Dialog_Layout[i];
    const std::string name = Full_Name(row);
    SCOPED_TRACE(name);
    const memory::Memory_Element& e = *w.form->children[i];
    EXPECT_EQ(e.name, name);
    // Children keep the order of the layout rows and are numbered from 1, so row 0 is element 1. A
    // row put in the middle of the table moves the number of each control after it.
    EXPECT_EQ(e.element, static_cast<int>(i) + 1);
    // A control without a parent box is matched by an empty parent name in the table.
    EXPECT_EQ(e.parent ? e.parent->name : "", row.parent);
    EXPECT_EQ(e.visible, !(row.look & Look_Hidden));
    if (const auto* box = dynamic_cast<const Memory_Surface*>(&e)) {
      EXPECT_EQ(row.kind, Kind_Box);
      EXPECT_EQ(box->Left(), row.left);
      EXPECT_EQ(box->Top(), row.top);
      EXPECT_TRUE(box->Persistent());
      EXPECT_EQ(box->Border_Style(), row.look & Look_Sunken ? Border::Fixed_Single : Border::None);
      // A row with Look_Fit takes its size from what it holds, so the width and height in the
      // table are not what the control ends up with and are not compared.
      if (!(row.look & Look_Fit)) {
        EXPECT_EQ(box->Width(), row.width);
        EXPECT_EQ(box->Height(), row.height);
      }
    } else if (const auto* line = dynamic_cast<const memory::Memory_Line*>(&e)) {
      EXPECT_EQ(row.kind, Kind_Line);
      EXPECT_EQ(line->x1, row.left);
      EXPECT_EQ(line->y1, row.top);
      // For a line the table holds a start and an extent, while the control holds two end points;
      // the second point is therefore start plus extent in each direction.
      EXPECT_EQ(line->x2, row.left + row.width);
      EXPECT_EQ(line->y2, row.top + row.height);
      EXPECT_EQ(line->color, Rgb_Of(0, 0, 0));
    } else {
      // What is neither a box nor a line must carry the common control look. The cast is to a
      // reference, so a control of some other type throws std::bad_cast and fails the test instead
      // of being passed over.
      const auto& look = dynamic_cast<const memory::Memory_Control_Look&>(e);
      EXPECT_EQ(look.left, row.left);
      EXPECT_EQ(look.top, row.top);
      if (!(row.look & Look_Fit)) {
        EXPECT_EQ(look.width, row.width);
        EXPECT_EQ(look.height, row.height);
      }
      // The default world speaks Japanese, and there every control of this branch shares one font;
      // only the underline varies by row. The face name is written in full-width letters and must
      // match to the character.
      EXPECT_EQ(look.font.face, "ＭＳ Ｐゴシック");
      EXPECT_EQ(look.font.points, 9.75f);
      EXPECT_EQ(look.font.charset, 128);
      EXPECT_EQ(look.font.underline, (row.look & Look_Underlined) != 0);
      EXPECT_EQ(look.transparent, (row.look & Look_Clear) != 0);
      EXPECT_EQ(look.border, row.look & Look_Sunken ? Border::Fixed_Single : Border::None);
      EXPECT_EQ(look.align, row.look & Look_Right ? Align::Right : Align::Left);
      // A transparent control shows what lies behind it, so its own back colour has no visible
      // effect and is left unchecked.
      if (!look.transparent) {
        EXPECT_EQ(look.back_color, row.back);
      }
    }
  }
}

// The user's UI language, asked once as the dialog is made, chooses all its texts: the Japanese
// table for Japanese of any country (the primary language), the English one for every other.
// Each control shows its row's text and takes the width the table gives, the layout's unless the
// table widens it; the browser's prompt, the size text and the messages follow; the settings
// file's keys stay the same whatever the language.
TEST(Dialog_Window, Speaks_The_Users_Language_In_Every_Text) {
  struct Case {
    std::uint16_t language;
    const Dialog_Texts* texts;
  };
  // The low ten bits of a Windows language identifier are the primary language, the bits above
  // them the country. 0x0411, 0x0011 and 0x0811 all reduce to 0x11, Japanese; 0x0412 reduces to
  // 0x12 and 0x0404 to 0x04, so these near neighbours must get the English table.
  const Case cases[] = {{0x0411, &Japanese_Texts}, {0x0011, &Japanese_Texts},
                        {0x0811, &Japanese_Texts}, {0x0409, &English_Texts},
                        {0x0809, &English_Texts},  {0x0412, &English_Texts},
                        {0x0404, &English_Texts},  {0x0407, &English_Texts}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    Dialog_World w;
    w.memory.toolkit.ui_language = c.language;
    w.memory.files.Folder_Add("C:\\Pics");
    w.memory.files.File_Add("C:\\Pics\\a.jpg", 0x20);
    w.memory.pictures.Picture_Add("C:\\Pics\\a.jpg", 640, 480, Rgb_Of(0, 0, 255));
    // The folder browser's answer is queued beforehand, because the click on Folder below runs the
    // browser to its end before it returns.
    w.memory.shell.browse_answers.push_back(
        {memory::Memory_Shell::Browse_Answer::Folder, "C:\\Pics"});
    w.Ini({"画像の設定=1"});
    // Set by hand, because Ini only puts the file in place and Setting_Load is not called here.
    // With 0 the Folder button and List_1 would open disabled, and the click and the selection
    // below would return false.
    w.module.Image_On = 1;
    w.Open();
    EXPECT_EQ(w.form->caption, c.texts->caption);
    for (std::size_t i = 0; i < Dialog_Layout.size(); ++i) {
      const Layout_Row& row = Dialog_Layout[i];
      if (row.kind != Kind_Label && row.kind != Kind_Button) continue;
      SCOPED_TRACE(Full_Name(row));
      const auto& look = dynamic_cast<const memory::Memory_Control_Look&>(*w.form->children[i]);
      const Caption_Row* caption = Caption_Of(*c.texts, row);
      // A label or button with no row in the language's table must open with an empty text. That
      // is right for those filled while the dialog runs, such as the size label.
      EXPECT_EQ(look.text, caption ? caption->text : "");
      EXPECT_EQ(look.font.face, c.texts->font.face);
      EXPECT_EQ(look.font.points, c.texts->font.points);
      EXPECT_EQ(look.font.charset, c.texts->font.charset);
      if (!(row.look & Look_Fit)) {
        // A width of 0 in a caption row means the layout's width holds; another value replaces it,
        // for a text too long for the place the layout gives.
        EXPECT_EQ(look.width, caption && caption->width != 0 ? caption->width : row.width);
      }
    }
    ASSERT_TRUE(w.form->User_Click("Folder"));
    const auto browsed = w.memory.log.Named("SHBrowseForFolder");
    ASSERT_EQ(browsed.size(), 1u);
    EXPECT_EQ(browsed[0].text, c.texts->browse_title);
    // The folder holds one picture, so row 0 is a.jpg, listed by the browse just done. Its 640 x
    // 480 must appear between the words of the chosen language.
    ASSERT_TRUE(w.form->User_Select("List_1", 0));
    EXPECT_EQ(w.Get<memory::Memory_Label>("lbl_PreSize").text,
              std::string(c.texts->size_word) + "640" + std::string(c.texts->size_between) + "480");
    w.memory.profile.Set_Folder_Writable("C:\\Plinvar", false);
    // Ends runs the action and tells whether it ended the process. A save that fails must leave
    // the dialog running, which also lets the second save below use the same dialog.
    EXPECT_FALSE(w.Ends([&] { w.form->User_Click("cmd_OK"); }));
    ASSERT_EQ(w.memory.toolkit.messages.size(), 1u);
    // rfind with position 0 tests the start of the string. The rest of the message is not fixed by
    // the language table, as it names the settings file's path.
    EXPECT_EQ(w.memory.toolkit.messages[0].text.rfind(c.texts->save_failed, 0), 0u);
    EXPECT_EQ(w.memory.toolkit.messages[0].caption, "Plinvar");
    w.memory.profile.Set_Folder_Writable("C:\\Plinvar", true);
    EXPECT_TRUE(w.Ends([&] { w.form->User_Click("cmd_OK"); }));
    EXPECT_EQ(w.Ini_Value("画像の設定"), "1");
    // The folder chosen in the browser reaches the file through the save, under the same Japanese
    // key for the English dialog too.
    EXPECT_EQ(w.Ini_Value("画像のﾌｫﾙﾀﾞ"), "C:\\Pics");
  }
}

// Both tables give a text to the same controls, each a label or a button of the layout, once:
// a control left out of one language would open empty in it. Every caption begins with the
// program's name, and no two languages share one, so a running copy tells which it is.
TEST(Dialog_Texts, Every_Language_Names_The_Same_Controls_Once) {
  for (const Dialog_Texts* texts : Dialog_Languages) {
    SCOPED_TRACE(texts->caption);
    EXPECT_EQ(texts->caption.rfind("Plinvar", 0), 0u);
    // Equal sizes are asserted first because the loop reads the Japanese table at the same index.
    // The tables must therefore agree in order as well as in content: a new caption goes to the
    // same position in each.
    ASSERT_EQ(texts->captions.size(), Japanese_Texts.captions.size());
    for (std::size_t i = 0; i < texts->captions.size(); ++i) {
      const Caption_Row& caption = texts->captions[i];
      SCOPED_TRACE(std::string(caption.name) + " " + std::to_string(caption.index));
      EXPECT_EQ(caption.name, Japanese_Texts.captions[i].name);
      EXPECT_EQ(caption.index, Japanese_Texts.captions[i].index);
      // Looking the name up in the layout catches a misspelt caption row, which would match no
      // control and leave its text unused.
      const Layout_Row* row = Layout_Find(caption.name, caption.index);
      ASSERT_NE(row, nullptr);
      EXPECT_TRUE(row->kind == Kind_Label || row->kind == Kind_Button);
      EXPECT_FALSE(caption.text.empty());
      // Comparing with the earlier rows of the same table is enough to find a pair given twice, as
      // each pair is met once when its later row is reached.
      for (std::size_t j = 0; j < i; ++j)
        EXPECT_FALSE(texts->captions[j].name == caption.name &&
                     texts->captions[j].index == caption.index);
    }
  }
  EXPECT_NE(Japanese_Texts.caption, English_Texts.caption);
  // The Japanese table widens nothing: the layout is made for its texts.
  for (const Caption_Row& caption : Japanese_Texts.captions) EXPECT_EQ(caption.width, 0);
}

// The table itself, where it says what the dialog must show: a few rows read back by name.
TEST(Dialog_Window, Controls_Sit_Where_The_Dialog_Shows_Them) {
  // The figures here are written out, not taken from Dialog_Layout. The test that walks the table
  // follows any change made to it; this one fails when a changed row moves or resizes one of these
  // controls.
  Dialog_World w;
  w.Open();
  EXPECT_EQ(w.Box("Pic_C").Width(), 549);
  EXPECT_EQ(w.Box("Pic_C").Height(), 349);
  EXPECT_EQ(w.Box("Pic_C").Border_Style(), Border::Fixed_Single);
  EXPECT_EQ(w.Box("Pic_1(1)").Left(), 200);
  EXPECT_EQ(w.Box("Pic_1(1)").Width(), 333);
  EXPECT_EQ(w.Box("Pic_K").Back_Color(), Rgb_Of(224, 224, 224));
  EXPECT_EQ(w.Box("Pic_F").Back_Color(), Rgb_Of(128, 128, 128));
  EXPECT_FALSE(w.Box("Pic_F").visible);
  // Hidden, but still in use: Back_Tile copies the panels' texture from this box's bitmap, so it
  // must keep its size and picture while it is out of sight.
  EXPECT_FALSE(w.Box("Pic_Mbl").visible);
  // Pic_Mbl takes the size of the tile it holds.
  EXPECT_EQ(w.Box("Pic_Mbl").Width(), 556);
  EXPECT_EQ(w.Box("Pic_Mbl").Height(), 20);
  const auto& ok = w.Get<memory::Memory_Button>("cmd_OK");
  EXPECT_EQ(ok.text, "設定");
  EXPECT_EQ(ok.left, 356);
  EXPECT_EQ(ok.top, 308);
  EXPECT_EQ(ok.width, 89);
  EXPECT_EQ(w.Get<memory::Memory_Button>("cmd_Can").text, "ｷｬﾝｾﾙ");
  EXPECT_EQ(w.Get<memory::Memory_Button>("Folder").text, "画像をﾌｫﾙﾀﾞで指定...");
  const auto& on = w.Get<Memory_Label>("lbl_G(1)");
  EXPECT_EQ(on.text, "On");
  EXPECT_TRUE(on.font.underline);
  EXPECT_TRUE(on.transparent);
  EXPECT_EQ(w.Get<Memory_Label>("lbl(18)").text, "曲目をﾘﾋﾟｰﾄ");
  EXPECT_FALSE(w.Get<Memory_Label>("lbl(18)").font.underline);
  const auto& count = w.Get<Memory_Label>("lbl_Kei");
  EXPECT_EQ(count.align, Align::Right);
  EXPECT_EQ(count.border, Border::Fixed_Single);
  EXPECT_EQ(count.back_color, Rgb_Of(224, 224, 224));
  EXPECT_TRUE(w.Get<memory::Memory_List_Box>("List_1").sorted);
  const auto& line = w.Get<memory::Memory_Line>("Line2");
  EXPECT_EQ(line.x1, 160);
  EXPECT_EQ(line.y2, 84);
}

TEST(Dialog_Window, Credit_And_Link_Labels_Take_The_Size_Of_Their_Text) {
  Dialog_World w;
  w.Open();
  const auto& credit = w.Get<Memory_Label>("lbl(9)");
  EXPECT_EQ(credit.text, "Designed by " PLINVAR_DESIGNER " Ver.1.1.0");
  // Measured with the label's own font and text, so the check holds whatever the length of the
  // names the macros put into the string.
  EXPECT_EQ(credit.width, memory::Text_Width(credit.font, credit.text));
  EXPECT_EQ(credit.height, 13);
  const auto& link = w.Get<Memory_Label>("lbl_URL");
  EXPECT_EQ(link.text, PLINVAR_LINK_ADDRESS);
  EXPECT_EQ(link.width, memory::Text_Width(link.font, link.text));
  EXPECT_TRUE(link.font.underline);
  // A fixed label keeps its size whatever its text.
  EXPECT_EQ(w.Get<Memory_Label>("lbl(5)").width, 76);
}

// ---- Opening ----

TEST(Dialog_Opening, Steps_Run_In_Their_Order_Before_The_Window_Shows) {
  Dialog_World w;
  w.Open();
  const auto& log = w.memory.log;
  // A selection of the calls in the order they must come, not the whole log: other calls may lie
  // between two entries. Each entry is the logged name and its target, with an empty target where
  // the target does not matter.
  const std::vector<std::pair<std::string, std::string>> order = {
      {"Create_Form", "Plinvarの設定"},
      {"Resize", "Plinvarの設定"},
      {"Move", "Plinvarの設定"},
      {"LB_SETHORIZONTALEXTENT", "List_1"},
      {"BitBlt", "Pic_C.bitmap"},
      {"BitBlt", "Pic_1(0).bitmap"},
      {"BitBlt", "Pic_1(1).bitmap"},
      {"BitBlt", "Pic_1(2).bitmap"},
      {"DrawEdge", "Pic_K.bitmap"},
      {"Set_Text", "Folder_Path"},
      {"Clear", "List_1"},
      {"Set_Text", "lbl_PreSize"},
      {"Set_Back_Color", "Pic_kind(0)"},
      {"Set_Back_Color", "Pic_kind(3)"},
      {"Set_Back_Color", "Pic_G(0)"},
      {"Set_Enabled", "Pic_Rdm_Seq(0)"},
      {"Set_Back_Color", "Pic_Rdm_Seq(0)"},
      {"Set_Back_Color", "Pic_Size(1)"},
      {"Set_Back_Color", "Pic_BGM(1)"},
      {"Set_Text", "BGM_Repeat"},
      {"Add_Item", "BGM_Repeat"},
      {"DrawEdge", "Pic_K.bitmap"},
      {"Set_Pointer", "Pic_G(0)"},
      {"GetCursorPos", ""},
      {"GetWindowRect", ""},
      {"DrawAnimatedRects", ""},
      {"Set_Screen_Pointer", ""},
      {"Show_Modal", "Plinvarの設定"},
  };
  // Each search starts one past the previous hit. An entry listed twice, such as DrawEdge on
  // Pic_K, thus needs two calls at two places. Index_Of gives -1 when nothing is found, which is
  // below at and stops the test.
  long at = 0;
  for (const auto& [name, target] : order) {
    const long found = log.Index_Of(name, target, at);
    ASSERT_GE(found, at) << name << " " << target << " missing or out of order";
    at = found + 1;
  }
  // The first change of the screen pointer sets 0, the default pointer, after the zoom has been
  // drawn and before the modal show.
  EXPECT_EQ(log.calls[log.Index_Of("Set_Screen_Pointer")].args, std::vector<double>{0});
  // The window shows only when the opening is over.
  EXPECT_EQ(log.Index_Of("Show"), -1);
}

TEST(Dialog_Opening, List_Scrolls_Sideways_Over_469_Pixels) {
  Dialog_World w;
  w.Open();
  // The dialog's own figure and the one the list box received must agree, so a change to one
  // without the other fails.
  EXPECT_EQ(w.dialog->List_Extent, 469);
  const auto& list = w.Get<memory::Memory_List_Box>("List_1");
  EXPECT_EQ(list.horizontal_extent, 469);
  // The list's drawing area is 165 pixels wide inside its border.
  EXPECT_EQ(list.Scroll_Range(), 469 - 165);
}

// Back_Tile's strict tests: the last row starts at the first y beyond the height, the last
// column at the first x beyond the width.
TEST(Dialog_Opening, Tile_Rows_And_Columns_Start_Afresh_On_Each_Panel) {
  // last_y is the y of the lowest row copied. Pic_C's drawing area is 345 high: 340 is still not
  // beyond it, 360 is the first y that is, so the rows run from 0 to 360, 19 of them in each
  // column.
  const struct {
    const char* target;
    int last_y;
  } cases[] = {{"Pic_C", 360}, {"Pic_1(0)", 120}, {"Pic_1(1)", 300}, {"Pic_1(2)", 100}};
  Dialog_World w;
  w.Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    std::vector<std::vector<double>> copies;
    for (const auto& call : w.memory.log.Named("BitBlt"))
      if (call.target == std::string(c.target) + ".bitmap") {
        EXPECT_EQ(call.text, "Pic_Mbl.bitmap");
        copies.push_back(call.args);
      }
    std::vector<std::vector<double>> expected;
    // The copies must come column by column, each from the top. Every panel here is narrower than
    // the 556 pixels of the tile, so the second column, at 556, is the first beyond the width and
    // the last one made. The arguments are the target's x and y, the size, and the source corner
    // 0, 0.
    for (double x : {0.0, 556.0})
      for (int y = 0; y <= c.last_y; y += 20) expected.push_back({x, double(y), 556, 20, 0, 0});
    EXPECT_EQ(copies, expected);
    // The panel's own top-left pixel is the tile's.
    const Pixel_Buffer& bitmap = w.Box(c.target).bitmap;
    EXPECT_EQ(bitmap.At(0, 0), Tile_Color(0, 0));
    // The bottom right pixel is traced back into the tile by the remainders. For Pic_C it is 544,
    // 344, which is the tile's 544, 4.
    EXPECT_EQ(bitmap.At(bitmap.width - 1, bitmap.height - 1),
              Tile_Color((bitmap.width - 1) % 556, (bitmap.height - 1) % 20));
  }
  // Pic_C's 545 x 345 drawing area shows the tile repeated down and cut at the right.
  const Pixel_Buffer& pic_c = w.Box("Pic_C").bitmap;
  ASSERT_EQ(pic_c.width, 545);
  // 19 and 20 lie on either side of the first seam between rows, 344 and 544 are the last row and
  // column; an offset that was one pixel out would show at one of them.
  for (int y : {0, 19, 20, 173, 344})
    for (int x : {0, 300, 544}) EXPECT_EQ(pic_c.At(x, y), Tile_Color(x, y % 20)) << x << "," << y;
}

TEST(Dialog_Opening, Back_Tile_Ends_Past_Exact_Multiples_And_On_An_Empty_Tile) {
  // With a height of 40, y = 40 is not beyond it, so one more row follows at 60; with a width of
  // 556, x = 556 is likewise followed by 1112. That makes 3 columns of 4 rows. Even a 1 x 1 target
  // gets two rows and two columns, four copies.
  const struct {
    float width, height;
    std::vector<std::pair<int, int>> copies;
  } cases[] = {
      {1, 1, {{0, 0}, {0, 20}, {556, 0}, {556, 20}}},
      {556,
       40,
       {{0, 0},
        {0, 20},
        {0, 40},
        {0, 60},
        {556, 0},
        {556, 20},
        {556, 40},
        {556, 60},
        {1112, 0},
        {1112, 20},
        {1112, 40},
        {1112, 60}}},
  };
  for (const auto& c : cases) {
    Dialog_World w;
    w.Open();
    Memory_Surface& target = w.Box("Pic_K");
    target.Resize(c.width, c.height);
    // The opening has already tiled the panels; clearing the log leaves just the copies made by
    // the direct call that follows.
    w.memory.log.calls.clear();
    w.dialog->Back_Tile(target);
    std::vector<std::pair<int, int>> got;
    for (const auto& call : w.memory.log.Named("BitBlt"))
      got.emplace_back(int(call.args[0]), int(call.args[1]));
    EXPECT_EQ(got, c.copies) << c.width << " x " << c.height;
  }
  Dialog_World w;
  w.Open();
  // A tile 0 pixels wide gives nothing to step by from column to column: x would stay at 0 and
  // never pass the panel's width. Back_Tile must see this and make no copy at all.
  w.Box("Pic_Mbl").Resize(0, 20);
  w.memory.log.calls.clear();
  w.dialog->Back_Tile(w.Box("Pic_C"));
  EXPECT_TRUE(w.memory.log.Named("BitBlt").empty());
}

TEST(Dialog_Opening, Preview_Box_Has_A_Raised_Edge_And_The_Size_Label_Is_Empty) {
  Dialog_World w;
  w.Open();
  const auto edges = w.memory.log.Named("DrawEdge");
  int on_preview = 0;
  for (const auto& call : edges)
    if (call.target == "Pic_K.bitmap") {
      ++on_preview;
      // The whole 100 x 100 box, then DrawEdge's flags: 5 is EDGE_RAISED and 15 is BF_RECT, all
      // four sides.
      EXPECT_EQ(call.args, (std::vector<double>{0, 0, 100, 100, 5, 15}));
    }
  // The edge is drawn twice on opening: once after the panels are tiled and again after the repeat
  // box is filled, as the list of opening steps shows.
  EXPECT_EQ(on_preview, 2);
  const Pixel_Buffer& preview = w.Box("Pic_K").bitmap;
  EXPECT_EQ(preview.At(0, 0), Light);
  EXPECT_EQ(preview.At(99, 99), Dark);
  EXPECT_EQ(preview.At(50, 50), Rgb_Of(224, 224, 224));
  EXPECT_EQ(w.Get<Memory_Label>("lbl_PreSize").text, "");
}

TEST(Dialog_Opening, List_Shows_The_Image_List_By_Name_With_Its_Count) {
  {
    Dialog_World w;
    w.module.Image_Folder = "C:\\Pics";
    // Names start at index 1 and entry 0 stays unused, so File_Count is 4 for a vector of five. A
    // list built from index 0 would gain an empty row.
    w.module.File_Name = {"", "C:\\Pics\\b.JPG", "C:\\Pics\\A.bmp", "C:\\Pics\\C.gif",
                          "C:\\Pics\\a2.wmf"};
    w.module.File_Count = 4;
    w.Open();
    const auto& list = w.Get<memory::Memory_List_Box>("List_1");
    // The list keeps its own order: alphabetical without regard to case.
    EXPECT_EQ(list.rows, (std::vector<std::string>{"A.bmp", "a2.wmf", "b.JPG", "C.gif"}));
    EXPECT_EQ(w.Get<Memory_Label>("lbl_Kei").text, "4");
    EXPECT_EQ(w.Get<Memory_Label>("Folder_Path").text, "C:\\Pics");
  }
  {
    Dialog_World w;
    w.Open();
    EXPECT_TRUE(w.Get<memory::Memory_List_Box>("List_1").rows.empty());
    EXPECT_EQ(w.Get<Memory_Label>("lbl_Kei").text, "");  // an empty list leaves it empty
  }
}

// The looks of a box: its fill in the middle and the colours of its edge at the corners.
struct Box_Look {
  Rgb middle, top_left, bottom_right;
  // Compares all three colours at once, so one EXPECT_EQ covers a box's whole look.
  friend bool operator==(const Box_Look&, const Box_Look&) = default;
};
// A switch box has a drawing area of 13 x 13 pixels, numbered 0 to 12: 6, 6 is its centre, well
// inside the two-pixel edge, and 12, 12 its last pixel. On a box of another size these points
// would no longer mean the middle and the corner.
Box_Look Look_Of(const Memory_Surface& box) {
  return {box.bitmap.At(6, 6), box.bitmap.At(0, 0), box.bitmap.At(12, 12)};
}
// Lets a failed comparison print the three colours in hexadecimal instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Box_Look& l) {
  return out << std::hex << l.middle << "/" << l.top_left << "/" << l.bottom_right;
}
// The selected look: the fill differs by switch, while the edge is dark at the top left and bright
// at the bottom right. Raised below is the reverse, with one grey fill for every unselected box.
const Box_Look Sunken(Rgb fill) { return {fill, Shadow, Highlight}; }
const Box_Look Raised = {Rgb_Of(192, 192, 192), Light, Dark};
// Plain white at all three points: neither a fill nor an edge has been drawn on the box.
const Box_Look As_Made = {Rgb_Of(255, 255, 255), Rgb_Of(255, 255, 255), Rgb_Of(255, 255, 255)};

TEST(Dialog_Opening, Kind_Boxes_Show_On_Only_For_Exactly_1) {
  Dialog_World w;
  w.module.Kind_On = {1, 0, 2, -1};
  w.Open();
  const Rgb yellow = Rgb_Of(255, 255, 0);
  EXPECT_EQ(Look_Of(w.Box("Pic_kind(0)")), Sunken(yellow));
  EXPECT_EQ(Look_Of(w.Box("Pic_kind(1)")), Raised);
  EXPECT_EQ(Look_Of(w.Box("Pic_kind(2)")), Raised);
  EXPECT_EQ(Look_Of(w.Box("Pic_kind(3)")), Raised);
  // Drawing only reads the values. The 2 and the -1 must stay as they were and not be turned into
  // 0 or 1 by being shown.
  EXPECT_EQ(w.module.Kind_On, (std::array<std::int16_t, 4>{1, 0, 2, -1}));
}

TEST(Dialog_Opening, Switches_Show_The_Settings_Read_From_The_File) {
  Dialog_World w;
  w.Ini({"画像の設定=1", "画像ﾁｪﾝｼﾞの順序=1", "画像のｻｲｽﾞ=0", "BGM有無=0", "BGMﾘﾋﾟｰﾄ=7"});
  // Loading comes first, since Open draws the switches from the module's fields and does not read
  // them from the file here. In each pair the box whose index equals the value is the sunken one:
  // an order of 1 sinks Pic_Rdm_Seq(1).
  Setting_Load(w.module, w.platform);
  w.Open();
  const Rgb red = Rgb_Of(255, 0, 0), yellow = Rgb_Of(255, 255, 0);
  EXPECT_EQ(Look_Of(w.Box("Pic_G(1)")), Sunken(red));
  EXPECT_EQ(Look_Of(w.Box("Pic_G(0)")), Raised);
  EXPECT_EQ(Look_Of(w.Box("Pic_Rdm_Seq(1)")), Sunken(yellow));
  EXPECT_EQ(Look_Of(w.Box("Pic_Rdm_Seq(0)")), Raised);
  EXPECT_EQ(Look_Of(w.Box("Pic_Size(0)")), Sunken(yellow));
  EXPECT_EQ(Look_Of(w.Box("Pic_Size(1)")), Raised);
  EXPECT_EQ(Look_Of(w.Box("Pic_BGM(0)")), Sunken(yellow));
  EXPECT_EQ(Look_Of(w.Box("Pic_BGM(1)")), Raised);
  EXPECT_EQ(w.Get<memory::Memory_Combo_Box>("BGM_Repeat").text, "7");
  EXPECT_TRUE(w.Get<memory::Memory_List_Box>("List_1").enabled);
}

TEST(Dialog_Opening, An_Order_Mode_Of_2_Leaves_Both_Boxes_As_Made_And_Is_Saved_Back) {
  Dialog_World w;
  w.Ini({"画像ﾁｪﾝｼﾞの順序=2"});
  Setting_Load(w.module, w.platform);
  ASSERT_EQ(w.module.Order_Mode, 2);
  w.Open();
  for (const char* box : {"Pic_Rdm_Seq(0)", "Pic_Rdm_Seq(1)"}) {
    const Pixel_Buffer& pixels = w.Box(box).bitmap;
    // Every pixel is compared, not just the three points Look_Of takes, so an edge drawn anywhere
    // on the box would fail.
    for (Rgb p : pixels.pixels) ASSERT_EQ(p, Rgb_Of(255, 255, 255)) << box;
  }
  EXPECT_TRUE(w.Ends([&] { w.form->User_Click("cmd_OK"); }));
  EXPECT_EQ(w.Ini_Value("画像ﾁｪﾝｼﾞの順序"), "2");
}

TEST(Dialog_Opening, Repeat_Box_Gets_Its_Text_Then_100_Rows_Formatted_Two_Digit) {
  for (const std::int16_t track : {0, 7, 42, -3}) {
    Dialog_World w;
    w.module.Repeat_Track = track;
    w.Open();
    const auto& repeat = w.Get<memory::Memory_Combo_Box>("BGM_Repeat");
    // Track 0 stands for no choice and shows as an empty text. -3 has no row of its own, yet it is
    // shown as it is, because the text is set apart from the rows.
    EXPECT_EQ(repeat.text, track == 0 ? "" : std::to_string(track));
    ASSERT_EQ(repeat.rows.size(), 100u);
    // Row 0 is empty and row n holds n, so a row's index is the track it selects. The tests that
    // choose row 12 or row 0 depend on this.
    EXPECT_EQ(repeat.rows[0], "");
    EXPECT_EQ(repeat.rows[1], "1");
    EXPECT_EQ(repeat.rows[10], "10");
    EXPECT_EQ(repeat.rows[99], "99");
  }
}

TEST(Dialog_Opening, Hand_A_Goes_To_The_Switches_Buttons_List_And_Kinds_In_Order) {
  Dialog_World w;
  w.Open();
  std::vector<std::string> handed;
  // The log holds the pointers handed out by a call while the dialog opens, and the list below
  // must match it entirely: a control added to or dropped from that step fails the test.
  for (const auto& call : w.memory.log.Named("Set_Pointer")) {
    EXPECT_EQ(call.args, std::vector<double>{PLINVAR_CURSOR_HAND_A}) << call.target;
    handed.push_back(call.target);
  }
  const std::vector<std::string> order = {
      "Pic_G(0)",       "lbl_G(0)",       "Pic_Rdm_Seq(0)", "lbl_Rdm_Seq(0)", "Pic_Size(0)",
      "lbl_Size(0)",    "Pic_BGM(0)",     "lbl_BGM(0)",     "Pic_G(1)",       "lbl_G(1)",
      "Pic_Rdm_Seq(1)", "lbl_Rdm_Seq(1)", "Pic_Size(1)",    "lbl_Size(1)",    "Pic_BGM(1)",
      "lbl_BGM(1)",     "cmd_Can",        "List_1",         "Folder",         "BGM_Repeat",
      "Cmd_Clr",        "Pic_kind(0)",    "lbl_Kind(0)",    "Pic_kind(1)",    "lbl_Kind(1)",
      "Pic_kind(2)",    "lbl_Kind(2)",    "Pic_kind(3)",    "lbl_Kind(3)"};
  EXPECT_EQ(handed, order);
  // These two have a pointer without appearing in the calls above, so they got it when the
  // controls were made.
  EXPECT_EQ(w.form->Child("cmd_OK").pointer, PLINVAR_CURSOR_HAND_A);
  EXPECT_EQ(w.form->Child("lbl_URL").pointer, PLINVAR_CURSOR_HAND_B);
  for (const char* plain : {"Pic_C", "lbl(5)", "Pic_K", "lbl_Kei", "Folder_Path", "lbl(18)"})
    EXPECT_EQ(w.form->Child(plain).pointer, 0) << plain;
}

// ---- The zoom ----

struct Animation {
  Rect from, to;
};
// Takes the rectangles out of the logged arguments, 2 to 5 for the start and 6 to 9 for the end,
// each as left, top, right, bottom. The result keeps the order of drawing, so entry 0 is the
// opening zoom and entry 1, if there is one, the closing zoom.
std::vector<Animation> Animations(const memory::Call_Log& log) {
  std::vector<Animation> found;
  for (const auto& call : log.Named("DrawAnimatedRects")) {
    EXPECT_EQ(call.args[1], 3);  // IDANI_CAPTION
    const auto& a = call.args;
    found.push_back({{int(a[2]), int(a[3]), int(a[4]), int(a[5])},
                     {int(a[6]), int(a[7]), int(a[8]), int(a[9])}});
  }
  return found;
}
bool Same(const Rect& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(Dialog_Zoom, Opens_From_The_Pointer_And_Closes_Back_To_It) {
  const struct {
    bool readable;
    std::int32_t x, y;
    std::int16_t zoom_x, zoom_y;
  } cases[] = {
      {true, 700, 500, 700, 500},
      {false, 700, 500, 0, 0},     // unreadable: the screen's top-left corner
      {true, 40000, 300, 0, 300},  // beyond 16 bits: that coordinate keeps its 0
      {true, -5, -32768, -5, -32768},
  };
  for (const auto& c : cases) {
    Dialog_World w;
    w.memory.toolkit.cursor_readable = c.readable;
    w.memory.toolkit.cursor_x = c.x;
    w.memory.toolkit.cursor_y = c.y;
    w.Open();
    // The pointer's place is kept in the module in 16 bits, each coordinate converted by itself.
    // 40000 exceeds 32767 and leaves x at 0 while y still takes its 300; -32768 is the lowest
    // value that fits and is kept.
    EXPECT_EQ(w.module.Zoom_X, c.zoom_x);
    EXPECT_EQ(w.module.Zoom_Y, c.zoom_y);
    EXPECT_TRUE(w.Ends([&] { w.form->User_Click("cmd_Can"); }));
    const auto animations = Animations(w.memory.log);
    ASSERT_EQ(animations.size(), 2u);
    // The anchor is a rectangle of no size, left equal to right and top equal to bottom, so the
    // window seems to grow out of one point and shrink back into it.
    const Rect anchor{c.zoom_x, c.zoom_y, c.zoom_x, c.zoom_y};
    const Rect window{234, 196, 234 + 557, 196 + 376};
    EXPECT_TRUE(Same(animations[0].from, anchor));
    EXPECT_TRUE(Same(animations[0].to, window));
    EXPECT_TRUE(Same(animations[1].from, window));
    EXPECT_TRUE(Same(animations[1].to, anchor));
  }
}

// ---- The switches ----

struct Switch_Case {
  const char* boxes;
  const char* captions;
  // A pointer to member lets a single test read four different fields, as w.module.*s.setting.
  std::int16_t Plinvar_B::*setting;
  Rgb selected;
};
// Only the image switch is red when selected; the other three are yellow. The base names get their
// index from Member, which makes "Pic_G(1)" from "Pic_G" and 1.
const Switch_Case Switch_Cases[] = {
    {"Pic_G", "lbl_G", &Plinvar_B::Image_On, Rgb_Of(255, 0, 0)},
    {"Pic_Rdm_Seq", "lbl_Rdm_Seq", &Plinvar_B::Order_Mode, Rgb_Of(255, 255, 0)},
    {"Pic_Size", "lbl_Size", &Plinvar_B::Size_Mode, Rgb_Of(255, 255, 0)},
    {"Pic_BGM", "lbl_BGM", &Plinvar_B::Bgm_Mode, Rgb_Of(255, 255, 0)},
};
std::string Member(const char* name, int i) {
  return std::string(name) + "(" + std::to_string(i) + ")";
}

TEST(Dialog_Switches, A_Box_Or_Its_Caption_Selects_That_Side_Without_Toggling) {
  for (const Switch_Case& s : Switch_Cases) {
    for (const bool by_caption : {false, true}) {
      for (const int side : {0, 1}) {
        Dialog_World w;
        w.module.Image_On = 1;  // everything enabled
        w.Open();
        const std::string clicked = Member(by_caption ? s.captions : s.boxes, side);
        SCOPED_TRACE(clicked);
        // Twice: a click on the selected side draws the same looks and writes the same value.
        for (int times = 0; times < 2; ++times) {
          // The second click must be accepted too. On side 0 of the image switch this shows that
          // the switch stays usable after it has disabled the controls that depend on it.
          ASSERT_TRUE(w.form->User_Click(clicked));
          EXPECT_EQ(w.module.*s.setting, side);
          EXPECT_EQ(Look_Of(w.Box(Member(s.boxes, side))), Sunken(s.selected));
          // side ^ 1 is the other box of the pair: 0 gives 1 and 1 gives 0.
          EXPECT_EQ(Look_Of(w.Box(Member(s.boxes, side ^ 1))), Raised);
        }
      }
    }
  }
}

TEST(Dialog_Switches, Edges_Are_Drawn_Over_The_Whole_Inside_Of_The_Box) {
  Dialog_World w;
  w.module.Image_On = 1;
  w.Open();
  w.memory.log.calls.clear();
  w.form->User_Click("lbl_Size(0)");
  const auto edges = w.memory.log.Named("DrawEdge");
  // One click draws two boxes, the one chosen and its partner, and touches no other switch.
  ASSERT_EQ(edges.size(), 2u);
  EXPECT_EQ(edges[0].target, "Pic_Size(0).bitmap");
  // A rectangle of 13 x 13, then 10 for EDGE_SUNKEN and 15 for all four sides; the partner has 5,
  // EDGE_RAISED. Both edges are two pixels thick.
  EXPECT_EQ(edges[0].args, (std::vector<double>{0, 0, 13, 13, 10, 15}));
  EXPECT_EQ(edges[1].target, "Pic_Size(1).bitmap");
  EXPECT_EQ(edges[1].args, (std::vector<double>{0, 0, 13, 13, 5, 15}));
  // The fill comes before the edge on each box.
  EXPECT_LT(w.memory.log.Index_Of("Set_Back_Color", "Pic_Size(0)"),
            w.memory.log.Index_Of("DrawEdge", "Pic_Size(0).bitmap"));
  // Inner lines of the edges, one pixel in.
  const Pixel_Buffer& chosen = w.Box("Pic_Size(0)").bitmap;
  EXPECT_EQ(chosen.At(1, 1), Dark);
  EXPECT_EQ(chosen.At(11, 11), Light);
  const Pixel_Buffer& other = w.Box("Pic_Size(1)").bitmap;
  EXPECT_EQ(other.At(1, 1), Highlight);
  EXPECT_EQ(other.At(11, 11), Shadow);
  // The first pixel inside the two lines of the edge already shows the fill.
  EXPECT_EQ(other.At(2, 2), Rgb_Of(192, 192, 192));
}

// Serves both as the set of controls the image switch governs and as the exact order in which it
// enables or disables them. A control that joins them must be put here at the place where its call
// comes.
const std::vector<std::string> Dependents = {
    "Pic_Rdm_Seq(0)", "lbl_Rdm_Seq(0)", "Pic_Size(0)", "lbl_Size(0)", "Pic_BGM(0)",  "lbl_BGM(0)",
    "Pic_Rdm_Seq(1)", "lbl_Rdm_Seq(1)", "Pic_Size(1)", "lbl_Size(1)", "Pic_BGM(1)",  "lbl_BGM(1)",
    "Pic_kind(0)",    "lbl_Kind(0)",    "Pic_kind(1)", "lbl_Kind(1)", "Pic_kind(2)", "lbl_Kind(2)",
    "Pic_kind(3)",    "lbl_Kind(3)",    "BGM_Repeat",  "List_1",      "Folder",      "Cmd_Clr"};

TEST(Dialog_Switches, Image_Switch_Enables_The_Dependent_Controls_In_Order) {
  Dialog_World w;
  w.Open();
  for (const auto& [click, enabled] :
       std::vector<std::pair<std::string, bool>>{{"lbl_G(1)", true}, {"Pic_G(0)", false}}) {
    SCOPED_TRACE(click);
    // Both clicks are made in the same dialog, so the log is emptied before each; otherwise the
    // calls of the opening or of the first click would be counted again.
    w.memory.log.calls.clear();
    ASSERT_TRUE(w.form->User_Click(click));
    std::vector<std::string> order;
    for (const auto& call : w.memory.log.Named("Set_Enabled")) {
      EXPECT_EQ(call.args, std::vector<double>{enabled ? 1.0 : 0.0});
      order.push_back(call.target);
    }
    EXPECT_EQ(order, Dependents);
    for (const auto& name : Dependents) EXPECT_EQ(w.form->Child(name).enabled, enabled) << name;
    // Never the image switch, the buttons or the preview.
    for (const char* kept : {"Pic_G(0)", "Pic_G(1)", "lbl_G(0)", "lbl_G(1)", "cmd_OK", "cmd_Can",
                             "Pic_K", "lbl_PreSize", "Folder_Path"})
      EXPECT_TRUE(w.form->Child(kept).enabled) << kept;
  }
}

TEST(Dialog_Switches, Disabled_Controls_Ignore_The_Mouse_And_Keep_Their_Looks) {
  Dialog_World w;  // Image_On 0: the dependents open disabled, drawn all the same
  w.Open();
  EXPECT_EQ(Look_Of(w.Box("Pic_Size(1)")), Sunken(Rgb_Of(255, 255, 0)));
  const Box_Look before = Look_Of(w.Box("Pic_Size(0)"));
  // The User_ calls return false when the control is disabled and the action never reaches the
  // dialog.
  EXPECT_FALSE(w.form->User_Click("lbl_Size(0)"));
  EXPECT_FALSE(w.form->User_Click("Pic_Size(0)"));
  EXPECT_FALSE(w.form->User_Click("Pic_BGM(0)"));
  EXPECT_FALSE(w.form->User_Type("BGM_Repeat", "5"));
  EXPECT_FALSE(w.form->User_Choose("BGM_Repeat", 3));
  EXPECT_EQ(w.module.Size_Mode, 1);
  EXPECT_EQ(w.module.Bgm_Mode, 1);
  EXPECT_EQ(Look_Of(w.Box("Pic_Size(0)")), before);
  EXPECT_EQ(w.Get<memory::Memory_Combo_Box>("BGM_Repeat").text, "");
  // The image switch stays usable, and turning it on frees the rest.
  EXPECT_TRUE(w.form->User_Click("Pic_G(1)"));
  EXPECT_TRUE(w.form->User_Click("lbl_Size(0)"));
  EXPECT_EQ(w.module.Size_Mode, 0);
}

TEST(Dialog_Switches, Values_Other_Than_0_And_1_Find_No_Box) {
  for (const std::int16_t value : {2, -1, 300}) {
    Dialog_World w;
    // None of the three values is the index of a box, so neither side is drawn and both stay
    // white. 300 also shows that the value is not cut to 8 bits on its way.
    w.module.Image_On = value;
    w.module.Bgm_Mode = value;
    w.Open();
    for (const char* box : {"Pic_G(0)", "Pic_G(1)", "Pic_BGM(0)", "Pic_BGM(1)"})
      EXPECT_EQ(Look_Of(w.Box(box)), As_Made) << box << " " << value;
    // Every image value but 0 enables the controls.
    EXPECT_TRUE(w.form->Child("List_1").enabled) << value;
    EXPECT_EQ(w.module.Image_On, value);
  }
}

// ---- Save, cancel, the close box ----

TEST(Dialog_Save, Without_A_File_Writes_The_Ten_Keys_In_Order) {
  Dialog_World w;
  w.Open();
  // The test starts without a file, so what is compared below comes wholly from this save.
  ASSERT_FALSE(w.memory.profile.File_Bytes(Ini_File));
  EXPECT_TRUE(w.Ends([&] { w.form->User_Click("cmd_OK"); }));
  // Nothing was loaded, so these are the values a fresh module holds: images off, order 0, size 1,
  // all four kinds on, BGM 1 and track 0. The comparison is byte for byte, line ends and order of
  // keys included.
  EXPECT_EQ(w.Ini_Text(),
            "[Section]\r\n画像の設定=0\r\n画像のﾌｫﾙﾀﾞ=\r\n画像ﾁｪﾝｼﾞの順序=0\r\n画像のｻｲｽﾞ=1\r\n"
            "画像種類_0=1\r\n画像種類_1=1\r\n画像種類_2=1\r\n画像種類_3=1\r\nBGM有無=1\r\n"
            "BGMﾘﾋﾟｰﾄ=0\r\n");
  // Written, then closed (its unload zooms back), then the end.
  const auto& log = w.memory.log;
  EXPECT_LT(log.Index_Of("Close", "Plinvarの設定"), log.Index_Of("End_Process"));
  EXPECT_TRUE(w.form->closed);
  EXPECT_EQ(Animations(log).size(), 2u);
}

TEST(Dialog_Save, Writes_What_The_Switches_Folder_And_Repeat_Box_Hold) {
  Dialog_World w;
  w.module.Image_Folder = "C:\\写真";
  w.module.Kind_On = {1, 0, 1, 0};
  w.Open();
  // The image switch has to come first: until it is on, the other three switches and the repeat
  // box are disabled and their clicks would return false.
  for (const char* click : {"lbl_G(1)", "Pic_Rdm_Seq(1)", "lbl_Size(0)", "Pic_BGM(0)"})
    ASSERT_TRUE(w.form->User_Click(click));
  ASSERT_TRUE(w.form->User_Choose("BGM_Repeat", 12));
  EXPECT_TRUE(w.Ends([&] { w.form->User_Click("cmd_OK"); }));
  EXPECT_EQ(w.Ini_Text(),
            "[Section]\r\n画像の設定=1\r\n画像のﾌｫﾙﾀﾞ=C:\\写真\r\n画像ﾁｪﾝｼﾞの順序=1\r\n"
            "画像のｻｲｽﾞ=0\r\n画像種類_0=1\r\n画像種類_1=0\r\n画像種類_2=1\r\n画像種類_3=0\r\n"
            "BGM有無=0\r\nBGMﾘﾋﾟｰﾄ=12\r\n");
  // The save reads the repeat box back into the module as well as writing it; until then the
  // choice exists only in the box.
  EXPECT_EQ(w.module.Repeat_Track, 12);
}

TEST(Dialog_Save, Repeat_Text_Reads_Back_Nearest_Even_Or_0) {
  // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and 7.5 gives 8. A text that is no
  // number, or an empty one, gives 0.
  const struct {
    const char* text;
    const char* saved;
  } cases[] = {
      {"12", "12"}, {"abc", "0"}, {"2.5", "2"},     {"7.5", "8"},
      {"3.5", "4"}, {"-3", "-3"}, {"1000000", "5"},  // beyond 16 bits: the track it had
      {"", "0"},    {" 9 ", "9"},
      // Typed with the input method on: full-width digits, sign and point.
      {"１２", "12"}, {"－３", "-3"}, {"２．５", "2"}, {"１２ａ", "0"},
  };
  for (const auto& c : cases) {
    Dialog_World w;
    w.module.Image_On = 1;
    // Starting from 5 separates the two kinds of odd input: text that is not a number is saved as
    // 0, a number too large leaves this 5 in place.
    w.module.Repeat_Track = 5;
    w.Open();
    ASSERT_TRUE(w.form->User_Type("BGM_Repeat", c.text));
    EXPECT_TRUE(w.Ends([&] { w.form->User_Click("cmd_OK"); })) << c.text;
    EXPECT_EQ(w.Ini_Value("BGMﾘﾋﾟｰﾄ"), c.saved) << '"' << c.text << '"';
  }
}

TEST(Dialog_Save, Choosing_The_Empty_Row_Saves_0) {
  Dialog_World w;
  w.module.Image_On = 1;
  // A track other than 0 to begin with, so that a choice which was ignored would save 9 and be
  // noticed.
  w.module.Repeat_Track = 9;
  w.Open();
  ASSERT_TRUE(w.form->User_Choose("BGM_Repeat", 0));
  EXPECT_TRUE(w.Ends([&] { w.form->User_Click("cmd_OK"); }));
  EXPECT_EQ(w.Ini_Value("BGMﾘﾋﾟｰﾄ"), "0");
}

TEST(Dialog_Save, Cleared_Folder_Label_Saves_An_Empty_Folder) {
  Dialog_World w;
  w.module.Image_Folder = "C:\\Pics";
  w.Open();
  // Only the label is changed; the module still holds C:\Pics. The save must take the folder from
  // the label and bring the module into line with it.
  w.dialog->Label_Of("Folder_Path").Set_Text("");
  EXPECT_TRUE(w.Ends([&] { w.form->User_Click("cmd_OK"); }));
  EXPECT_EQ(w.Ini_Value("画像のﾌｫﾙﾀﾞ"), "");
  EXPECT_EQ(w.module.Image_Folder, "");
}

TEST(Dialog_Save, A_File_That_Cannot_Be_Written_Is_Told_And_The_Dialog_Stays) {
  Dialog_World w;
  w.Ini({"画像の設定=0"});
  // The bytes from before the attempt; a failed save must not leave the file half written or
  // emptied.
  const auto old = w.memory.profile.File_Bytes(Ini_File);
  w.memory.profile.Set_Folder_Writable("C:\\Plinvar", false);
  w.Open();
  ASSERT_TRUE(w.form->User_Click("lbl_G(1)"));
  EXPECT_FALSE(w.Ends([&] { w.form->User_Click("cmd_OK"); }));
  ASSERT_EQ(w.memory.toolkit.messages.size(), 1u);
  const auto& message = w.memory.toolkit.messages[0];
  EXPECT_EQ(message.caption, "Plinvar");
  // The message belongs to the dialog's window, so it stands over the dialog and not apart from
  // it.
  EXPECT_EQ(message.owner, w.form->Window_Handle());
  EXPECT_NE(message.text.find("C:\\Plinvar\\Plinvar.ini"), std::string::npos) << message.text;
  EXPECT_FALSE(w.form->closed);
  EXPECT_TRUE(w.form->visible);
  EXPECT_EQ(w.memory.profile.File_Bytes(Ini_File), old);
  // The closing zoom is drawn when the form unloads, so a single animation proves that no unload
  // was begun.
  EXPECT_EQ(Animations(w.memory.log).size(), 1u);  // no closing zoom
  // The user frees the folder and saves again: written, closed, ended.
  w.memory.profile.Set_Folder_Writable("C:\\Plinvar", true);
  EXPECT_TRUE(w.Ends([&] { w.form->User_Click("cmd_OK"); }));
  EXPECT_EQ(w.memory.toolkit.messages.size(), 1u);
  EXPECT_EQ(w.Ini_Value("画像の設定"), "1");
  // The file held only the image key before; the save adds the others as well.
  EXPECT_EQ(w.Ini_Value("BGMﾘﾋﾟｰﾄ"), "0");
  EXPECT_TRUE(w.form->closed);
}

TEST(Dialog_Save, Cancel_After_Changes_Writes_Nothing) {
  // Run without a file and with one: cancelling must neither create the file nor change it.
  for (const bool with_file : {false, true}) {
    Dialog_World w;
    if (with_file) w.Ini({"画像の設定=0", "BGM有無=1"});
    const auto before = w.memory.profile.File_Bytes(Ini_File);
    w.Open();
    for (const char* click : {"lbl_G(1)", "Pic_BGM(0)", "lbl_Size(0)"})
      ASSERT_TRUE(w.form->User_Click(click));
    w.form->User_Type("BGM_Repeat", "4");
    w.dialog->Label_Of("Folder_Path").Set_Text("C:\\Elsewhere");
    EXPECT_TRUE(w.Ends([&] { w.form->User_Click("cmd_Can"); }));
    // Stronger than equal bytes: not even a write of the same value may be attempted.
    EXPECT_TRUE(w.memory.log.Named("WritePrivateProfileString").empty());
    EXPECT_EQ(w.memory.profile.File_Bytes(Ini_File), before);
    EXPECT_TRUE(w.form->closed);
  }
}

// The close box through Main: the modal show comes back and Main ends the process.
TEST(Dialog_Save, Close_Box_After_Changes_Writes_Nothing_And_Main_Ends) {
  // Built by hand without Dialog_World, because here Main itself must make the dialog, show it and
  // end the process. The /c on the command line is what leads Main to the settings.
  Memory_Platform memory;
  memory.toolkit.Set_Screen(1024, 768);
  memory.toolkit.Set_Command_Line("/c");
  memory.files.Folder_Add("C:\\Plinvar");
  Plinvar_B module;
  Platform platform = memory.Seam();
  Live_Windows windows;
  // Queues an action for a given round of the modal loop. The form is looked up when the action
  // runs, since it does not exist yet while the queue is filled, and act is captured by value
  // because it must outlive this call.
  auto user = [&memory](std::function<void(Memory_Form&)> act, long pump) {
    memory.toolkit.Queue(
        {.kind = memory::Scripted_Event::Call,
         .call = [&memory, act] { act(*memory.toolkit.Find_Form("Plinvarの設定")); },
         .at_pump = pump});
  };
  user([](Memory_Form& f) { f.User_Click("lbl_G(1)"); }, 1);
  user([](Memory_Form& f) { f.User_Click("lbl_Rdm_Seq(1)"); }, 2);
  user([](Memory_Form& f) { f.User_Close(); }, 3);
  bool ended = false;
  // On the memory backend the end of the process is an exception. It unwinds out of Main, so the
  // state can still be examined afterwards.
  try {
    Main(platform, module, windows);
  } catch (const Process_Ended&) {
    ended = true;
  }
  EXPECT_TRUE(ended);
  EXPECT_EQ(module.Image_On, 1);  // changed in memory only
  EXPECT_TRUE(memory.log.Named("WritePrivateProfileString").empty());
  EXPECT_FALSE(memory.profile.File_Bytes(Ini_File));
  // The modal loop stops in the very round that closes the form; a higher count would mean it went
  // on waiting for events.
  EXPECT_EQ(memory.toolkit.pumps, 3);
  const auto& log = memory.log;
  EXPECT_LT(log.Index_Of("Close", "Plinvarの設定"), log.Index_Of("End_Process"));
  EXPECT_EQ(Animations(log).size(), 2u);
}

// ---- The keyboard ----

using memory::Dialog_Key;

// The name of what has the focus; "" for none.
std::string Focus_Of(const Memory_Form& form) {
  const memory::Memory_Element* focused = form.Focused();
  return focused ? focused->name : "";
}

// Tab until the control has the focus; false when a round of the dialog never reaches it.
bool Tab_To(Memory_Form& form, const std::string& name) {
  // Looks before it presses Tab, so an empty name is met at once on a fresh form. Counting up to
  // and including the number of focus stops allows for the first Tab, which only brings the focus
  // in from the form.
  for (std::size_t i = 0; i <= form.focus_order.size(); ++i) {
    if (Focus_Of(form) == name) return true;
    form.User_Key(Dialog_Key::Tab);
  }
  return Focus_Of(form) == name;
}

// The order of the Tab key, beginning with the save button, not the order of the layout or of the
// pointers. Of the labels only the link can be reached; the captions of the switches are passed
// over.
const std::vector<std::string> Tab_Order = {
    "cmd_OK",         "cmd_Can",        "lbl_URL",     "Pic_G(0)",    "Pic_G(1)",
    "Pic_Rdm_Seq(0)", "Pic_Rdm_Seq(1)", "Pic_Size(0)", "Pic_Size(1)", "Pic_BGM(0)",
    "Pic_BGM(1)",     "BGM_Repeat",     "List_1",      "Pic_kind(0)", "Pic_kind(1)",
    "Pic_kind(2)",    "Pic_kind(3)",    "Folder",      "Cmd_Clr"};

TEST(Dialog_Keys, Tab_And_Shift_Tab_Go_Round_The_Controls_A_User_Can_Reach) {
  const struct {
    std::int16_t image_on;
    std::vector<std::string> round;
  } cases[] = {
      {1, Tab_Order},
      // The images off: what depends on them is disabled and passed over.
      {0, {"cmd_OK", "cmd_Can", "lbl_URL", "Pic_G(0)", "Pic_G(1)"}},
  };
  for (const auto& c : cases) {
    for (const Dialog_Key key : {Dialog_Key::Tab, Dialog_Key::Shift_Tab}) {
      Dialog_World w;
      w.module.Image_On = c.image_on;
      w.Open();
      SCOPED_TRACE(std::string(c.image_on ? "images on" : "images off") +
                   (key == Dialog_Key::Tab ? ", Tab" : ", Shift+Tab"));
      EXPECT_EQ(Focus_Of(*w.form), "");  // the form itself has it at opening
      std::vector<std::string> visited;
      // Twice round: the focus comes back to where it started.
      for (std::size_t i = 0; i < 2 * c.round.size(); ++i) {
        ASSERT_TRUE(w.form->User_Key(key));
        visited.push_back(Focus_Of(*w.form));
      }
      std::vector<std::string> once = c.round;
      // With no focus yet, Shift+Tab enters at the last control, so its round is the exact reverse
      // of the Tab round, from the first key on.
      if (key == Dialog_Key::Shift_Tab) std::reverse(once.begin(), once.end());
      std::vector<std::string> expected = once;
      expected.insert(expected.end(), once.begin(), once.end());
      EXPECT_EQ(visited, expected);
    }
  }
}

TEST(Dialog_Keys, Enter_Presses_The_Focused_Button_And_Elsewhere_Saves) {
  // saves and ends are separate because the three outcomes differ: most places save and end,
  // cmd_Can ends without saving, and Cmd_Clr does neither.
  const struct {
    const char* focus;  // "" for none
    bool saves, ends;
  } cases[] = {
      {"", true, true},           {"cmd_OK", true, true},      {"cmd_Can", false, true},
      {"Pic_G(1)", true, true},   {"lbl_URL", true, true},     {"BGM_Repeat", true, true},
      {"List_1", true, true},     {"Cmd_Clr", false, false},   // Clear: the folder label empties
  };
  for (const auto& c : cases) {
    Dialog_World w;
    w.module.Image_On = 1;
    w.module.Image_Folder = "C:\\Pics";
    w.Open();
    SCOPED_TRACE(c.focus);
    ASSERT_TRUE(Tab_To(*w.form, c.focus));
    EXPECT_EQ(w.Ends([&] { w.form->User_Key(Dialog_Key::Enter); }), c.ends);
    // There is no file to begin with, so the key has a value only if Enter led to a save.
    EXPECT_EQ(w.Ini_Value("画像の設定").has_value(), c.saves);
    if (c.saves) {
      EXPECT_EQ(w.Ini_Value("画像の設定"), "1");
      EXPECT_EQ(w.Ini_Value("BGMﾘﾋﾟｰﾄ"), "0");
    }
  }
  Dialog_World w;
  w.module.Image_On = 1;
  w.module.Image_Folder = "C:\\Pics";
  w.Open();
  ASSERT_TRUE(Tab_To(*w.form, "Cmd_Clr"));
  // Looked at again by itself, to see that Enter did press Clear and was not simply ignored, which
  // would also neither save nor end.
  w.form->User_Key(Dialog_Key::Enter);
  EXPECT_EQ(w.Get<Memory_Label>("Folder_Path").text, "");
  EXPECT_FALSE(w.form->closed);
}

TEST(Dialog_Keys, Escape_Closes_As_Cancel_Does_And_Writes_Nothing) {
  for (const char* focus : {"", "Pic_G(1)", "cmd_OK", "BGM_Repeat"}) {
    Dialog_World w;
    w.module.Image_On = 1;
    w.Ini({"画像の設定=1"});
    const auto before = w.memory.profile.File_Bytes(Ini_File);
    w.Open();
    SCOPED_TRACE(focus);
    ASSERT_TRUE(Tab_To(*w.form, focus));
    // Changes the setting from 1 to 0 in memory, so that a save made by mistake would differ from
    // the file.
    ASSERT_TRUE(w.form->User_Click("Pic_G(0)"));
    EXPECT_TRUE(w.Ends([&] { w.form->User_Key(Dialog_Key::Escape); }));
    EXPECT_TRUE(w.form->closed);
    EXPECT_TRUE(w.memory.log.Named("WritePrivateProfileString").empty());
    EXPECT_EQ(w.memory.profile.File_Bytes(Ini_File), before);
    EXPECT_EQ(Animations(w.memory.log).size(), 2u);  // it zooms closed as a cancel does
  }
}

TEST(Dialog_Keys, Space_Clicks_The_Focused_Switch_Caption_Or_Button) {
  {
    Dialog_World w;  // the images off
    w.Open();
    ASSERT_TRUE(Tab_To(*w.form, "Pic_G(1)"));
    ASSERT_TRUE(w.form->User_Key(Dialog_Key::Space));
    EXPECT_EQ(w.module.Image_On, 1);
    EXPECT_EQ(Look_Of(w.Box("Pic_G(1)")), Sunken(Rgb_Of(255, 0, 0)));
    EXPECT_TRUE(w.form->Child("List_1").enabled);
    // The focus stays on the switch; a kind box, reachable now, toggles.
    EXPECT_EQ(Focus_Of(*w.form), "Pic_G(1)");
    ASSERT_TRUE(Tab_To(*w.form, "Pic_kind(2)"));
    ASSERT_TRUE(w.form->User_Key(Dialog_Key::Space));
    // The kind boxes toggle, unlike the paired switches: this one starts at 1 and a single press
    // makes it 0.
    EXPECT_EQ(w.module.Kind_On[2], 0);
  }
  {
    Dialog_World w;
    w.Open();
    ASSERT_TRUE(Tab_To(*w.form, "lbl_URL"));
    ASSERT_TRUE(w.form->User_Key(Dialog_Key::Space));
    // Space must open the address once, as the mouse does.
    ASSERT_EQ(w.memory.shell.opened.size(), 1u);
    EXPECT_EQ(w.memory.shell.opened[0].file, PLINVAR_LINK_ADDRESS);
  }
  {
    Dialog_World w;
    w.Open();
    ASSERT_TRUE(Tab_To(*w.form, "cmd_Can"));
    // A button with the focus is clicked by Space, so the dialog ends as cancelled and no file
    // appears.
    EXPECT_TRUE(w.Ends([&] { w.form->User_Key(Dialog_Key::Space); }));
    EXPECT_FALSE(w.memory.profile.File_Bytes(Ini_File));
  }
  // Nothing to press without a focus.
  Dialog_World w;
  w.Open();
  EXPECT_FALSE(w.form->User_Key(Dialog_Key::Space));
  EXPECT_FALSE(w.form->closed);
}

// ---- The link ----

TEST(Dialog_Link, A_Press_On_The_Link_Opens_Exactly_Its_Text) {
  // The link answers to the press, and a full click contains one. Both must open the address
  // exactly once, so the release may not open it again.
  for (const char* press : {"User_Mouse_Down", "User_Click"}) {
    Dialog_World w;
    w.Open();
    // The opening also sets the screen pointer; without clearing, the search below would find that
    // call first.
    w.memory.log.calls.clear();
    if (std::string(press) == "User_Click")
      w.form->User_Click("lbl_URL");
    else
      w.form->User_Mouse_Down("lbl_URL");
    ASSERT_EQ(w.memory.shell.opened.size(), 1u) << press;
    const auto& opened = w.memory.shell.opened[0];
    EXPECT_EQ(opened.owner, w.form->Window_Handle());
    EXPECT_EQ(opened.operation, "open");
    EXPECT_EQ(opened.file, w.Get<Memory_Label>("lbl_URL").text);
    EXPECT_EQ(opened.file, PLINVAR_LINK_ADDRESS);
    // 1 is SW_SHOWNORMAL of ShellExecute.
    EXPECT_EQ(opened.show, 1);
    // The wait cursor shows while the shell looks for the program.
    const auto& log = w.memory.log;
    const long wait = log.Index_Of("Set_Screen_Pointer");
    ASSERT_GE(wait, 0);
    EXPECT_EQ(log.calls[wait].args, std::vector<double>{11});
    // Each search starts from the call found before it, so the shell call is proved to lie between
    // the two changes of pointer.
    const long open = log.Index_Of("ShellExecute", "", wait);
    const long back = log.Index_Of("Set_Screen_Pointer", "", open);
    ASSERT_GT(back, open);
    EXPECT_EQ(log.calls[back].args, std::vector<double>{0});
    EXPECT_EQ(w.memory.toolkit.screen_pointer, Screen_Pointer::Default);
  }
  // Nothing registered for the address: nothing is shown, the dialog goes on.
  Dialog_World w;
  // ShellExecute reports failure by a value of 32 or less; 31 is SE_ERR_NOASSOC, no program
  // associated.
  w.memory.shell.execute_result = 31;
  w.Open();
  w.form->User_Mouse_Down("lbl_URL");
  EXPECT_TRUE(w.memory.toolkit.messages.empty());
  EXPECT_FALSE(w.form->closed);
}

}  // namespace
}  // namespace plinvar
