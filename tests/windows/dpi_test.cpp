// The module on screens of other DPIs, under Wine: its manifest as the system's own parser reads
// it, the win32 forms' DPI and what a change of it does to a form and its controls (in the test's
// own process), and the real Plinvar.scr /c on a 144-dpi screen, laid out at 1.5 times what it
// shows at 96 dpi.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "base/Numeric.h"
#include "dialog/Layout.h"
#include "dialog/Plinvar_P.h"
#include "platform/win32/Win32_Platform.h"
#include "platform/win32/text.h"
#include "support/dialog_test.h"
#include "support/wait.h"

namespace plinvar::testing {
namespace {

using win32::Utf8_Of;

std::string Text_Of_Rect(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
         std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

// ---- The manifest ----

TEST(Dpi_Manifest, Declares_Per_Monitor_V2_With_The_Older_Forms_Behind_It) {
  const std::wstring module = Module_Path();
  ACTCTXW request{};
  request.cbSize = sizeof request;
  request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
  request.lpSource = module.c_str();
  request.lpResourceName = MAKEINTRESOURCEW(1);  // CREATEPROCESS_MANIFEST_RESOURCE_ID
  const HANDLE context = CreateActCtxW(&request);
  ASSERT_NE(context, INVALID_HANDLE_VALUE) << "no manifest the system reads: " << GetLastError();
  const struct {
    const wchar_t *space, *name, *value;
  } settings[] = {
      {L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness",
       L"PerMonitorV2, PerMonitor"},
      {L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware", L"true/pm"},
  };
  for (const auto& setting : settings) {
    wchar_t value[128] = L"";
    SIZE_T written = 0;
    EXPECT_TRUE(QueryActCtxSettingsW(0, context, setting.space, setting.name, value, 128, &written))
        << Utf8_Of(setting.name);
    EXPECT_EQ(std::wstring(value), setting.value) << Utf8_Of(setting.name);
  }
  ReleaseActCtx(context);
}

// ---- A form's DPI and its change, in the test's own process ----

struct Dpi_Told : Form_Events {
  std::vector<std::pair<std::int32_t, Rect>> told;
  void Dpi_Changed(std::int32_t dpi, const Rect& suggested) override {
    told.emplace_back(dpi, suggested);
  }
};

RECT Scaled(const RECT& r, int dpi) {
  // Left, top and the size are scaled each by itself, as the layout's rows are.
  const int left = Dpi_Scaled(r.left, dpi), top = Dpi_Scaled(r.top, dpi);
  return {left, top, left + Dpi_Scaled(r.right - r.left, dpi),
          top + Dpi_Scaled(r.bottom - r.top, dpi)};
}

RECT Frame_For(HWND window, UINT dpi) {
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectExForDpi(&frame, static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)), dpi);
  return frame;
}

int Font_Height(HWND control) {
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font.lfHeight < 0 ? -font.lfHeight : font.lfHeight;
}

TEST(Dpi_Form, Takes_A_New_Dpi_From_The_System_And_Its_Controls_Their_Place_And_Font) {
  win32::Win32_Platform platform;
  Dpi_Told events;
  const auto form = platform.toolkit.Create_Form(
      {.caption = "dpi", .border = Border::Sizable, .show_in_taskbar = false,
       .key_preview = false, .left = 0, .top = 0, .width = 300, .height = 200},
      events);
  const HWND window = reinterpret_cast<HWND>(form->Window_Handle());
  EXPECT_EQ(form->Dpi(), static_cast<std::int32_t>(GetDpiForWindow(window)));
  Surface& box = form->Add_Picture_Box({"box", 0, 0, 100, 100, Rgb_Of(1, 2, 3), Border::None,
                                        true, true});
  Font_Spec font = Dialog_Font;
  Label& label = form->Add_Label({.name = "label", .parent = &box, .left = 2, .top = 2,
                                  .width = 40, .height = 13, .text = "On", .font = font});
  Combo_Box& combo = form->Add_Combo_Box({.name = "combo", .parent = &box, .left = 2, .top = 20,
                                          .width = 41, .height = 21, .font = font});
  const int height_at_96 = Font_Height(reinterpret_cast<HWND>(label.Window_Handle()));
  // A label sized to its text keeps that size wherever it is placed.
  Label& fitted = form->Add_Label({.name = "fitted", .parent = &box, .left = 2, .top = 60,
                                   .width = 1, .height = 1, .text = "Designed by", .font = font,
                                   .auto_size = true});
  const float fitted_width = fitted.Width(), fitted_height = fitted.Height();
  fitted.Set_Place(5, 70, 300, 60);
  EXPECT_EQ(Text_Of_Rect(Place_Of(reinterpret_cast<HWND>(fitted.Window_Handle()))),
            Text_Of_Rect({5, 70, 5 + static_cast<LONG>(fitted_width),
                          70 + static_cast<LONG>(fitted_height)}));

  const struct {
    UINT dpi;
    RECT suggested;
  } changes[] = {{144, {10, 20, 460, 320}}, {192, {30, 40, 630, 440}}, {96, {5, 6, 305, 206}}};
  for (const auto& change : changes) {
    SCOPED_TRACE(change.dpi);
    RECT suggested = change.suggested;
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(change.dpi, change.dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    ASSERT_FALSE(events.told.empty());
    EXPECT_EQ(events.told.back().first, static_cast<std::int32_t>(change.dpi));
    EXPECT_EQ(events.told.back().second, (Rect{change.suggested.left, change.suggested.top,
                                               change.suggested.right, change.suggested.bottom}));
    EXPECT_EQ(form->Dpi(), static_cast<std::int32_t>(change.dpi));
    const RECT frame = Frame_For(window, change.dpi);
    EXPECT_EQ(form->Frame_Width(), frame.right - frame.left);
    EXPECT_EQ(form->Frame_Height(), frame.bottom - frame.top);

    const int dpi = static_cast<int>(change.dpi);
    font.dpi = dpi;
    label.Set_Font(font);
    label.Set_Place(Dpi_Scaled(2, dpi), Dpi_Scaled(2, dpi), Dpi_Scaled(40, dpi),
                    Dpi_Scaled(13, dpi));
    combo.Set_Font(font);
    combo.Set_Place(Dpi_Scaled(2, dpi), Dpi_Scaled(20, dpi), Dpi_Scaled(41, dpi),
                    Dpi_Scaled(21, dpi));
    EXPECT_EQ(Font_Height(reinterpret_cast<HWND>(label.Window_Handle())),
              Dpi_Scaled(height_at_96, dpi));
    EXPECT_EQ(Text_Of_Rect(Place_Of(reinterpret_cast<HWND>(label.Window_Handle()))),
              Text_Of_Rect({Dpi_Scaled(2, dpi), Dpi_Scaled(2, dpi),
                            Dpi_Scaled(2, dpi) + Dpi_Scaled(40, dpi),
                            Dpi_Scaled(2, dpi) + Dpi_Scaled(13, dpi)}));
    // The closed combo box takes the height asked whatever its font.
    const RECT closed = Place_Of(reinterpret_cast<HWND>(combo.Window_Handle()));
    EXPECT_EQ(closed.top, Dpi_Scaled(20, dpi));
    EXPECT_EQ(closed.right - closed.left, Dpi_Scaled(41, dpi));
    EXPECT_EQ(closed.bottom - closed.top, Dpi_Scaled(21, dpi));
  }
  EXPECT_EQ(events.told.size(), std::size(changes));
}

// The hand a control shows, as the system draws it: its size and hot spot.
struct Pointer_Shown {
  LONG width = 0, height = 0;
  DWORD hot_x = 0, hot_y = 0;
};
Pointer_Shown Pointer_Over(HWND control) {
  SendMessageW(control, WM_SETCURSOR, reinterpret_cast<WPARAM>(control),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  Pointer_Shown shown;
  ICONINFO info{};
  if (!GetIconInfo(GetCursor(), &info)) return shown;
  BITMAP bitmap{};
  GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
  shown = {bitmap.bmWidth, info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2, info.xHotspot,
           info.yHotspot};
  if (info.hbmColor) DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return shown;
}

// The test program carries the module's resources, so its own forms find the hands.
TEST(Dpi_Form, Shows_The_Hands_At_The_Size_For_Its_Dpi_With_Their_Hot_Spots) {
  win32::Win32_Platform platform;
  Form_Events events;
  const auto form = platform.toolkit.Create_Form(
      {.caption = "hands", .border = Border::Sizable, .show_in_taskbar = false,
       .key_preview = false, .left = 0, .top = 0, .width = 300, .height = 200},
      events);
  const HWND window = reinterpret_cast<HWND>(form->Window_Handle());
  Surface& box = form->Add_Picture_Box({"box", 0, 0, 100, 100, Rgb_Of(1, 2, 3), Border::None,
                                        true, true});
  Button& button = form->Add_Button({.name = "button", .left = 120, .top = 0, .width = 89,
                                     .height = 25, .text = "設定", .font = Dialog_Font});
  box.Set_Pointer(Hand_A);
  button.Set_Pointer(Hand_B);
  // Hand A's hot spot is the finger's tip at 12, 1, hand B's at 12, 10, on 32 x 32 pixels; a
  // stretched cursor's hot spot moves with it, in whole pixels.
  const struct {
    UINT dpi;
    LONG size;
    DWORD a_x, a_y, b_x, b_y;
  } cases[] = {{96, 32, 12, 1, 12, 10}, {144, 48, 18, 1, 18, 15}, {192, 64, 24, 2, 24, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dpi);
    RECT suggested{0, 0, 300, 200};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(c.dpi, c.dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    const Pointer_Shown a = Pointer_Over(reinterpret_cast<HWND>(box.Window_Handle()));
    const Pointer_Shown b = Pointer_Over(reinterpret_cast<HWND>(button.Window_Handle()));
    EXPECT_EQ(a.width, c.size);
    EXPECT_EQ(a.height, c.size);
    EXPECT_EQ(b.width, c.size);
    EXPECT_EQ(a.hot_x, c.a_x);
    EXPECT_EQ(a.hot_y, c.a_y);
    EXPECT_EQ(b.hot_x, c.b_x);
    EXPECT_EQ(b.hot_y, c.b_y);
  }
}

// ---- The real /c on a 144-dpi screen ----

// The dialog's font at a height in pixels, made as the dialog makes it: "ＭＳ Ｐゴシック" at that
// character height, or where it is missing IPAPGothic with that line height.
struct Font_At {
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = nullptr;
  explicit Font_At(int pixels) {
    LOGFONTW want{};
    want.lfCharSet = SHIFTJIS_CHARSET;
    wcscpy(want.lfFaceName, L"ＭＳ Ｐゴシック");
    bool present = false;
    EnumFontFamiliesExW(
        dc, &want,
        [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) -> int {
          *reinterpret_cast<bool*>(found) = true;
          return 0;
        },
        reinterpret_cast<LPARAM>(&present), 0);
    want.lfHeight = present ? -pixels : pixels;
    if (!present) wcscpy(want.lfFaceName, L"IPAPGothic");
    font = CreateFontIndirectW(&want);
    SelectObject(dc, font);
  }
  ~Font_At() {
    DeleteDC(dc);
    DeleteObject(font);
  }
  // The size of the text; an empty text takes one line's height.
  SIZE Extent(const std::wstring& text) const {
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    if (text.empty()) {
      TEXTMETRICW metrics{};
      GetTextMetricsW(dc, &metrics);
      size.cy = metrics.tmHeight;
    }
    return size;
  }
};

// The dialog laid out for the DPI: its window Pic_C with the frame for that DPI around it, the
// list's extent, and every row the table's 96-dpi place and size scaled, each rounded to the
// nearest pixel with halves to even. With `report`, a few of them are printed beside their
// 96-dpi rectangles.
void Expect_Laid_Out_At(HWND dialog, int dpi, bool report) {
  const std::map<int, HWND> children = Dialog_Children(dialog);
  RECT place;
  GetWindowRect(dialog, &place);
  const RECT frame = Frame_For(dialog, static_cast<UINT>(dpi));
  EXPECT_EQ(place.right - place.left, Dpi_Scaled(549, dpi) + frame.right - frame.left);
  EXPECT_EQ(place.bottom - place.top, Dpi_Scaled(349, dpi) + frame.bottom - frame.top);
  RECT client;
  GetClientRect(dialog, &client);
  if (report)
    std::printf("client area: 549 x 349 at 96 dpi, %ld x %ld at %d dpi\n", client.right,
                client.bottom, dpi);
  const Font_At font(Dpi_Scaled(13, dpi));
  ASSERT_EQ(children.size(), Dialog_Layout.size());
  for (std::size_t i = 0; i < Dialog_Layout.size(); ++i) {
    const Layout_Row& row = Dialog_Layout[i];
    const std::string name = Full_Name(row);
    SCOPED_TRACE(name + " at " + std::to_string(dpi) + " dpi");
    const HWND child = children.at(static_cast<int>(i) + 1);
    if (row.kind == Kind_List) {
      EXPECT_EQ(SendMessageW(child, LB_GETHORIZONTALEXTENT, 0, 0), Dpi_Scaled(469, dpi));
    }
    const RECT at_96{static_cast<LONG>(row.left), static_cast<LONG>(row.top),
                     static_cast<LONG>(row.left + row.width),
                     static_cast<LONG>(row.top + row.height)};
    const RECT want = Scaled(at_96, dpi);
    const RECT is = Place_Of(child);
    EXPECT_EQ(is.left, want.left);
    EXPECT_EQ(is.top, want.top);
    if (row.kind == Kind_Line) {
      // One pixel thick on every screen.
      EXPECT_EQ(is.right - is.left, std::max<LONG>(want.right - want.left, 1));
      EXPECT_EQ(is.bottom - is.top, std::max<LONG>(want.bottom - want.top, 1));
    } else if (!row.picture.empty()) {
      // The tile's box takes the size of the tile as it is drawn.
      EXPECT_EQ(is.right - is.left, 556);
      EXPECT_EQ(is.bottom - is.top, 20);
    } else if (row.look & Look_Fit) {
      // Sized to its text in the dialog's font made for the DPI.
      const SIZE text = font.Extent(Text_Of(child));
      EXPECT_EQ(is.right - is.left, text.cx);
      EXPECT_EQ(is.bottom - is.top, text.cy);
    } else {
      EXPECT_EQ(is.right, want.right);
      EXPECT_EQ(is.bottom, want.bottom);
    }
    if (report && (name == "cmd_OK" || name == "List_1" || name == "Pic_K" ||
                   name == "Pic_1(1)" || name == "BGM_Repeat" || name == "lbl_G(1)"))
      std::printf("%-12s %-16s at 96 dpi, %-16s at %d dpi\n", name.c_str(),
                  Text_Of_Rect(at_96).c_str(), Text_Of_Rect(is).c_str(), dpi);
  }
}

// Run by tests/windows/at_dpi.sh 144 alone: Wine reads the screen's DPI when its server starts.
// The dialog's layout at 96 dpi is the table, as the dialog's own tests show.
TEST_F(Dialog_Test, At_144_Dpi_Is_One_And_A_Half_Times_Its_96_Dpi_Size) {
  ASSERT_EQ(GetDpiForSystem(), 144u) << "run it with tests/windows/at_dpi.sh 144";
  Open();
  ASSERT_EQ(GetDpiForWindow(dialog), 144u);
  Expect_Laid_Out_At(dialog, 144, true);
  // The system draws that frame: the client area is Pic_C.
  RECT client;
  GetClientRect(dialog, &client);
  EXPECT_EQ(client.right, Dpi_Scaled(549, 144));
  EXPECT_EQ(client.bottom, Dpi_Scaled(349, 144));
  // Twips are inches, whatever the screen: 1440 / 144 to the pixel, across and down.
  win32::Win32_Toolkit toolkit;
  EXPECT_EQ(toolkit.Twips_Per_Pixel_X(), 10.0);
  EXPECT_EQ(toolkit.Twips_Per_Pixel_Y(), 10.0);
}

// Run by tests/windows/at_dpi.sh 168 alone. At 175 % a pixel is 1440 / 168 = 8.57 twips, no whole
// number: the preview's pane measured in them comes back to its own pixels (8 would leave the
// preview 7 % short of its pane).
TEST(Twips, At_168_Dpi_Are_1440_Over_168_To_The_Pixel) {
  ASSERT_EQ(GetDpiForSystem(), 168u) << "run it with tests/windows/at_dpi.sh 168";
  win32::Win32_Toolkit toolkit;
  EXPECT_DOUBLE_EQ(toolkit.Twips_Per_Pixel_X(), 1440.0 / 168);
  EXPECT_DOUBLE_EQ(toolkit.Twips_Per_Pixel_Y(), 1440.0 / 168);
  // A pane of 175 x 131 pixels, as the preview steps take it: 1500 x 1123 twips, and back.
  EXPECT_EQ(std::nearbyint(175 * toolkit.Twips_Per_Pixel_X()), 1500);
  EXPECT_FLOAT_EQ(static_cast<float>(1500 / toolkit.Twips_Per_Pixel_X()), 175.0f);
}

// The dialog in the test's own process (which carries the module's resources), told by the
// system that it now lies on a monitor of another DPI, and then back. Wine keeps drawing its
// window's frame for the screen's one DPI, so only the frame asked for is of the new one; the
// moves stay within the 1024 x 768 screen, beyond which Wine keeps no window.
TEST(Dpi_Dialog, Lays_Itself_Out_Again_When_Its_Monitor_Changes) {
  win32::Win32_Platform real;
  Platform platform = real.Seam();
  Plinvar_B module;
  module.Image_On = 1;
  Plinvar_P dialog(module, platform);
  const struct {
    UINT dpi;
    RECT suggested;
  } moves[] = {{144, {20, 10, 856, 574}}, {120, {0, 0, 696, 470}}, {96, {30, 40, 587, 416}}};
  // The user, on a thread of its own while the dialog's modal loop serves the window.
  std::thread user([&] {
    HWND window = nullptr;
    // Shown once its opening is over.
    if (!Wait_Until([&] {
          window = FindWindowW(nullptr, Dialog_Title);
          return window && IsWindowVisible(window);
        }))
      return ADD_FAILURE() << "no dialog";
    Expect_Laid_Out_At(window, 96, false);
    for (const auto& move : moves) {
      RECT suggested = move.suggested;
      DWORD_PTR result = 0;
      EXPECT_TRUE(SendMessageTimeoutW(window, WM_DPICHANGED, MAKEWPARAM(move.dpi, move.dpi),
                                      reinterpret_cast<LPARAM>(&suggested), SMTO_NORMAL, Wait_Ms,
                                      &result));
      Expect_Laid_Out_At(window, static_cast<int>(move.dpi), false);
      RECT place;
      GetWindowRect(window, &place);
      EXPECT_EQ(place.left, move.suggested.left);
      EXPECT_EQ(place.top, move.suggested.top);
    }
    PostMessageW(window, WM_CLOSE, 0, 0);
  });
  // The forms of the tests before this one, gone with the last of them, left a quit message
  // that would end the modal loop at once.
  MSG quit;
  while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  dialog.Show_Modal();
  user.join();
}

}  // namespace
}  // namespace plinvar::testing
