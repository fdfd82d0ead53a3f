// The real Plinvar.scr /s over a folder of pictures, started from a folder of its own with its
// Plinvar.ini beside it: the pictures of all four kinds come in name order at the screen's
// centre, and over a folder of broken pictures it stays alive and shows the good ones.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/text.h"
#include "support/file_bytes.h"
#include "support/picture_files.h"
#include "support/saver_process.h"
#include "support/temp_folder.h"
#include "tests/shared/settings_cases.h"

namespace plinvar::testing {
namespace {

constexpr DWORD Start_Ms = 20000;
constexpr Rgb Red = Rgb_Of(255, 0, 0), Green = Rgb_Of(0, 255, 0), Blue = Rgb_Of(0, 0, 255),
              Yellow = Rgb_Of(255, 255, 0), Grey = Rgb_Of(192, 192, 192), Black = Rgb_Of(0, 0, 0);

// A copy of the module in a folder of its own, with the settings that show `pictures` in name
// order and no music.
struct Program_Folder : Temp_Folder {
  Program_Folder(const std::string& pictures, int size_mode) : Temp_Folder(L"plinvar_program") {
    EXPECT_TRUE(CopyFileW(Module_Path().c_str(), module.c_str(), FALSE));
    using namespace settings_cases::sjis;
    std::vector<std::string> lines = {Image_On + "=1", Folder + "=" + Ansi_Bytes(pictures),
                                      Order + "=0", Size + "=" + std::to_string(size_mode),
                                      Bgm + "=1"};
    for (int kind = 0; kind < 4; ++kind) lines.push_back(Kind + std::to_string(kind) + "=1");
    EXPECT_TRUE(File_Bytes_Put(path + "\\Plinvar.ini", settings_cases::Ini_Text(lines)));
  }
  const std::wstring module = wide + L"\\Plinvar.scr";
};

Rgb Screen_At(int x, int y) {
  HDC screen = GetDC(nullptr);
  const COLORREF color = GetPixel(screen, x, y);
  ReleaseDC(nullptr, screen);
  return static_cast<Rgb>(color & 0x00FFFFFF);
}

// The known colour a pixel is (a jpg's colours lie near theirs), or nothing.
std::optional<Rgb> Known(Rgb pixel) {
  for (const Rgb known : {Red, Green, Blue, Yellow, Grey, Black})
    if (Near(pixel, known, 24)) return known;
  return std::nullopt;
}

struct Sample {
  Rgb centre;
  std::vector<std::optional<Rgb>> around;
};

// The colours the centre showed, each run of one colour once.
std::vector<Rgb> Runs_Of(const std::vector<Sample>& samples) {
  std::vector<Rgb> runs;
  for (const Sample& s : samples)
    if (runs.empty() || runs.back() != s.centre) runs.push_back(s.centre);
  return runs;
}

// How long the saver may take to show its first picture and then its first change: the time of
// the first ebb, about ten seconds on a busy machine of two processors, many times over.
constexpr DWORD First_Change_Ms = 180000;

// Samples the screen, the centre and the places given around it, until the centre has shown
// `runs` colours one after another. Black, which the saver's window shows for a moment while a
// picture is staged, is not a colour shown. A picture changes at an ebb, every 1,400 frames
// however long they take, so no time is set for the whole: the time from the first colour to
// the first change is one ebb on this machine at this moment, and the watch gives up only when
// no new colour comes within `ebbs` times that.
std::vector<Sample> Watch(const Saver_Process& saver, std::size_t runs, DWORD ebbs,
                          const std::vector<POINT>& around) {
  const int cx = GetSystemMetrics(SM_CXSCREEN) / 2, cy = GetSystemMetrics(SM_CYSCREEN) / 2;
  std::vector<Sample> samples;
  std::size_t shown = 0;
  const DWORD start = GetTickCount();
  DWORD first = 0, change = 0, ebb = 0;
  while (shown < runs && saver.Alive()) {
    const DWORD now = GetTickCount();
    // A first change seen late makes the ebb look short: never less than a quarter minute.
    if (ebb ? now - change > std::max<DWORD>(ebbs * ebb, 15000) : now - start > First_Change_Ms)
      break;
    const auto centre = Known(Screen_At(cx, cy));
    if (centre && *centre != Black) {
      if (samples.empty() || samples.back().centre != *centre) {
        if (++shown == 1) first = now;
        if (shown == 2) ebb = std::max<DWORD>(now - first, 1);
        change = now;
      }
      Sample sample{*centre, {}};
      for (const POINT& p : around) sample.around.push_back(Known(Screen_At(cx + p.x, cy + p.y)));
      samples.push_back(sample);
    }
    Pump_For(40);
  }
  return samples;
}

class Saver_Pictures : public ::testing::Test {
 protected:
  void SetUp() override { End_Leftover_Savers(); }
  void TearDown() override { End_Leftover_Savers(); }
};

TEST_F(Saver_Pictures, Pictures_Of_All_Four_Kinds_Come_In_Name_Order_At_The_Centre) {
  const Temp_Folder folder(L"plinvar_solid_pictures");
  const std::string& pictures = folder.path;
  struct Solid {
    const char* name;
    std::string bytes;
    Rgb color;
    int width, height;
  };
  const Solid files[] = {
      {"a red.bmp", Bmp_Bytes(240, 180, Solid_Paint(Red)), Red, 240, 180},
      {"b green.gif", Gif_Bytes(160, 208, Solid_Paint(Green)), Green, 160, 208},
      {"c blue.jpg", Jpg_Bytes(192, 192, Solid_Paint(Blue)), Blue, 192, 192},
      {"d yellow.wmf", Wmf_Bytes(256, 128, Yellow, Yellow), Yellow, 256, 128},
  };
  // Written out of name order: the order on screen comes from the sorted list.
  for (int i : {2, 0, 3, 1})
    ASSERT_TRUE(File_Bytes_Put(pictures + "\\" + files[i].name, files[i].bytes));
  Program_Folder program(pictures, 0);

  Saver_Process saver(L"/s", program.module);
  ASSERT_TRUE(saver.Started());
  ASSERT_NE(saver.Wait_Window(Start_Ms), nullptr);
  // At their actual size, each picture is centred: 14 pixels inside its edges it shows (the
  // shimmer moves blocks by up to 8, the border takes 2), 14 pixels outside it is black.
  // For each picture, four places within its edges, then four beyond them.
  std::vector<POINT> around;
  for (const Solid& f : files)
    for (const int margin : {-14, 14}) {
      const int dx = f.width / 2 + margin, dy = f.height / 2 + margin;
      around.insert(around.end(), {{dx, 0}, {-dx, 0}, {0, dy}, {0, -dy}});
    }
  // Each picture follows the last at the next ebb.
  const auto samples = Watch(saver, 6, 4, around);
  EXPECT_TRUE(saver.Alive());
  const std::vector<Rgb> runs = Runs_Of(samples);
  ASSERT_GE(runs.size(), 5u);
  EXPECT_EQ(std::vector<Rgb>(runs.begin(), runs.begin() + 5),
            (std::vector<Rgb>{Red, Green, Blue, Yellow, Red}));
  for (std::size_t f = 0; f < std::size(files); ++f) {
    SCOPED_TRACE(files[f].name);
    long shown = 0, placed = 0;
    for (const Sample& s : samples) {
      if (s.centre != files[f].color) continue;
      ++shown;
      bool in_place = true;
      for (std::size_t k = 0; k < 8; ++k)
        in_place = in_place && s.around[f * 8 + k] == (k < 4 ? files[f].color : Black);
      placed += in_place;
    }
    // Most samples fall between stagings, when the picture stands still in its place.
    EXPECT_GT(shown, 0);
    EXPECT_GT(placed * 2, shown) << placed << " of " << shown << " samples in place";
  }
}

TEST_F(Saver_Pictures, Broken_Pictures_Never_Stop_The_Saver_And_The_Good_Ones_Show) {
  const Temp_Folder folder(L"plinvar_bad_pictures");
  const std::string& pictures = folder.path;
  const std::string jpg = Jpg_Bytes(64, 48, Solid_Paint(Blue));
  const std::string bmp = Bmp_Bytes(64, 48, Solid_Paint(Blue));
  const std::vector<std::pair<std::string, std::string>> files = {
      {"01 zero length.jpg", ""},
      {"02 red.bmp", Bmp_Bytes(64, 48, Solid_Paint(Red))},
      {"03 text.jpg", "This is not a picture.\r\n"},
      {"04 claims 30000 x 30000.bmp", Bmp_Claiming(30000, 30000)},
      {"05 green.gif", Gif_Bytes(48, 64, Solid_Paint(Green))},
      {"06 no image.gif", Gif_Without_Image()},
      {"07 broken header.wmf", Wmf_With_Broken_Header()},
      {"08 truncated.jpg", jpg.substr(0, jpg.size() / 2)},
      {"09 truncated.bmp", bmp.substr(0, bmp.size() / 2)},
      {"10 claims 30000 x 30000.jpg", Jpg_Claiming(jpg, 30000, 30000)},
      {"11 vanished.bmp", bmp},
  };
  for (const auto& [name, bytes] : files)
    ASSERT_TRUE(File_Bytes_Put(pictures + "\\" + name, bytes));
  Program_Folder program(pictures, 1);

  Saver_Process saver(L"/s", program.module);
  ASSERT_TRUE(saver.Started());
  ASSERT_NE(saver.Wait_Window(Start_Ms), nullptr);
  // Gone after the scan: listed, but it cannot be loaded.
  ASSERT_TRUE(DeleteFileW(win32::Wide_Of(pictures + "\\11 vanished.bmp").c_str()));
  // The first file cannot be loaded: the grey box. Then red, kept over the broken ones, green
  // kept over the rest and the first again, and red when the order comes round.
  // Green comes three ebbs after red, and red eight after green.
  const std::vector<Rgb> runs = Runs_Of(Watch(saver, 4, 12, {}));
  EXPECT_TRUE(saver.Alive());
  ASSERT_GE(runs.size(), 4u);
  EXPECT_EQ(std::vector<Rgb>(runs.begin(), runs.begin() + 4),
            (std::vector<Rgb>{Grey, Red, Green, Red}));
}

}  // namespace
}  // namespace plinvar::testing
