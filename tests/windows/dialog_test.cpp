// The real Plinvar.scr /c under Wine with the Japanese code page, run as the display settings run
// it, from a copy of its own in a fresh folder that holds its Plinvar.ini: the window and every
// control read back from the real child windows, the looks on the screen and how clicks change
// them, the pointers, the bytes "設定" writes, "ｷｬﾝｾﾙ" and the close box writing nothing, a
// second start, the link, and a save into a file that cannot be written. Clicks and keys are
// injected with SendInput, so they travel the way a user's do.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "dialog/Layout.h"
#include "platform/win32/text.h"
#include "support/dialog_test.h"
#include "support/dialog_window.h"
#include "support/file_bytes.h"
#include "support/picture_files.h"
#include "support/saver_process.h"
#include "support/screen_pattern.h"
#include "support/temp_folder.h"
#include "support/wait.h"

namespace plinvar::testing {
namespace {

using win32::Utf8_Of;
using win32::Wide_Of;

// The screen's pixel at a point, 0x00RRGGBB.
std::uint32_t Screen_Pixel(const Screen_Capture& screen, POINT at) { return screen.At(at.x, at.y); }
std::uint32_t Rgb_Value(COLORREF c) {
  return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

// The font the dialog's controls use, made here as the dialog makes it.
struct Dialog_Font {
  HFONT font = nullptr;
  HDC dc = nullptr;
  Dialog_Font() {
    LOGFONTW want{};
    want.lfCharSet = SHIFTJIS_CHARSET;
    wcscpy(want.lfFaceName, L"ＭＳ Ｐゴシック");
    bool present = false;
    dc = CreateCompatibleDC(nullptr);
    EnumFontFamiliesExW(
        dc, &want,
        [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) -> int {
          *reinterpret_cast<bool*>(found) = true;
          return 0;
        },
        reinterpret_cast<LPARAM>(&present), 0);
    LOGFONTW made{};
    made.lfCharSet = SHIFTJIS_CHARSET;
    made.lfHeight = present ? -13 : 13;
    wcscpy(made.lfFaceName, present ? L"ＭＳ Ｐゴシック" : L"IPAPGothic");
    font = CreateFontIndirectW(&made);
    SelectObject(dc, font);
  }
  ~Dialog_Font() {
    DeleteDC(dc);
    DeleteObject(font);
  }
  SIZE Extent(const std::wstring& text) const {
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
  }
};

// ---- The window and its controls ----

TEST_F(Dialog_Test, Window_Is_Sizable_Off_The_Taskbar_Centred_With_Pic_C_As_Its_Client) {
  Open();
  const LONG style = GetWindowLongW(dialog, GWL_STYLE);
  const LONG ex_style = GetWindowLongW(dialog, GWL_EXSTYLE);
  for (const LONG bit : {WS_CAPTION, WS_SYSMENU, WS_THICKFRAME, WS_MINIMIZEBOX, WS_MAXIMIZEBOX})
    EXPECT_EQ(style & bit, bit) << std::hex << bit;
  EXPECT_FALSE(ex_style & WS_EX_APPWINDOW);
  EXPECT_FALSE(ex_style & WS_EX_TOOLWINDOW) << "a tool window's caption is smaller";
  EXPECT_NE(GetWindow(dialog, GW_OWNER), nullptr) << "an unowned window has a taskbar button";

  RECT client;
  GetClientRect(dialog, &client);
  EXPECT_EQ(client.right, 549);
  EXPECT_EQ(client.bottom, 349);
  RECT frame{0, 0, 549, 349};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(style), FALSE, static_cast<DWORD>(ex_style));
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  RECT place;
  GetWindowRect(dialog, &place);
  EXPECT_EQ(place.right - place.left, width);
  EXPECT_EQ(place.bottom - place.top, height);
  EXPECT_EQ(place.left,
            static_cast<LONG>(std::nearbyint((GetSystemMetrics(SM_CXSCREEN) - width) / 2.0)));
  EXPECT_EQ(place.top,
            static_cast<LONG>(std::nearbyint((GetSystemMetrics(SM_CYSCREEN) - height) / 2.0)));
  // Under the classic metrics Wine keeps, that is 557 x 376 with its top at 196 on 768 lines.
  if (GetSystemMetrics(SM_CYCAPTION) == 19 && GetSystemMetrics(SM_CXSIZEFRAME) == 4) {
    EXPECT_EQ(width, 557);
    EXPECT_EQ(height, 376);
    if (GetSystemMetrics(SM_CYSCREEN) == 768) {
      EXPECT_EQ(place.top, 196);
    }
  }
}

TEST_F(Dialog_Test, Every_Control_Is_A_Real_Child_Window_At_Its_Place) {
  Open();
  ASSERT_EQ(children.size(), Dialog_Layout.size());
  for (std::size_t i = 0; i < Dialog_Layout.size(); ++i) {
    const Layout_Row& row = Dialog_Layout[i];
    SCOPED_TRACE(Full_Name(row));
    const HWND child = children.at(static_cast<int>(i) + 1);
    const std::map<Control_Kind, std::wstring> classes = {
        {Kind_Box, L"Plinvar_Box"}, {Kind_Label, L"Static"}, {Kind_Line, L"Static"},
        {Kind_Button, L"Button"},   {Kind_List, L"ListBox"}, {Kind_Combo, L"ComboBox"}};
    EXPECT_EQ(_wcsicmp(Class_Of(child).c_str(), classes.at(row.kind).c_str()), 0)
        << Utf8_Of(Class_Of(child));
    const HWND parent =
        row.parent.empty()
            ? dialog
            : children.at(static_cast<int>(std::find_if(Dialog_Layout.begin(), Dialog_Layout.end(),
                                                        [&](const Layout_Row& r) {
                                                          return Full_Name(r) == row.parent;
                                                        }) -
                                           Dialog_Layout.begin()) +
                          1);
    EXPECT_EQ(GetParent(child), parent);
    const RECT at = Place_Of(child);
    EXPECT_EQ(at.left, static_cast<LONG>(row.left));
    EXPECT_EQ(at.top, static_cast<LONG>(row.top));
    const bool fitted = row.look & Look_Fit;
    if (row.kind == Kind_Line) {
      EXPECT_EQ(at.right - at.left, std::max<LONG>(static_cast<LONG>(row.width), 1));
      EXPECT_EQ(at.bottom - at.top, std::max<LONG>(static_cast<LONG>(row.height), 1));
    } else if (!fitted) {
      EXPECT_EQ(at.right - at.left, static_cast<LONG>(row.width));
      EXPECT_EQ(at.bottom - at.top, static_cast<LONG>(row.height));
    }
    EXPECT_EQ((GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE) != 0, !(row.look & Look_Hidden));
    if (row.kind == Kind_Label || row.kind == Kind_Button) {
      const Caption_Row* caption = Caption_Of(Japanese_Texts, row);
      EXPECT_EQ(Utf8_Of(Text_Of(child)), caption ? caption->text : "");
    }
    if (row.look & Look_Sunken) {
      EXPECT_TRUE(GetWindowLongW(child, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    }
  }
  // The sizes that follow the content: the tile's, and the credit's and link's text in the
  // dialog's font, which gives their size away: "ＭＳ Ｐゴシック" at 13 pixels, or where it is
  // missing IPAPGothic with the same 13-pixel line.
  EXPECT_EQ(Place_Of(Child("Pic_Mbl")).right - 4, 556);
  EXPECT_EQ(Place_Of(Child("Pic_Mbl")).bottom - 360, 20);
  const Dialog_Font font;
  for (const HWND label : {Child("lbl_URL"), Child("lbl", 9)}) {
    const SIZE size = font.Extent(Text_Of(label));
    const RECT at = Place_Of(label);
    EXPECT_EQ(at.right - at.left, size.cx) << Utf8_Of(Text_Of(label));
    EXPECT_EQ(at.bottom - at.top, size.cy) << Utf8_Of(Text_Of(label));
    EXPECT_EQ(size.cy, 13);
  }
  // A few rows as the dialog shows them, whatever the table says.
  EXPECT_EQ(Text_Of(Child("cmd_OK")), L"設定");
  EXPECT_EQ(Text_Of(Child("cmd_Can")), L"ｷｬﾝｾﾙ");
  EXPECT_EQ(Text_Of(Child("lbl_G", 1)), L"On");
  EXPECT_EQ(Text_Of(Child("lbl_URL")), Wide_Of(PLINVAR_LINK_ADDRESS));
  EXPECT_EQ(Text_Of(Child("lbl", 9)), Wide_Of("Designed by " PLINVAR_DESIGNER " Ver.1.1.0"));
  // 設定 carries the look of the button Enter presses; ｷｬﾝｾﾙ is a plain one.
  EXPECT_EQ(GetWindowLongW(Child("cmd_OK"), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_EQ(GetWindowLongW(Child("cmd_Can"), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
  const RECT ok = Place_Of(Child("cmd_OK"));
  EXPECT_EQ(ok.left, 356);
  EXPECT_EQ(ok.top, 308);
  EXPECT_EQ(ok.right - ok.left, 89);
  const RECT list = Place_Of(Child("List_1"));
  EXPECT_EQ(list.right - list.left, 169);
  EXPECT_EQ(list.bottom - list.top, 186);
  EXPECT_EQ(GetParent(Child("List_1")), Child("Pic_1", 1));
  const RECT repeat = Place_Of(Child("BGM_Repeat"));
  EXPECT_EQ(repeat.bottom - repeat.top, 21);
  EXPECT_TRUE(GetWindowLongW(Child("lbl_Kei"), GWL_STYLE) & SS_RIGHT);
  // The buttons lie above Pic_C.
  POINT over_ok = Centre_Of(Child("cmd_OK"));
  EXPECT_EQ(WindowFromPoint(over_ok), Child("cmd_OK"));
}

TEST_F(Dialog_Test, Opening_Fills_The_Repeat_Box_And_Disables_What_Depends_On_The_Images) {
  Open();
  const HWND repeat = Child("BGM_Repeat");
  EXPECT_EQ(SendMessageW(repeat, CB_GETCOUNT, 0, 0), 100);
  EXPECT_EQ(SendMessageW(repeat, CB_GETLBTEXTLEN, 0, 0), 0);
  wchar_t row[8] = {};
  SendMessageW(repeat, CB_GETLBTEXT, 99, reinterpret_cast<LPARAM>(row));
  EXPECT_STREQ(row, L"99");
  EXPECT_EQ(Text_Of(repeat), L"");
  // The list scrolls sideways over 469 pixels.
  EXPECT_EQ(SendMessageW(Child("List_1"), LB_GETHORIZONTALEXTENT, 0, 0), 469);
  // No settings file: the images are off, so every dependent control is disabled.
  for (const auto& [name, index] :
       std::vector<std::pair<const char*, std::int16_t>>{{"Pic_Rdm_Seq", 0},
                                                         {"lbl_Size", 1},
                                                         {"Pic_BGM", 1},
                                                         {"lbl_Kind", 3},
                                                         {"BGM_Repeat", No_Index},
                                                         {"List_1", No_Index},
                                                         {"Folder", No_Index},
                                                         {"Cmd_Clr", No_Index}})
    EXPECT_FALSE(IsWindowEnabled(Child(name, index))) << name;
  for (const auto& [name, index] :
       std::vector<std::pair<const char*, std::int16_t>>{{"Pic_G", 0},
                                                         {"lbl_G", 1},
                                                         {"cmd_OK", No_Index},
                                                         {"cmd_Can", No_Index},
                                                         {"Pic_K", No_Index}})
    EXPECT_TRUE(IsWindowEnabled(Child(name, index))) << name;
}

// ---- What the screen shows ----

// The tile built into the module: its bmp file taken out and loaded here.
struct Tile {
  HBITMAP bitmap = nullptr;
  HDC dc = nullptr;
  Tile(const std::wstring& module, const std::wstring& folder) {
    const HMODULE image = LoadLibraryExW(module.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    const HRSRC found = image ? FindResourceW(image, L"PIC_MBL", MAKEINTRESOURCEW(10)) : nullptr;
    const HGLOBAL bytes = found ? LoadResource(image, found) : nullptr;
    const std::wstring file = folder + L"\\tile.bmp";
    if (bytes &&
        File_Bytes_Put(Utf8_Of(file), std::string(static_cast<const char*>(LockResource(bytes)),
                                                  SizeofResource(image, found))))
      bitmap = static_cast<HBITMAP>(
          LoadImageW(nullptr, file.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    dc = CreateCompatibleDC(nullptr);
    if (bitmap) SelectObject(dc, bitmap);
  }
  std::uint32_t At(int x, int y) const { return Rgb_Value(GetPixel(dc, x % 556, y % 20)); }
};

TEST_F(Dialog_Test, Panels_Are_Textured_From_Their_Own_Corners_And_Captions_Show_It_Through) {
  Open();
  const Tile tile(module_, folder->wide);
  ASSERT_NE(tile.bitmap, nullptr);
  // Places of Pic_C's and the panels' client areas that no control covers.
  const struct {
    HWND box;
    int x, y;
  } bare[] = {
      {Child("Pic_C"), 3, 3},       {Child("Pic_C"), 100, 200},  {Child("Pic_C"), 540, 10},
      {Child("Pic_C"), 100, 340},   {Child("Pic_1", 0), 2, 2},   {Child("Pic_1", 0), 160, 45},
      {Child("Pic_1", 1), 300, 60}, {Child("Pic_1", 1), 5, 275}, {Child("Pic_1", 2), 150, 60}};
  const HWND caption = Child("lbl", 5);  // "・ 画像の指定" at 12, 12 in Pic_C
  const HWND off = Child("lbl_Rdm_Seq", 1);  // "ﾗﾝﾀﾞﾑ" at 120, 28 in Pic_1(0)
  // Every place that does not show what it should, described; the screen is read again until
  // none is left, or the time is up.
  const auto wrong = [&] {
    const Screen_Capture screen = Capture_Screen();
    std::vector<std::string> wrong;
    const auto expect = [&](POINT at, std::uint32_t want, const std::string& what) {
      if (Screen_Pixel(screen, at) != want) wrong.push_back(what);
    };
    for (const auto& b : bare)
      expect(On_Screen(b.box, b.x, b.y), tile.At(b.x, b.y),
             Utf8_Of(Text_Of(b.box)) + " at " + std::to_string(b.x) + ", " + std::to_string(b.y));
    // A caption's corner, clear of its text, shows the texture of the panel behind it.
    expect(On_Screen(caption, 0, 0), tile.At(12, 12), "the caption's corner");
    RECT r;
    GetClientRect(off, &r);
    expect(On_Screen(off, r.right - 1, 0), tile.At(120 + r.right - 1, 28), "the switch caption");
    // The switch captions and the link are underlined: their bottom row is mostly text colour.
    for (const HWND underlined : {Child("lbl_G", 0), Child("lbl_G", 1), Child("lbl_URL")}) {
      RECT box;
      GetClientRect(underlined, &box);
      const SIZE text = Dialog_Font().Extent(Text_Of(underlined));
      int dark = 0;
      for (int x = 0; x < std::min<LONG>(box.right, text.cx); ++x)
        if (Screen_Pixel(screen, On_Screen(underlined, x, box.bottom - 1)) == 0) ++dark;
      if (dark < std::min<LONG>(box.right, text.cx) - 2)
        wrong.push_back(Utf8_Of(Text_Of(underlined)) + " not underlined");
    }
    return wrong;
  };
  EXPECT_EQ(Wait_For(wrong, std::vector<std::string>{}), std::vector<std::string>{});
}

struct Look {
  std::uint32_t middle, top_left, bottom_right;
  friend bool operator==(const Look&, const Look&) = default;
};
std::ostream& operator<<(std::ostream& out, const Look& l) {
  return out << std::hex << l.middle << "/" << l.top_left << "/" << l.bottom_right;
}
Look Look_On_Screen(HWND box) {
  const Screen_Capture screen = Capture_Screen();
  return {Screen_Pixel(screen, On_Screen(box, 6, 6)), Screen_Pixel(screen, On_Screen(box, 0, 0)),
          Screen_Pixel(screen, On_Screen(box, 12, 12))};
}
// The box's look once it is the one given, or its look when the time is up.
Look Wait_Look(HWND box, const Look& look) {
  return Wait_For([box] { return Look_On_Screen(box); }, look);
}
Look Sunken(std::uint32_t fill) {
  return {fill, Rgb_Value(GetSysColor(COLOR_BTNSHADOW)),
          Rgb_Value(GetSysColor(COLOR_BTNHIGHLIGHT))};
}
Look Raised() {
  return {0xC0C0C0, Rgb_Value(GetSysColor(COLOR_3DLIGHT)),
          Rgb_Value(GetSysColor(COLOR_3DDKSHADOW))};
}

TEST_F(Dialog_Test, Clicks_On_Switches_And_Captions_Change_The_Looks_On_Screen) {
  Open();
  constexpr std::uint32_t Red = 0xFF0000, Yellow = 0xFFFF00;
  const auto wait_look = [&](const char* name, std::int16_t index, const Look& look) {
    EXPECT_EQ(Wait_Look(Child(name, index), look), look) << name << " " << index;
  };
  wait_look("Pic_G", 0, Sunken(Red));
  wait_look("Pic_G", 1, Raised());
  wait_look("Pic_Size", 1, Sunken(Yellow));
  wait_look("Pic_kind", 2, Sunken(Yellow));
  // Disabled: a click on the order switch changes nothing. Clicks are served in order, so it
  // has been served once the next click's change shows and the dialog is drawn.
  Click_At(Centre_Of(Child("Pic_Rdm_Seq", 1)));
  Click_At(Centre_Of(Child("lbl_G", 1)));  // the caption "On"
  wait_look("Pic_G", 1, Sunken(Red));
  ASSERT_TRUE(Drawn());
  EXPECT_EQ(Look_On_Screen(Child("Pic_Rdm_Seq", 1)), Raised()) << "a disabled switch took it";
  wait_look("Pic_G", 0, Raised());
  EXPECT_TRUE(IsWindowEnabled(Child("List_1")));
  EXPECT_TRUE(IsWindowEnabled(Child("lbl_Rdm_Seq", 1)));

  Click_At(Centre_Of(Child("Pic_Rdm_Seq", 1)));  // a box
  wait_look("Pic_Rdm_Seq", 1, Sunken(Yellow));
  wait_look("Pic_Rdm_Seq", 0, Raised());
  Click_At(Centre_Of(Child("Pic_Rdm_Seq", 1)));  // again: no toggling
  Click_At(Centre_Of(Child("lbl_BGM", 0)));
  wait_look("Pic_BGM", 0, Sunken(Yellow));
  ASSERT_TRUE(Drawn());
  EXPECT_EQ(Look_On_Screen(Child("Pic_Rdm_Seq", 1)), Sunken(Yellow)) << "a second click toggled";
  wait_look("Pic_BGM", 1, Raised());

  Click_At(Centre_Of(Child("Pic_G", 0)));  // images off again
  EXPECT_TRUE(Wait_Until([&] { return !IsWindowEnabled(Child("Pic_BGM", 0)); }));
  ASSERT_TRUE(Drawn());
  EXPECT_EQ(Look_On_Screen(Child("Pic_BGM", 0)), Sunken(Yellow)) << "disabled boxes keep looks";
  EXPECT_TRUE(dialog_process->Alive());
}

TEST_F(Dialog_Test, Pointers_Are_The_Hands_Over_Their_Controls) {
  Open();
  // Under Wine another process's cursor cannot be looked into, only told apart by its handle:
  // one hand over the buttons and switches, another over the link, the arrow elsewhere. The
  // pointer changes once the dialog has served the move, which is later than it is made: so
  // each place is reached from one with another pointer, and read once the pointer changed.
  const auto shown = [] {
    CURSORINFO info{};
    info.cbSize = sizeof info;
    return GetCursorInfo(&info) ? info.hCursor : nullptr;
  };
  const auto cursor_at = [&](POINT at) {
    const HCURSOR was = shown();
    Point_At(at);
    HCURSOR now = was;
    Wait_Until([&] { return (now = shown()) != was; });
    return now;
  };
  const auto cursor_over = [&](HWND over) { return cursor_at(Centre_Of(over)); };
  Click_At(Centre_Of(Child("lbl_G", 1)));  // the images on: every switch takes the pointer
  ASSERT_EQ(Wait_Look(Child("Pic_G", 1), Sunken(0xFF0000)), Sunken(0xFF0000));
  const HCURSOR hand_b = cursor_over(Child("lbl_URL"));
  const HCURSOR arrow = cursor_over(Child("lbl", 5));
  const HCURSOR hand_a = cursor_over(Child("cmd_OK"));
  ASSERT_NE(hand_a, nullptr);
  EXPECT_NE(hand_a, hand_b);
  EXPECT_NE(hand_a, arrow);
  EXPECT_NE(hand_b, arrow);
  for (const HWND with_a : {Child("cmd_Can"), Child("Pic_G", 0), Child("lbl_Size", 1),
                            Child("List_1"), Child("Folder"), Child("lbl_Kind", 3)}) {
    EXPECT_EQ(cursor_over(Child("lbl", 5)), arrow);
    EXPECT_EQ(cursor_over(with_a), hand_a) << Utf8_Of(Text_Of(with_a));
  }
  // Where no hand was handed out, neither shows (the arrow may be a handle of another class).
  for (const POINT plain : {On_Screen(Child("Pic_C"), 100, 200), Centre_Of(Child("lbl_Kei")),
                            Centre_Of(Child("Pic_K")), Centre_Of(Child("lbl", 18))}) {
    const HCURSOR plain_shown = cursor_at(plain);
    EXPECT_NE(plain_shown, hand_a);
    EXPECT_NE(plain_shown, hand_b);
    EXPECT_EQ(cursor_over(Child("cmd_OK")), hand_a);
  }
}

// ---- Save, cancel, the close box ----

std::string Expected_Ini(const std::vector<std::pair<std::wstring, std::wstring>>& keys) {
  std::string bytes = "[Section]\r\n";
  for (const auto& [key, value] : keys) bytes += Cp932_Of(key) + "=" + Cp932_Of(value) + "\r\n";
  return bytes;
}

TEST_F(Dialog_Test, Save_Writes_The_Ten_Keys_In_Order_As_Shift_Jis) {
  Open();
  Click_At(Centre_Of(Child("lbl_G", 1)));
  Click_At(Centre_Of(Child("Pic_Size", 0)));
  Click_At(Centre_Of(Child("BGM_Repeat")));  // into the edit field
  Type(L"12");
  Click_At(Centre_Of(Child("cmd_OK")));
  ASSERT_TRUE(Ends()) << "the dialog is still open";
  EXPECT_EQ(Ini_Bytes(), Expected_Ini({{L"画像の設定", L"1"},
                                       {L"画像のﾌｫﾙﾀﾞ", L""},
                                       {L"画像ﾁｪﾝｼﾞの順序", L"0"},
                                       {L"画像のｻｲｽﾞ", L"0"},
                                       {L"画像種類_0", L"1"},
                                       {L"画像種類_1", L"1"},
                                       {L"画像種類_2", L"1"},
                                       {L"画像種類_3", L"1"},
                                       {L"BGM有無", L"1"},
                                       {L"BGMﾘﾋﾟｰﾄ", L"12"}}));
}

TEST_F(Dialog_Test, Cancel_And_The_Close_Box_Write_Nothing) {
  const std::string before =
      Expected_Ini({{L"画像の設定", L"1"}, {L"BGM有無", L"0"}, {L"BGMﾘﾋﾟｰﾄ", L"3"}});
  for (const bool close_box : {false, true}) {
    SCOPED_TRACE(close_box ? "close box" : "cancel");
    Open(before);
    EXPECT_EQ(Text_Of(Child("BGM_Repeat")), L"3");
    Click_At(Centre_Of(Child("Pic_G", 0)));
    // A message posted is served before input still queued: the close waits for the click.
    ASSERT_EQ(Wait_Look(Child("Pic_G", 0), Sunken(0xFF0000)), Sunken(0xFF0000));
    if (close_box)
      PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    else
      Click_At(Centre_Of(Child("cmd_Can")));
    ASSERT_TRUE(Ends());
    EXPECT_EQ(Ini_Bytes(), before);
  }
  DeleteFileW(Wide_Of(ini).c_str());
  Open();
  Click_At(Centre_Of(Child("cmd_Can")));
  ASSERT_TRUE(Ends());
  EXPECT_EQ(Ini_Bytes(), std::nullopt) << "cancel made a file";
}

TEST_F(Dialog_Test, A_Second_Start_While_The_Dialog_Is_Open_Ends_At_Once) {
  Open();
  for (const wchar_t* arguments : {L"/c", L"/s"}) {
    Saver_Process second(arguments, module_);
    ASSERT_TRUE(second.Started());
    EXPECT_TRUE(second.Ends_Without_Window(Dialog_Start_Ms)) << Utf8_Of(arguments);
  }
  EXPECT_TRUE(dialog_process->Alive());
  EXPECT_EQ(Windows_Captioned(Dialog_Title), 1);
}

// The message box the dialog shows, with its text, or nothing.
struct Message {
  HWND window = nullptr;
  std::wstring text;
};
Message Wait_Message(DWORD process_id, DWORD milliseconds) {
  const DWORD start = GetTickCount();
  do {
    if (HWND box = Window_Of(process_id, L"Plinvar"); box && IsWindowVisible(box)) {
      Message found{box, {}};
      EnumChildWindows(
          box,
          [](HWND child, LPARAM message) -> BOOL {
            auto& m = *reinterpret_cast<Message*>(message);
            if (_wcsicmp(Class_Of(child).c_str(), L"Static") == 0 && !Text_Of(child).empty())
              m.text += Text_Of(child);
            return TRUE;
          },
          reinterpret_cast<LPARAM>(&found));
      return found;
    }
    Pump_For(50);
  } while (GetTickCount() - start < milliseconds);
  return {};
}

TEST_F(Dialog_Test, A_Save_That_Cannot_Write_Says_Which_File_And_Keeps_The_Dialog) {
  // A folder where the file should be: nothing can be written to that name.
  const std::wstring blocked = Wide_Of(ini);
  ASSERT_TRUE(CreateDirectoryW(blocked.c_str(), nullptr));
  Open();
  Click_At(Centre_Of(Child("lbl_G", 1)));
  Click_At(Centre_Of(Child("cmd_OK")));
  const Message message = Wait_Message(dialog_process->Id(), Wait_Ms);
  ASSERT_NE(message.window, nullptr) << "no message box";
  EXPECT_NE(message.text.find(blocked), std::wstring::npos) << Utf8_Of(message.text);
  EXPECT_TRUE(dialog_process->Alive());
  EXPECT_TRUE(IsWindow(dialog));
  // OK closes the box; the dialog is still there to try again.
  HWND ok = FindWindowExW(message.window, nullptr, L"Button", nullptr);
  ASSERT_NE(ok, nullptr);
  Click_At(Centre_Of(ok));
  EXPECT_TRUE(Wait_Until([&] { return !IsWindowVisible(message.window); }));
  EXPECT_TRUE(IsWindowVisible(dialog));
  ASSERT_TRUE(RemoveDirectoryW(blocked.c_str()));
  Click_At(Centre_Of(Child("cmd_OK")));
  ASSERT_TRUE(Ends());
  const auto written = Ini_Bytes();
  ASSERT_TRUE(written);
  EXPECT_EQ(written->substr(0, 11 + Cp932_Of(L"画像の設定=1").size()),
            "[Section]\r\n" + Cp932_Of(L"画像の設定=1"));
}

// ---- The keyboard ----

// The control has the focus: a combo box through its edit field.
bool Has_Focus(HWND dialog, HWND control) {
  const HWND focus = Focus_In(dialog);
  return focus && (focus == control || IsChild(control, focus));
}

class Dialog_Keys_Test : public Dialog_Test {
 protected:
  // Opens the dialog and waits until it takes the keyboard.
  void Open_For_Keys(const std::string& ini_text = "") {
    Open(ini_text);
    ASSERT_TRUE(Wait_Until([&] { return GetForegroundWindow() == dialog; }));
  }
  // Tab (Shift+Tab) once, and waits for the focus to reach the control.
  bool Tab_To(HWND control, bool back = false) {
    Send_Key(VK_TAB, back);
    return Wait_Until([&] { return Has_Focus(dialog, control); });
  }
  bool Tab_To(std::string_view name, std::int16_t index = No_Index) {
    return Tab_To(Child(name, index));
  }
};

const std::string Images_On = "[Section]\r\n" + Cp932_Of(L"画像の設定") + "=1\r\n";

TEST_F(Dialog_Keys_Test, Tab_Goes_Round_The_Dialog_In_Its_Order_And_Shift_Tab_Back) {
  Open_For_Keys(Images_On);
  const std::vector<std::pair<const char*, std::int16_t>> round = {
      {"cmd_OK", No_Index},     {"cmd_Can", No_Index},  {"lbl_URL", No_Index},
      {"Pic_G", 0},             {"Pic_G", 1},           {"Pic_Rdm_Seq", 0},
      {"Pic_Rdm_Seq", 1},       {"Pic_Size", 0},        {"Pic_Size", 1},
      {"Pic_BGM", 0},           {"Pic_BGM", 1},         {"BGM_Repeat", No_Index},
      {"List_1", No_Index},     {"Pic_kind", 0},        {"Pic_kind", 1},
      {"Pic_kind", 2},          {"Pic_kind", 3},        {"Folder", No_Index},
      {"Cmd_Clr", No_Index},    {"cmd_OK", No_Index}};
  for (const auto& [name, index] : round)
    ASSERT_TRUE(Tab_To(name, index)) << name << " " << index << ": the focus is on "
                                     << Utf8_Of(Class_Of(Focus_In(dialog)));
  ASSERT_TRUE(Tab_To(Child("Cmd_Clr"), true));
  ASSERT_TRUE(Tab_To(Child("Folder"), true));
  // The stacking that gives the order leaves the buttons above the background panel.
  EXPECT_EQ(WindowFromPoint(Centre_Of(Child("cmd_Can"))), Child("cmd_Can"));
  EXPECT_TRUE(dialog_process->Alive());
}

// Away to another program's window and back, as Alt+Tab goes: the control that had the focus
// has it again (the form's default handler would give it to the form itself, where no key but
// Tab does anything).
TEST_F(Dialog_Keys_Test, The_Focus_Comes_Back_To_Its_Control_After_Another_Window_Had_It) {
  Open_For_Keys(Images_On);
  for (const auto& [name, index] :
       {std::pair{"cmd_OK", No_Index}, std::pair{"cmd_Can", No_Index},
        std::pair{"lbl_URL", No_Index}, std::pair{"Pic_G", std::int16_t{0}}})
    ASSERT_TRUE(Tab_To(name, index)) << name;
  const HWND other = CreateWindowExW(0, L"STATIC", L"another program", WS_POPUP | WS_VISIBLE, 0, 0,
                                     200, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  SetForegroundWindow(other);
  ASSERT_TRUE(Wait_Until([&] { return GetForegroundWindow() == other; }));
  SetForegroundWindow(dialog);
  EXPECT_TRUE(Wait_Until([&] {
    return GetForegroundWindow() == dialog && Has_Focus(dialog, Child("Pic_G", 0));
  })) << "the focus is on "
      << Utf8_Of(Class_Of(Focus_In(dialog)));
  DestroyWindow(other);
  // And the keys go on from there.
  ASSERT_TRUE(Tab_To("Pic_G", 1));
}

TEST_F(Dialog_Keys_Test, Tab_Reaches_Set_And_Enter_Saves_The_Ten_Keys) {
  Open_For_Keys();
  ASSERT_TRUE(Tab_To("cmd_OK"));
  Send_Key(VK_RETURN);
  ASSERT_TRUE(Ends()) << "the dialog is still open";
  EXPECT_EQ(Ini_Bytes(), Expected_Ini({{L"画像の設定", L"0"},
                                       {L"画像のﾌｫﾙﾀﾞ", L""},
                                       {L"画像ﾁｪﾝｼﾞの順序", L"0"},
                                       {L"画像のｻｲｽﾞ", L"1"},
                                       {L"画像種類_0", L"1"},
                                       {L"画像種類_1", L"1"},
                                       {L"画像種類_2", L"1"},
                                       {L"画像種類_3", L"1"},
                                       {L"BGM有無", L"1"},
                                       {L"BGMﾘﾋﾟｰﾄ", L"0"}}));
}

TEST_F(Dialog_Keys_Test, Enter_On_Cancel_And_Esc_Anywhere_End_It_With_Nothing_Written) {
  const std::string before = Images_On;
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Esc on a switch" : "Enter on ｷｬﾝｾﾙ");
    Open_For_Keys(before);
    ASSERT_TRUE(Tab_To("cmd_OK"));
    ASSERT_TRUE(Tab_To("cmd_Can"));
    if (escape) {
      ASSERT_TRUE(Tab_To("lbl_URL"));
      ASSERT_TRUE(Tab_To("Pic_G", 0));
      Send_Key(VK_SPACE);  // the images off: a change that is not saved
      ASSERT_TRUE(Wait_Until([&] { return !IsWindowEnabled(Child("List_1")); }));
      Send_Key(VK_ESCAPE);
    } else {
      Send_Key(VK_RETURN);
    }
    ASSERT_TRUE(Ends());
    EXPECT_EQ(Ini_Bytes(), before);
  }
}

TEST_F(Dialog_Keys_Test, Space_Toggles_The_Focused_Switch_Which_Shows_The_Focus_Mark) {
  Open_For_Keys();
  const HWND on = Child("Pic_G", 1);
  const std::uint32_t unfocused = Screen_Pixel(Capture_Screen(), On_Screen(on, 2, 2));
  for (const char* name : {"cmd_OK", "cmd_Can", "lbl_URL"}) ASSERT_TRUE(Tab_To(name));
  ASSERT_TRUE(Tab_To("Pic_G", 0));
  ASSERT_TRUE(Tab_To("Pic_G", 1));
  // The dotted mark inside the box's edge; its middle keeps the box's look.
  EXPECT_TRUE(Wait_Until([&] {
    return Screen_Pixel(Capture_Screen(), On_Screen(on, 2, 2)) != unfocused;
  })) << "no focus mark";
  EXPECT_EQ(Look_On_Screen(on), Raised());
  Send_Key(VK_SPACE);
  EXPECT_TRUE(Wait_Until([&] { return Look_On_Screen(on) == Sunken(0xFF0000); }))
      << Look_On_Screen(on);
  EXPECT_TRUE(IsWindowEnabled(Child("List_1")));
  EXPECT_TRUE(Has_Focus(dialog, on));
  // Enter anywhere but on a button saves, the image switch as Space left it.
  Send_Key(VK_RETURN);
  ASSERT_TRUE(Ends());
  const auto written = Ini_Bytes();
  ASSERT_TRUE(written);
  EXPECT_EQ(written->substr(0, 11 + Cp932_Of(L"画像の設定=1").size()),
            "[Section]\r\n" + Cp932_Of(L"画像の設定=1"));
}

TEST_F(Dialog_Keys_Test, Full_Width_Digits_Typed_In_The_Repeat_Box_Save_As_Their_Number) {
  Open_For_Keys(Images_On);
  for (const auto& [name, index] : std::vector<std::pair<const char*, std::int16_t>>{
           {"cmd_OK", No_Index}, {"cmd_Can", No_Index}, {"lbl_URL", No_Index},
           {"Pic_G", 0}, {"Pic_G", 1}, {"Pic_Rdm_Seq", 0}, {"Pic_Rdm_Seq", 1},
           {"Pic_Size", 0}, {"Pic_Size", 1}, {"Pic_BGM", 0}, {"Pic_BGM", 1},
           {"BGM_Repeat", No_Index}})
    ASSERT_TRUE(Tab_To(name, index)) << name;
  // What the input method hands over in full-width mode: WM_CHAR of U+FF11 and U+FF12.
  Type(L"１２");
  ASSERT_TRUE(Wait_Until([&] { return Text_Of(Child("BGM_Repeat")) == L"１２"; }))
      << Utf8_Of(Text_Of(Child("BGM_Repeat")));
  Send_Key(VK_RETURN);
  ASSERT_TRUE(Ends());
  const auto written = Ini_Bytes();
  ASSERT_TRUE(written);
  const std::string key = Cp932_Of(L"BGMﾘﾋﾟｰﾄ=");
  EXPECT_NE(written->find("\r\n" + key + "12\r\n"), std::string::npos) << *written;
}

// ---- Whole texts and the caption's click ----

TEST_F(Dialog_Test, A_4000_By_3000_Pictures_Size_Text_Shows_Whole) {
  const std::string pictures = folder->path + "\\pictures";
  ASSERT_TRUE(CreateDirectoryW(Wide_Of(pictures).c_str(), nullptr));
  ASSERT_TRUE(File_Bytes_Put(pictures + "\\photo.bmp",
                             Bmp_Bytes(4000, 3000, Solid_Paint(Rgb_Of(0, 128, 255)))));
  Open("[Section]\r\n" + Cp932_Of(L"画像の設定") + "=1\r\n" + Cp932_Of(L"画像のﾌｫﾙﾀﾞ") + "=" +
       pictures + "\r\n");
  ASSERT_EQ(SendMessageW(Child("List_1"), LB_GETCOUNT, 0, 0), 1);
  Click_At(On_Screen(Child("List_1"), 20, 6));  // the first row
  const HWND size = Child("lbl_PreSize");
  ASSERT_TRUE(Wait_Until([&] { return Text_Of(size) == L"Size ： 4000 * 3000"; }, 30000))
      << Utf8_Of(Text_Of(size));
  const RECT at = Place_Of(size);
  EXPECT_GE(at.right - at.left, Dialog_Font().Extent(Text_Of(size)).cx) << "the text is cut";
  EXPECT_EQ(at.left, 192);
  EXPECT_EQ(at.top, 136);
}

TEST_F(Dialog_Test, The_Folder_Label_Shortens_A_Long_Path_In_Its_Middle_And_Saves_It_Whole) {
  // A folder that is there: the start-up keeps no folder that is not.
  std::wstring long_folder = folder->wide;
  for (const wchar_t* part : {L"写真", L"家族", L"二〇二六年の夏休み", L"海辺の町で撮った写真",
                              L"夕暮れの浜辺と港"}) {
    long_folder += L"\\" + std::wstring(part);
    ASSERT_TRUE(CreateDirectoryW(long_folder.c_str(), nullptr)) << Utf8_Of(long_folder);
  }
  const std::string ini_text =
      "[Section]\r\n" + Cp932_Of(L"画像のﾌｫﾙﾀﾞ") + "=" + Cp932_Of(long_folder) + "\r\n";
  Open(ini_text);
  const HWND label = Child("Folder_Path");
  EXPECT_EQ(Text_Of(label), long_folder);
  // Shortened in its middle, exactly: SS_WORDELLIPSIS or SS_ENDELLIPSIS would cut the folder's
  // own name off the end.
  EXPECT_EQ(GetWindowLongW(label, GWL_STYLE) & SS_ELLIPSISMASK, SS_PATHELLIPSIS);
  // What the system draws in the label's font and width: the drive, "...", the last folder.
  HDC dc = GetDC(label);
  const HFONT font = reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0));
  const HGDIOBJ old = SelectObject(dc, font);
  RECT room;
  GetClientRect(label, &room);
  std::wstring shown = long_folder + std::wstring(8, L'\0');
  DrawTextW(dc, shown.data(), -1, &room,
            DT_SINGLELINE | DT_NOPREFIX | DT_PATH_ELLIPSIS | DT_MODIFYSTRING | DT_CALCRECT);
  SelectObject(dc, old);
  ReleaseDC(label, dc);
  shown.resize(wcslen(shown.c_str()));
  EXPECT_EQ(shown.substr(0, 3), long_folder.substr(0, 3)) << Utf8_Of(shown);  // the drive
  EXPECT_NE(shown.find(L"...\\夕暮れの浜辺と港"), std::wstring::npos) << Utf8_Of(shown);
  Click_At(Centre_Of(Child("cmd_OK")));
  ASSERT_TRUE(Ends());
  const auto written = Ini_Bytes();
  ASSERT_TRUE(written);
  EXPECT_NE(written->find(Cp932_Of(L"画像のﾌｫﾙﾀﾞ=") + Cp932_Of(long_folder) + "\r\n"),
            std::string::npos);
}

TEST_F(Dialog_Test, A_Press_On_A_Caption_That_Slides_Off_Does_Not_Click_It) {
  Open(Images_On);
  const HWND caption = Child("lbl_Rdm_Seq", 1);  // "ﾗﾝﾀﾞﾑ"
  Send_Move(Centre_Of(caption));
  Send_Button(true);
  ASSERT_TRUE(Wait_Until([&] { return Capture_In(dialog) == caption; })) << "no press";
  Send_Move(On_Screen(Child("Pic_C"), 100, 200));
  Send_Button(false);
  ASSERT_TRUE(Wait_Until([&] { return Capture_In(dialog) == nullptr; }));
  EXPECT_EQ(Look_On_Screen(Child("Pic_Rdm_Seq", 1)), Raised());
  // Released over it, it clicks.
  Click_At(Centre_Of(Child("lbl_Size", 0)));
  EXPECT_TRUE(
      Wait_Until([&] { return Look_On_Screen(Child("Pic_Size", 0)) == Sunken(0xFFFF00); }));
  Click_At(Centre_Of(Child("cmd_OK")));
  ASSERT_TRUE(Ends());
  const auto written = Ini_Bytes();
  ASSERT_TRUE(written);
  EXPECT_NE(written->find(Cp932_Of(L"画像ﾁｪﾝｼﾞの順序=0\r\n")), std::string::npos) << *written;
  EXPECT_NE(written->find(Cp932_Of(L"画像のｻｲｽﾞ=0\r\n")), std::string::npos) << *written;
}

// ---- The link ----

// The program registered for the link's kind of address, for the length of a test: a command
// that writes down what it was asked to open.
class Address_Handler {
 public:
  Address_Handler(const std::wstring& scheme, const std::wstring& record)
      : key_(L"Software\\Classes\\" + scheme + L"\\shell\\open\\command") {
    HKEY key;
    had_ = RegOpenKeyExW(HKEY_LOCAL_MACHINE, key_.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS;
    if (had_) {
      wchar_t value[1024] = {};
      DWORD size = sizeof value;
      RegQueryValueExW(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
      old_ = value;
      RegCloseKey(key);
    }
    const std::wstring command = L"C:\\windows\\system32\\cmd.exe /c echo %1>\"" + record + L"\"";
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, key_.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                    nullptr);
    RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                   static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
  }
  ~Address_Handler() {
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key_.c_str(), 0, KEY_WRITE, &key) != ERROR_SUCCESS)
      return;
    if (had_)
      RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(old_.c_str()),
                     static_cast<DWORD>((old_.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    if (!had_) RegDeleteTreeW(HKEY_LOCAL_MACHINE, key_.c_str());
  }

 private:
  std::wstring key_, old_;
  bool had_ = false;
};

TEST_F(Dialog_Test, Pressing_The_Link_Opens_Exactly_Its_Text_With_The_Registered_Program) {
  const std::wstring address = Wide_Of(PLINVAR_LINK_ADDRESS);
  const std::wstring scheme = address.substr(0, address.find(L':'));
  const std::wstring record = folder->wide + L"\\opened.txt";
  const Address_Handler handler(scheme, record);
  Open();
  Click_At(Centre_Of(Child("lbl_URL")));
  std::optional<std::string> opened;
  Wait_Until([&] { return (opened = File_Bytes(Utf8_Of(record))) && !opened->empty(); });
  ASSERT_TRUE(opened) << "nothing was opened";
  while (!opened->empty() &&
         (opened->back() == '\n' || opened->back() == '\r' || opened->back() == ' '))
    opened->pop_back();
  EXPECT_EQ(*opened, PLINVAR_LINK_ADDRESS);
  EXPECT_TRUE(dialog_process->Alive());
}

}  // namespace
}  // namespace plinvar::testing
