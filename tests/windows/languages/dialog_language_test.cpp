// The real Plinvar.scr /c in the language of the Wine prefix's user, run through
// scripts/wine-code-page.sh: on code page 1252 (an English UI) every text is the English
// table's, on 932 (a Japanese UI) the Japanese table's, as the real windows hold them (no "?" in
// place of a character); and every text fits inside its control at 96 and at 144 dpi, measured
// in the control's own font.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>

#include "base/Numeric.h"
#include "dialog/Layout.h"
#include "dialog/Plinvar_P.h"
#include "platform/win32/Win32_Platform.h"
#include "platform/win32/text.h"
#include "support/dialog_test.h"
#include "support/dialog_window.h"
#include "support/wait.h"

namespace plinvar::testing {
namespace {

using win32::Utf8_Of;
using win32::Wide_Of;

class Dialog_Language_Test : public Dialog_Test {
 protected:
  void SetUp() override {
    // The prefix is the one asked for: its code page and its user's language go together.
    const char* code_page = std::getenv("PLINVAR_CODE_PAGE");
    ASSERT_NE(code_page, nullptr) << "run under scripts/wine-code-page.sh";
    ASSERT_EQ(GetACP(), static_cast<UINT>(std::atoi(code_page)));
    Dialog_Test::SetUp();
  }
  const Dialog_Texts& texts = Dialog_Texts_Here();
};

TEST_F(Dialog_Language_Test, Every_Caption_Label_And_Button_Is_In_The_Users_Language) {
  EXPECT_EQ(&texts, GetACP() == 932 ? &Japanese_Texts : &English_Texts)
      << std::hex << GetUserDefaultUILanguage();
  Open();
  EXPECT_EQ(Text_Of(dialog), Wide_Of(texts.caption));
  int texts_read = 0;
  for (std::size_t i = 0; i < Dialog_Layout.size(); ++i) {
    const Layout_Row& row = Dialog_Layout[i];
    const Caption_Row* caption = Caption_Of(texts, row);
    if (!caption) continue;
    SCOPED_TRACE(Full_Name(row));
    const std::wstring shown = Text_Of(children.at(static_cast<int>(i) + 1));
    EXPECT_EQ(Utf8_Of(shown), caption->text);
    EXPECT_EQ(shown.find(L'?'), std::wstring::npos);
    ++texts_read;
  }
  EXPECT_EQ(texts_read, static_cast<int>(texts.captions.size()));
}

// Every text measured in the font its control holds, as the system draws it: a label shows its
// text from its left edge, a button centres it between its 3-D edges (two pixels a side at 96
// dpi) and a focus mark one pixel inside them. The dialog runs in this process, whose fonts
// those are (a font belongs to the process that made it), at 96 dpi and told it now lies on a
// monitor of 144.
void Expect_Texts_Fit(HWND window, const Dialog_Texts& texts, int dpi) {
  const std::map<int, HWND> children = Dialog_Children(window);
  int measured = 0;
  for (std::size_t i = 0; i < Dialog_Layout.size(); ++i) {
    const Layout_Row& row = Dialog_Layout[i];
    const Caption_Row* caption = Caption_Of(texts, row);
    if (!caption || (row.look & Look_Fit)) continue;
    SCOPED_TRACE(Full_Name(row) + " at " + std::to_string(dpi) + " dpi");
    const HWND child = children.at(static_cast<int>(i) + 1);
    const std::wstring text = Text_Of(child);
    HDC dc = GetDC(child);
    const HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(child, dc);
    RECT client;
    GetClientRect(child, &client);
    const int edges = row.kind == Kind_Button ? 2 * Dpi_Scaled(3, dpi) : 0;
    EXPECT_LE(size.cx, client.right - edges) << Utf8_Of(text);
    EXPECT_LE(size.cy, client.bottom) << Utf8_Of(text);
    std::printf("%-14s %-22s %3ld x %2ld in %3ld x %2ld at %d dpi\n", Full_Name(row).c_str(),
                caption->text.data(), size.cx, size.cy, client.right - edges, client.bottom, dpi);
    ++measured;
  }
  EXPECT_GT(measured, 0);
}

TEST(Dialog_Language, Every_Text_Fits_Its_Control_At_96_And_144_Dpi) {
  const char* code_page = std::getenv("PLINVAR_CODE_PAGE");
  ASSERT_NE(code_page, nullptr) << "run under scripts/wine-code-page.sh";
  const Dialog_Texts& texts = Dialog_Texts_Here();
  // The Japanese layout is the one the dialog was made with, for ＭＳ Ｐゴシック: where Wine
  // stands another font in for it, some of its words run a pixel over.
  if (&texts != &English_Texts) GTEST_SKIP() << "the English texts are measured on 1252";
  win32::Win32_Platform real;
  Platform platform = real.Seam();
  Plinvar_B module;
  module.Image_On = 1;
  Plinvar_P dialog(module, platform);
  // The user, on a thread of its own while the dialog's modal loop serves the window.
  std::thread user([&] {
    HWND window = nullptr;
    if (!Wait_Until([&] {
          window = FindWindowW(nullptr, Dialog_Title);
          return window && IsWindowVisible(window);
        }))
      return ADD_FAILURE() << "no dialog";
    Expect_Texts_Fit(window, texts, 96);
    RECT suggested{20, 10, 856, 574};
    DWORD_PTR result = 0;
    EXPECT_TRUE(SendMessageTimeoutW(window, WM_DPICHANGED, MAKEWPARAM(144, 144),
                                    reinterpret_cast<LPARAM>(&suggested), SMTO_NORMAL, Wait_Ms,
                                    &result));
    Expect_Texts_Fit(window, texts, 144);
    PostMessageW(window, WM_CLOSE, 0, 0);
  });
  // A quit message left by forms of earlier tests would end the modal loop at once.
  MSG quit;
  while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  dialog.Show_Modal();
  user.join();
}

}  // namespace
}  // namespace plinvar::testing
