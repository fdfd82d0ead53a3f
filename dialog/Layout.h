// The settings dialog's layout: one row per control, in the order the controls are made (a
// picture box before what it holds; a later control lies above an earlier one), and beside it
// the dialog's texts, one table per language. The window code reads these tables; no place,
// size or text of the dialog is written anywhere else.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/Platform.h"
#include "platform/resources.h"

// The designer's name in the credit label and the address of the link label are settings of
// the build (CMake's PLINVAR_DESIGNER and PLINVAR_LINK_ADDRESS); the credit's version is the
// project's, the one the version resource carries.
#if !defined(PLINVAR_DESIGNER) || !defined(PLINVAR_LINK_ADDRESS) || !defined(PLINVAR_VERSION)
#error "PLINVAR_DESIGNER, PLINVAR_LINK_ADDRESS and PLINVAR_VERSION are set by the build"
#endif

namespace plinvar {

enum Control_Kind { Kind_Box, Kind_Label, Kind_Button, Kind_List, Kind_Combo, Kind_Line };

// A control that is not one of an indexed array.
constexpr std::int16_t No_Index = -1;

// How a row looks, beyond its place and caption.
enum Look : unsigned {
  Look_Hidden = 1,       // not shown
  Look_Fit = 2,          // labels: sized to their text
  Look_Right = 4,        // text right-aligned
  Look_Clear = 8,        // transparent background: the texture shows through
  Look_Sunken = 16,      // sunken 3-D border
  Look_Underlined = 32,  // the underlined form of the font
  Look_Sorted = 64,      // a list that keeps its rows sorted
  Look_Path = 128,       // labels: a path too long for it is shortened in its middle
};

struct Layout_Row {
  std::string_view name;
  std::int16_t index;
  Control_Kind kind;
  std::string_view parent;  // the picture box that holds it, by its full name; "" the window
  // Top-left corner in the parent and outer size, in pixels. A line runs from its corner over
  // its size: from (left, top) to (left + width, top + height).
  float left, top, width, height;
  Rgb back;
  unsigned look;
  Resource_Id pointer;       // its own cursor from the start; the others get theirs at opening
  std::string_view picture;  // the resource of the built-in picture it holds from the start
};

// The name a control goes by, with its index for a member of an array: "Pic_G(1)".
std::string Full_Name(const Layout_Row& row);

constexpr Font_Spec Dialog_Font = {"ＭＳ Ｐゴシック", 9.75f, 128, false};

constexpr Rgb White = Rgb_Of(255, 255, 255);
constexpr Rgb Black = Rgb_Of(0, 0, 0);
constexpr Rgb Grey = Rgb_Of(128, 128, 128);
constexpr Rgb Light_Grey = Rgb_Of(224, 224, 224);
// Under the texture, before it is drawn.
constexpr Rgb Panel_Grey = Rgb_Of(192, 192, 192);

// Every message box of the dialog carries the program's title, in every language.
constexpr std::string_view Message_Caption = "Plinvar";

constexpr unsigned Caption_Look = Look_Clear;
constexpr unsigned Switch_Caption_Look = Look_Clear | Look_Underlined;
constexpr Resource_Id Hand_A = PLINVAR_CURSOR_HAND_A;
constexpr Resource_Id Hand_B = PLINVAR_CURSOR_HAND_B;

// clang-format off
inline constexpr std::array<Layout_Row, 53> Dialog_Layout = {{
  // name         index     kind         parent      left top wide high back        look                            pointer picture
  // The window's own children: the background panel, the two buttons over its lower right,
  // and the two hidden boxes.
  {"Pic_C",       No_Index, Kind_Box,    "",           0,   0, 549, 349, Panel_Grey, Look_Sunken,                         0, ""},
  {"cmd_OK",      No_Index, Kind_Button, "",         356, 308,  89,  25, White,      0,                              Hand_A, ""},
  {"cmd_Can",     No_Index, Kind_Button, "",         452, 308,  85,  25, White,      0,                                   0, ""},
  {"Pic_Mbl",     No_Index, Kind_Box,    "",           4, 360, 556,  20, Panel_Grey, Look_Hidden,                         0, "PIC_MBL"},
  {"Pic_F",       No_Index, Kind_Box,    "",          80, 436,  29,  25, Grey,       Look_Hidden,                         0, ""},
  // Inside Pic_C.
  {"lbl",         5,        Kind_Label,  "Pic_C",     12,  12,  76,  13, White,      Caption_Look,                        0, ""},
  {"Pic_G",       0,        Kind_Box,    "Pic_C",    100,  12,  13,  13, White,      0,                                   0, ""},
  {"lbl_G",       0,        Kind_Label,  "Pic_C",    116,  12,  17,  13, White,      Switch_Caption_Look,                 0, ""},
  {"Pic_G",       1,        Kind_Box,    "Pic_C",    100,  36,  13,  13, White,      0,                                   0, ""},
  {"lbl_G",       1,        Kind_Label,  "Pic_C",    116,  36,  16,  13, White,      Switch_Caption_Look,                 0, ""},
  {"Line1",       No_Index, Kind_Line,   "Pic_C",    140,  44,  64,   0, Black,      0,                                   0, ""},
  {"Line2",       No_Index, Kind_Line,   "Pic_C",    160,  44,   0,  40, Black,      0,                                   0, ""},
  {"Pic_1",       0,        Kind_Box,    "Pic_C",     12,  84, 177, 101, Panel_Grey, Look_Sunken,                         0, ""},
  {"Pic_1",       1,        Kind_Box,    "Pic_C",    200,  12, 333, 285, Panel_Grey, Look_Sunken,                         0, ""},
  {"Pic_1",       2,        Kind_Box,    "Pic_C",     12, 212, 177,  85, Panel_Grey, Look_Sunken,                         0, ""},
  {"lbl",         9,        Kind_Label,  "Pic_C",     12, 304, 168,  13, White,      Caption_Look | Look_Fit,             0, ""},
  {"lbl_URL",     No_Index, Kind_Label,  "Pic_C",     12, 324, 214,  13, White,      Switch_Caption_Look | Look_Fit, Hand_B, ""},
  // Inside the options panel Pic_1(0).
  {"lbl",         13,       Kind_Label,  "Pic_1(0)",   8,   8, 108,  13, White,      Caption_Look,                        0, ""},
  {"Pic_Rdm_Seq", 0,        Kind_Box,    "Pic_1(0)",  20,  28,  13,  13, White,      0,                                   0, ""},
  {"lbl_Rdm_Seq", 0,        Kind_Label,  "Pic_1(0)",  36,  28,  55,  13, White,      Switch_Caption_Look,                 0, ""},
  {"Pic_Rdm_Seq", 1,        Kind_Box,    "Pic_1(0)", 104,  28,  13,  13, White,      0,                                   0, ""},
  {"lbl_Rdm_Seq", 1,        Kind_Label,  "Pic_1(0)", 120,  28,  32,  13, White,      Switch_Caption_Look,                 0, ""},
  {"lbl",         10,       Kind_Label,  "Pic_1(0)",   8,  52, 103,  13, White,      Caption_Look,                        0, ""},
  {"Pic_Size",    0,        Kind_Box,    "Pic_1(0)",  20,  72,  13,  13, White,      0,                                   0, ""},
  {"lbl_Size",    0,        Kind_Label,  "Pic_1(0)",  36,  72,  42,  13, White,      Switch_Caption_Look,                 0, ""},
  {"Pic_Size",    1,        Kind_Box,    "Pic_1(0)", 104,  72,  13,  13, White,      0,                                   0, ""},
  {"lbl_Size",    1,        Kind_Label,  "Pic_1(0)", 120,  72,  42,  13, White,      Switch_Caption_Look,                 0, ""},
  // Inside the image panel Pic_1(1).
  {"lbl",         12,       Kind_Label,  "Pic_1(1)",  12,   8,  93,  13, White,      Caption_Look,                        0, ""},
  {"List_1",      No_Index, Kind_List,   "Pic_1(1)",  12,  28, 169, 186, White,      Look_Sunken | Look_Sorted,           0, ""},
  {"lbl",         6,        Kind_Label,  "Pic_1(1)", 192,   8,  92,  13, White,      Caption_Look,                        0, ""},
  {"Pic_K",       No_Index, Kind_Box,    "Pic_1(1)", 192,  28, 100, 100, Light_Grey, 0,                                   0, ""},
  {"lbl_PreSize", No_Index, Kind_Label,  "Pic_1(1)", 192, 136, 101,  13, White,      Caption_Look | Look_Fit,             0, ""},
  {"lbl",         11,       Kind_Label,  "Pic_1(1)", 192, 156,  76,  13, White,      Caption_Look,                        0, ""},
  {"Pic_kind",    0,        Kind_Box,    "Pic_1(1)", 204, 176,  13,  13, White,      0,                                   0, ""},
  {"lbl_Kind",    0,        Kind_Label,  "Pic_1(1)", 220, 176,  32,  13, White,      Switch_Caption_Look,                 0, ""},
  {"Pic_kind",    1,        Kind_Box,    "Pic_1(1)", 264, 176,  13,  13, White,      0,                                   0, ""},
  {"lbl_Kind",    1,        Kind_Label,  "Pic_1(1)", 280, 176,  23,  13, White,      Switch_Caption_Look,                 0, ""},
  {"Pic_kind",    2,        Kind_Box,    "Pic_1(1)", 204, 196,  13,  13, White,      0,                                   0, ""},
  {"lbl_Kind",    2,        Kind_Label,  "Pic_1(1)", 220, 196,  25,  13, White,      Switch_Caption_Look,                 0, ""},
  {"Pic_kind",    3,        Kind_Box,    "Pic_1(1)", 264, 196,  13,  13, White,      0,                                   0, ""},
  {"lbl_Kind",    3,        Kind_Label,  "Pic_1(1)", 280, 196,  32,  13, White,      Switch_Caption_Look,                 0, ""},
  {"Folder",      No_Index, Kind_Button, "Pic_1(1)",  12, 220, 169,  25, White,      0,                                   0, ""},
  {"lbl_Kei",     No_Index, Kind_Label,  "Pic_1(1)", 188, 228,  41,  17, Light_Grey, Look_Right | Look_Sunken,            0, ""},
  {"lbl",         8,        Kind_Label,  "Pic_1(1)", 232, 232,  17,  13, White,      Caption_Look,                        0, ""},
  {"Cmd_Clr",     No_Index, Kind_Button, "Pic_1(1)", 264, 220,  53,  25, White,      0,                                   0, ""},
  {"Folder_Path", No_Index, Kind_Label,  "Pic_1(1)",  12, 252, 305,  17, Light_Grey, Look_Sunken | Look_Path,             0, ""},
  // Inside the music panel Pic_1(2).
  {"lbl",         4,        Kind_Label,  "Pic_1(2)",   8,   8,  92,  13, White,      Caption_Look,                        0, ""},
  {"Pic_BGM",     0,        Kind_Box,    "Pic_1(2)",  20,  28,  13,  13, White,      0,                                   0, ""},
  {"lbl_BGM",     0,        Kind_Label,  "Pic_1(2)",  36,  28,  16,  13, White,      Switch_Caption_Look,                 0, ""},
  {"Pic_BGM",     1,        Kind_Box,    "Pic_1(2)", 104,  28,  13,  13, White,      0,                                   0, ""},
  {"lbl_BGM",     1,        Kind_Label,  "Pic_1(2)", 120,  28,  17,  13, White,      Switch_Caption_Look,                 0, ""},
  {"BGM_Repeat",  No_Index, Kind_Combo,  "Pic_1(2)",  20,  48,  41,  21, White,      0,                                   0, ""},
  {"lbl",         18,       Kind_Label,  "Pic_1(2)",  64,  52,  66,  13, White,      Caption_Look,                        0, ""},
}};
// clang-format on

// The text a control of the layout shows from the start, in one language. A width other than 0
// replaces the layout's, for a text that would not fit it.
struct Caption_Row {
  std::string_view name;
  std::int16_t index;
  std::string_view text;
  float width = 0;
};

// Every text of the dialog in one language: the window's caption (a running copy is recognised
// by it), the folder browser's prompt, the messages, the preview's size text ("Size ： 640 *
// 480": its word and what stands between the two numbers), the controls' captions and the font
// they are written in.
struct Dialog_Texts {
  std::string_view caption;
  std::string_view browse_title;
  std::string_view too_many_files;
  std::string_view save_failed;  // followed by the settings file's path
  std::string_view size_word, size_between;
  std::span<const Caption_Row> captions;
  Font_Spec font;
};

// The English texts' font: the dialog font every Windows has whatever its code page (the Japanese
// one is missing from most systems of other languages), at its usual 8 points, whose lines fit
// the 13 pixels of the layout's labels.
constexpr Font_Spec English_Font = {"Tahoma", 8, 1, false};  // DEFAULT_CHARSET

// clang-format off
// The Japanese texts, word for word those the dialog was made with.
inline constexpr Caption_Row Japanese_Captions[] = {
  {"cmd_OK",      No_Index, "設定"},
  {"cmd_Can",     No_Index, "ｷｬﾝｾﾙ"},
  {"lbl",         5,        "・ 画像の指定"},
  {"lbl_G",       0,        "Off"},
  {"lbl_G",       1,        "On"},
  {"lbl",         9,        "Designed by " PLINVAR_DESIGNER " Ver." PLINVAR_VERSION},
  {"lbl_URL",     No_Index, PLINVAR_LINK_ADDRESS},
  {"lbl",         13,       "・ 画像ﾁｪﾝｼﾞの順序"},
  {"lbl_Rdm_Seq", 0,        "ｼｰｹﾝｼｬﾙ"},
  {"lbl_Rdm_Seq", 1,        "ﾗﾝﾀﾞﾑ"},
  {"lbl",         10,       "・ 処理画像のｻｲｽﾞ"},
  {"lbl_Size",    0,        "ｵﾘｼﾞﾅﾙ"},
  {"lbl_Size",    1,        "全画面"},
  {"lbl",         12,       "・ 画像のﾌｧｲﾙ名"},
  {"lbl",         6,        "・ 画像のﾌﾟﾚﾋﾞｭｰ"},
  {"lbl",         11,       "・ 画像の種類"},
  {"lbl_Kind",    0,        "*.bmp"},
  {"lbl_Kind",    1,        "*.gif"},
  {"lbl_Kind",    2,        "*.jpg"},
  {"lbl_Kind",    3,        "*.wmf"},
  {"Folder",      No_Index, "画像をﾌｫﾙﾀﾞで指定..."},
  {"lbl",         8,        "枚"},
  {"Cmd_Clr",     No_Index, "ｸﾘｱ"},
  {"lbl",         4,        "・ BGM(音楽ＣＤ)"},
  {"lbl_BGM",     0,        "On"},
  {"lbl_BGM",     1,        "Off"},
  {"lbl",         18,       "曲目をﾘﾋﾟｰﾄ"},
};

// The English texts, for every other language. Where a word is wider than its Japanese label
// allows, the label is widened into the free room beside it: "Random" (32 to 44 pixels, up to
// the panel's edge) and "files" (17 to 26, up to Cmd_Clr).
inline constexpr Caption_Row English_Captions[] = {
  {"cmd_OK",      No_Index, "OK"},
  {"cmd_Can",     No_Index, "Cancel"},
  {"lbl",         5,        "Pictures"},
  {"lbl_G",       0,        "Off"},
  {"lbl_G",       1,        "On"},
  {"lbl",         9,        "Designed by " PLINVAR_DESIGNER " Ver." PLINVAR_VERSION},
  {"lbl_URL",     No_Index, PLINVAR_LINK_ADDRESS},
  {"lbl",         13,       "Order"},
  {"lbl_Rdm_Seq", 0,        "Sequential"},
  {"lbl_Rdm_Seq", 1,        "Random",     44},
  {"lbl",         10,       "Size"},
  {"lbl_Size",    0,        "Actual"},
  {"lbl_Size",    1,        "Fit"},
  {"lbl",         12,       "Picture files"},
  {"lbl",         6,        "Preview"},
  {"lbl",         11,       "Kinds"},
  {"lbl_Kind",    0,        "*.bmp"},
  {"lbl_Kind",    1,        "*.gif"},
  {"lbl_Kind",    2,        "*.jpg"},
  {"lbl_Kind",    3,        "*.wmf"},
  {"Folder",      No_Index, "Choose folder..."},
  {"lbl",         8,        "files",      26},
  {"Cmd_Clr",     No_Index, "Clear"},
  {"lbl",         4,        "Music (CD)"},
  {"lbl_BGM",     0,        "On"},
  {"lbl_BGM",     1,        "Off"},
  {"lbl",         18,       "Repeat track"},
};
// clang-format on

inline constexpr Dialog_Texts Japanese_Texts = {
    .caption = "Plinvarの設定",
    .browse_title = "ﾌｫﾙﾀﾞをｸﾘｯｸして選択状態にしてから ＯＫ を押してください",
    .too_many_files = "ファイルが多すぎます。32767 個までを一覧にします。",
    .save_failed = "設定を保存できませんでした。次のﾌｧｲﾙに書き込めません:\n",
    .size_word = "Size ： ",
    .size_between = " * ",
    .captions = Japanese_Captions,
    .font = Dialog_Font};

inline constexpr Dialog_Texts English_Texts = {
    .caption = "Plinvar Settings",
    .browse_title = "Click a folder to select it, then press OK.",
    .too_many_files = "Too many files. The first 32767 are listed.",
    .save_failed = "The settings could not be saved. This file cannot be written:\n",
    .size_word = "Size: ",
    .size_between = " x ",
    .captions = English_Captions,
    .font = English_Font};

// Every language the dialog speaks: a running copy may show any of their captions.
inline constexpr const Dialog_Texts* Dialog_Languages[] = {&Japanese_Texts, &English_Texts};

// The texts for a user's UI language (a Windows language id): Japanese for every Japanese
// language (primary language LANG_JAPANESE, 0x11), English for every other.
const Dialog_Texts& Dialog_Texts_For(std::uint16_t ui_language);

// The row of the texts for a control of the layout, nullptr for a control that shows no text
// from the start.
const Caption_Row* Caption_Of(const Dialog_Texts& texts, const Layout_Row& row);

// A row's place and outer size on a screen of the DPI: the table's pixels, which are those of a
// 96-dpi screen, each scaled by dpi / 96 to the nearest pixel, halves to even.
struct Layout_Place {
  float left, top, width, height;
};
Layout_Place Layout_Scaled(const Layout_Row& row, std::int32_t dpi);
// The same with the width the texts give the row, where they widen it.
Layout_Place Layout_Scaled(const Layout_Row& row, const Dialog_Texts& texts, std::int32_t dpi);

// The row of a control, or nullptr when the table has none by that name and index.
const Layout_Row* Layout_Find(std::string_view name, std::int16_t index = No_Index);

// Controls named in turn, as the dialog walks them: for each member index from 0 to members - 1
// every name of the run; a run with no members names single controls, each once.
struct Name_Run {
  std::span<const std::string_view> names;
  std::int16_t members;
};

}  // namespace plinvar
