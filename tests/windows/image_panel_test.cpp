// The image panel of the real Plinvar.scr /c under Wine with the Japanese code page: a folder of
// pictures picked in the real folder browser is listed in the list box's own order and counted,
// the selected file is previewed at its fitted size with its size text (by the mouse and by the
// arrow keys), a cancelled browser changes nothing, and a save after a kind switch writes the
// kinds and the folder as Shift_JIS bytes. The test steers the browser from outside as a user
// would: it sets the tree's selection by path and presses OK or Cancel.
#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "dialog/Layout.h"
#include "platform/win32/text.h"
#include "support/dialog_test.h"
#include "support/dialog_window.h"
#include "support/file_bytes.h"
#include "support/folder_browser.h"
#include "support/picture_files.h"
#include "support/saver_process.h"
#include "support/screen_pattern.h"
#include "support/temp_folder.h"
#include "support/wait.h"
#include "tests/shared/orientation_cases.h"

namespace plinvar::testing {
namespace {

using win32::Utf8_Of;
using win32::Wide_Of;

constexpr std::uint32_t Red = 0xFF0000, Blue = 0x0000FF;

std::vector<std::wstring> Rows_Of(HWND list) {
  std::vector<std::wstring> rows;
  const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    wchar_t text[512] = {};
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    rows.emplace_back(text);
  }
  return rows;
}

// The window's text once it is the one given, or the text it has when the time is up.
std::wstring Wait_Text(HWND window, const std::wstring& text) {
  return Wait_For([window] { return Text_Of(window); }, text);
}

// The list's rows once they are the ones given (the search fills the list only when it ends,
// after the count has been shown), or the rows it has when the time is up.
std::vector<std::wstring> Wait_Rows(HWND list, const std::vector<std::wstring>& rows) {
  return Wait_For([list] { return Rows_Of(list); }, rows);
}

// The folder browser the dialog process shows: a visible dialog window of that process.
HWND Wait_Browser(DWORD process, DWORD milliseconds = Wait_Ms) {
  struct Search {
    DWORD process;
    HWND found;
  } search{process, nullptr};
  for (DWORD waited = 0; waited < milliseconds && !search.found; waited += 100) {
    EnumWindows(
        [](HWND window, LPARAM lparam) -> BOOL {
          auto& s = *reinterpret_cast<Search*>(lparam);
          DWORD owner = 0;
          GetWindowThreadProcessId(window, &owner);
          if (owner == s.process && IsWindowVisible(window) && Class_Of(window) == L"#32770") {
            s.found = window;
            return FALSE;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (!search.found) Pump_For(100);
  }
  return search.found;
}

class Image_Panel_Test : public Dialog_Test {
 protected:
  void SetUp() override {
    Dialog_Test::SetUp();
    // The pictures, in a folder whose name needs two-byte characters in code page 932, with
    // what is never listed beside them.
    pictures = folder->wide + L"\\" + Wide_Of("画像");
    ASSERT_TRUE(CreateDirectoryW(pictures.c_str(), nullptr));
    const auto halves = [](int width) {
      return [width](int x, int) { return x < width / 2 ? Rgb_Of(255, 0, 0) : Rgb_Of(0, 0, 255); };
    };
    Put(L"b.jpg", Jpg_Bytes(640, 480, halves(640)));
    Put(L"A.bmp", Bmp_Bytes(480, 640, halves(480)));
    Put(L"c.GIF", Gif_Bytes(50, 40, halves(50)));
    Put(L"d.wmf", Wmf_Bytes(300, 200, Rgb_Of(255, 0, 0), Rgb_Of(0, 0, 255)));
    Put(L"hidden.jpg", Jpg_Bytes(10, 10, halves(10)), FILE_ATTRIBUTE_HIDDEN);
    Put(L"ro.jpg", Jpg_Bytes(10, 10, halves(10)), FILE_ATTRIBUTE_READONLY);
    ASSERT_TRUE(CreateDirectoryW((pictures + L"\\x.jpg").c_str(), nullptr));
  }
  void Put(const std::wstring& name, const std::string& bytes, DWORD attributes = 0) {
    const std::wstring path = pictures + L"\\" + name;
    ASSERT_TRUE(File_Bytes_Put(Utf8_Of(path), bytes)) << Utf8_Of(name);
    if (attributes) {
      ASSERT_TRUE(SetFileAttributesW(path.c_str(), attributes));
    }
  }
  // Opens the dialog with the images switched on (画像の設定 = 1) and the further settings.
  void Open_With_Images(const std::wstring& more_settings = L"") {
    Open("[Section]\r\n" + Cp932_Of(L"画像の設定=1\r\n" + more_settings));
  }
  // Clicks Folder, chooses the folder in the browser and presses OK; or presses Cancel when
  // there is no folder to choose.
  void Pick(const std::optional<std::wstring>& chosen) {
    Click_At(Centre_Of(Child("Folder")));
    const HWND browser = Wait_Browser(dialog_process->Id());
    ASSERT_NE(browser, nullptr) << "no folder browser";
    if (chosen) {
      ASSERT_TRUE(Browser_Select(browser, *chosen));
    }
    Click_At(Centre_Of(GetDlgItem(browser, chosen ? IDOK : IDCANCEL)));
    ASSERT_TRUE(Wait_Until([browser] { return !IsWindow(browser); })) << "the browser stayed";
  }
  // The first row of the list, clicked.
  void Click_First_Row() {
    const HWND list = Child("List_1");
    const auto row_height = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    Click_At(On_Screen(list, 20, row_height / 2));
  }

  std::wstring pictures;
};

// What the preview shows on the screen: its box's place and size, and the colour a quarter of
// the way in from its left and from its right edge, halfway down.
struct Preview {
  RECT place;
  std::uint32_t left_quarter, right_quarter;
};
Preview Preview_Of(HWND box) {
  const Screen_Capture screen = Capture_Screen();
  const RECT place = Place_Of(box);
  const int width = place.right - place.left, height = place.bottom - place.top;
  const POINT left = On_Screen(box, width / 4, height / 2);
  const POINT right = On_Screen(box, width * 3 / 4, height / 2);
  return {place, screen.At(left.x, left.y), screen.At(right.x, right.y)};
}

bool Near_Color(std::uint32_t a, std::uint32_t b) {
  for (int shift : {0, 8, 16}) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d < -24 || d > 24) return false;
  }
  return true;
}

// The preview once its box has the size given and shows the picture's red and blue halves, or
// what it shows when the time is up: the box is painted after the size text is set.
Preview Wait_Preview(HWND box, LONG width, LONG height) {
  Preview shown{};
  Wait_Until([&] {
    shown = Preview_Of(box);
    return shown.place.right - shown.place.left == width &&
           shown.place.bottom - shown.place.top == height &&
           Near_Color(shown.left_quarter, Red) && Near_Color(shown.right_quarter, Blue);
  });
  return shown;
}

TEST_F(Image_Panel_Test, A_Picked_Folder_Is_Listed_Counted_And_Previewed) {
  Open_With_Images();
  Pick(pictures);
  EXPECT_EQ(Wait_Text(Child("lbl_Kei"), L"4"), L"4");
  EXPECT_EQ(Text_Of(Child("Folder_Path")), pictures);
  // The list box's own order, without regard to case; hidden, read-only (with the archive bit
  // Wine keeps on every file) and the folder x.jpg are not there.
  const std::vector<std::wstring> rows{L"A.bmp", L"b.jpg", L"c.GIF", L"d.wmf"};
  EXPECT_EQ(Wait_Rows(Child("List_1"), rows), rows);

  Click_First_Row();
  EXPECT_EQ(Wait_Text(Child("lbl_PreSize"), L"Size ： 480 * 640"), L"Size ： 480 * 640");
  Preview shown = Wait_Preview(Child("Pic_K"), 75, 100);
  EXPECT_EQ(shown.place.left, 192);
  EXPECT_EQ(shown.place.top, 28);
  EXPECT_EQ(shown.place.right - shown.place.left, 75);
  EXPECT_EQ(shown.place.bottom - shown.place.top, 100);
  EXPECT_EQ(shown.left_quarter, Red);
  EXPECT_EQ(shown.right_quarter, Blue);

  // The arrow key moves the selection and the preview follows it.
  Press_Key(VK_DOWN);
  EXPECT_EQ(Wait_Text(Child("lbl_PreSize"), L"Size ： 640 * 480"), L"Size ： 640 * 480");
  shown = Wait_Preview(Child("Pic_K"), 100, 75);
  EXPECT_EQ(shown.place.left, 192);
  EXPECT_EQ(shown.place.top, 28);
  EXPECT_EQ(shown.place.right - shown.place.left, 100);
  EXPECT_EQ(shown.place.bottom - shown.place.top, 75);
  EXPECT_TRUE(Near_Color(shown.left_quarter, Red)) << std::hex << shown.left_quarter;
  EXPECT_TRUE(Near_Color(shown.right_quarter, Blue)) << std::hex << shown.right_quarter;

  Press_Key(VK_DOWN);
  Press_Key(VK_DOWN);
  EXPECT_EQ(Wait_Text(Child("lbl_PreSize"), L"Size ： 300 * 200"), L"Size ： 300 * 200");
  shown = Wait_Preview(Child("Pic_K"), 100, 67);
  EXPECT_EQ(shown.place.bottom - shown.place.top, 67);
  EXPECT_TRUE(dialog_process->Alive());
}

TEST_F(Image_Panel_Test, A_Cancelled_Browser_Changes_Nothing) {
  // The folder from the settings file, listed at opening.
  Open_With_Images(L"画像のﾌｫﾙﾀﾞ=" + pictures + L"\r\n");
  const std::vector<std::wstring> rows{L"A.bmp", L"b.jpg", L"c.GIF", L"d.wmf"};
  ASSERT_EQ(Wait_Rows(Child("List_1"), rows), rows);
  ASSERT_EQ(Wait_Text(Child("lbl_Kei"), L"4"), L"4");
  Pick(std::nullopt);
  ASSERT_TRUE(Dialog_Served());
  EXPECT_EQ(Text_Of(Child("Folder_Path")), pictures);
  EXPECT_EQ(Rows_Of(Child("List_1")), rows);
  EXPECT_EQ(Text_Of(Child("lbl_Kei")), L"4");
  EXPECT_TRUE(dialog_process->Alive());
}

// The browser takes the keyboard away while it is open; closed, the button that opened it has
// the focus again, so Tab, Space and Enter go on from where the user was (the form's default
// handler would keep it on the form itself, where no key does anything but Tab).
TEST_F(Image_Panel_Test, The_Folder_Button_Has_The_Focus_Again_After_The_Browser_Closes) {
  Open_With_Images();
  for (const bool chosen : {false, true}) {
    SCOPED_TRACE(chosen ? "chosen" : "cancelled");
    Pick(chosen ? std::optional(pictures) : std::nullopt);
    ASSERT_TRUE(Dialog_Served());
    const HWND folder_button = Child("Folder");
    EXPECT_TRUE(Wait_Until([&] { return Focus_In(dialog) == folder_button; }))
        << "the focus is on " << Utf8_Of(Class_Of(Focus_In(dialog)));
  }
  // From there the keys go on: Shift+Tab is the last kind box, before it in the dialog's order.
  Send_Key(VK_TAB, true);
  EXPECT_TRUE(Wait_Until([&] { return Focus_In(dialog) == Child("Pic_kind", 3); }));
}

// While a long search runs (a folder of thousands of pictures, each counted as it is found),
// the dialog's keys still work: Esc, pressed once the count runs, cancels at once through the
// pump the search runs, and nothing is written.
TEST_F(Image_Panel_Test, Esc_During_A_Long_Search_Cancels_At_Once) {
  const std::wstring many = folder->wide + L"\\many";
  ASSERT_TRUE(CreateDirectoryW(many.c_str(), nullptr));
  const std::string bytes = Bmp_Bytes(2, 2, [](int, int) { return Rgb_Of(0, 0, 0); });
  constexpr int Files = 4000;
  for (int i = 0; i < Files; ++i)
    ASSERT_TRUE(File_Bytes_Put(Utf8_Of(many + L"\\p" + std::to_wstring(i) + L".bmp"), bytes));
  Open_With_Images();
  const auto before = Ini_Bytes();
  Pick(many);
  // The count runs: the search has found some and not all.
  ASSERT_TRUE(Wait_Until([&] { return !Text_Of(Child("lbl_Kei")).empty(); }));
  const std::wstring counted = Text_Of(Child("lbl_Kei"));
  ASSERT_LT(std::stoi(counted), Files) << "the search ended before the key";
  Send_Key(VK_ESCAPE);
  EXPECT_TRUE(Ends()) << "Esc was lost during the search";
  EXPECT_EQ(Ini_Bytes(), before);
}

TEST_F(Image_Panel_Test, A_Save_After_A_Kind_Switch_Writes_The_Kinds_And_The_Folder_As_Shift_Jis) {
  Open_With_Images();
  Pick(pictures);
  ASSERT_EQ(Wait_Text(Child("lbl_Kei"), L"4"), L"4");
  Click_At(Centre_Of(Child("lbl_Kind", 1)));  // *.gif off: the folder is listed again
  EXPECT_EQ(Wait_Text(Child("lbl_Kei"), L"3"), L"3");
  const std::vector<std::wstring> rows{L"A.bmp", L"b.jpg", L"d.wmf"};
  EXPECT_EQ(Wait_Rows(Child("List_1"), rows), rows);
  Click_At(Centre_Of(Child("cmd_OK")));
  ASSERT_TRUE(Ends());
  const std::optional<std::string> bytes = Ini_Bytes();
  ASSERT_TRUE(bytes);
  EXPECT_NE(bytes->find(Cp932_Of(L"\r\n画像のﾌｫﾙﾀﾞ=" + pictures + L"\r\n")), std::string::npos);
  // The profile call drops the blank the number form leads with.
  for (const wchar_t* kind :
       {L"画像種類_0=1\r\n", L"画像種類_1=0\r\n", L"画像種類_2=1\r\n", L"画像種類_3=1\r\n"})
    EXPECT_NE(bytes->find(Cp932_Of(kind)), std::string::npos) << Utf8_Of(kind);
}

TEST_F(Image_Panel_Test, A_Tagged_Photo_Is_Previewed_Upright_With_Its_Upright_Size) {
  using namespace orientation_cases;
  // A photo in each orientation, named by its tag, and one beyond the pixel limit.
  const std::wstring photos = folder->wide + L"\\photos";
  ASSERT_TRUE(CreateDirectoryW(photos.c_str(), nullptr));
  const std::string jpg = Jpg_Bytes(Stored_Width, Stored_Height, Stored_Color);
  for (const auto& c : Cases)
    ASSERT_TRUE(File_Bytes_Put(
        Utf8_Of(photos + L"\\" + std::to_wstring(c.tag) + L".jpg"),
        Jpg_With_Exif(jpg, Exif_Orientation_Tiff(static_cast<int>(c.tag), c.tag % 2 == 0))));
  ASSERT_TRUE(File_Bytes_Put(
      Utf8_Of(photos + L"\\9 large.jpg"),
      Jpg_With_Exif(Jpg_Bytes(9000, 8000, [](int x, int y) { return Quarter_Color(x, y, 9000, 8000); }),
                    Exif_Orientation_Tiff(8, false))));
  Open_With_Images();
  Pick(photos);
  ASSERT_EQ(Wait_Text(Child("lbl_Kei"), L"9"), L"9");
  ASSERT_EQ(Wait_For([this] { return Rows_Of(Child("List_1")).size(); }, std::size_t{9}), 9u);
  // The screen's pixels are 0xRRGGBB.
  const auto on_screen = [](Rgb c) {
    return std::uint32_t{c & 0xFF} << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
  };
  struct Row {
    std::wstring size_text;
    int width, height;
    std::array<Rgb, 4> quarters;
  };
  std::vector<Row> rows;
  for (const auto& c : Cases)
    rows.push_back({L"Size ： " + std::to_wstring(c.width) + L" * " + std::to_wstring(c.height),
                    c.width > c.height ? 100 : 75, c.width > c.height ? 75 : 100, c.quarters});
  // Turned a quarter anticlockwise: 8000 x 9000 upright.
  rows.push_back({L"Size ： 8000 * 9000", 89, 100, Cases[7].quarters});
  Click_First_Row();
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf8_Of(row.size_text));
    EXPECT_EQ(Wait_Text(Child("lbl_PreSize"), row.size_text), row.size_text);
    // The box is painted after the size text is set: read until it shows the upright picture.
    const HWND box = Child("Pic_K");
    RECT place{};
    std::array<std::uint32_t, 4> quarters{};
    const auto upright = [&] {
      for (int q = 0; q < 4; ++q)
        if (!Near_Color(quarters[q], on_screen(row.quarters[q]))) return false;
      return true;
    };
    Wait_Until([&] {
      place = Place_Of(box);
      const Screen_Capture screen = Capture_Screen();
      quarters = Quarters_Of(row.width, row.height, [&](int x, int y) {
        const POINT p = On_Screen(box, x, y);
        return screen.At(p.x, p.y);
      });
      return place.right - place.left == row.width && place.bottom - place.top == row.height &&
             upright();
    });
    EXPECT_EQ(place.right - place.left, row.width);
    EXPECT_EQ(place.bottom - place.top, row.height);
    for (int q = 0; q < 4; ++q)
      EXPECT_TRUE(Near_Color(quarters[q], on_screen(row.quarters[q])))
          << "quarter " << q << ": " << std::hex << quarters[q];
    Press_Key(VK_DOWN);
  }
  EXPECT_TRUE(dialog_process->Alive());
}

}  // namespace
}  // namespace plinvar::testing
