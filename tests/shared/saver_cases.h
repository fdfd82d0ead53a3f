// One table of saver runs that every backend must answer alike: the memory one in the native
// tests, the X11 one on Xvfb. A case runs the real saver window over a screen of its size, the
// desktop or a folder of pictures, from one fixed state of the generator, for a number of
// frames, and checks what the core decides and what the backend draws:
// - the block grid's bounds, and every block of the last frame displaced by exactly the draws
//   of that state at the amplitude of the schedule;
// - the pixels of the last frame: each block's copy of Master where the schedule put it;
// - the snapshot of the desktop, and each staging at the ebbs: the picture in the play order,
//   the place and size of Display.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/Numeric.h"
#include "catalogue/File_List.h"
#include "catalogue/Play_Order.h"
#include "saver/Plinvar_A.h"
#include "tests/shared/pass_through_toolkit.h"

namespace plinvar::saver_cases {

// The desktop: every pixel tells where it is.
inline Rgb Desktop_Color(std::int32_t x, std::int32_t y) {
  return Rgb_Of(x & 0xFF, y & 0xFF, 0x80 | ((x >> 8) & 7) << 3 | ((y >> 8) & 7));
}
// Picture number n (from 1): its place in red and green, its number in blue.
inline Rgb Picture_Color(int n, std::int32_t x, std::int32_t y) {
  return Rgb_Of(x & 0xFF, y & 0xFF, 40 * n);
}

struct Picture_File {
  std::string name;
  std::int32_t width, height;
};

// A staging as the screen shows it: which picture (its number in name order), and Display's
// place and outer size.
struct Staging {
  int picture;
  float left, top, width, height;
  friend bool operator==(const Staging&, const Staging&) = default;
};
inline std::ostream& operator<<(std::ostream& os, const Staging& s) {
  return os << "picture " << s.picture << " at " << s.left << "," << s.top << " " << s.width
            << " x " << s.height;
}

struct Saver_Case {
  std::string name;
  std::int32_t width, height;
  std::uint64_t seed;
  std::vector<Picture_File> pictures;  // none: the desktop
  std::int16_t size_mode = 1;
  int frames;
  std::int16_t last_column, last_row;
  std::vector<Staging> stagings;  // in the order they were shown
};

inline void PrintTo(const Saver_Case& c, std::ostream* os) { *os << c.name; }

inline const std::vector<Saver_Case>& Saver_Cases() {
  static const std::vector<Saver_Case> cases = {
      {"Desktop_First_Frame", 160, 120, 7, {}, 1, 1, 10, 8, {}},
      // Frame 700 is the top of the swell: just over 7 pixels.
      {"Desktop_At_The_Top_Of_The_Swell", 200, 152, 11, {}, 1, 700, 12, 10, {}},
      // Bounds are nearest integers of the screen over 16, halves to even.
      {"Desktop_Not_A_Multiple_Of_Sixteen", 100, 70, 3, {}, 1, 40, 6, 4, {}},
      // Fitted by each picture's own orientation, one at the start and one at each ebb, in name
      // order, and round again after the last.
      {"Pictures_Fitted_In_Name_Order",
       160,
       120,
       5,
       {{"a.bmp", 80, 40}, {"b.bmp", 30, 60}, {"c.bmp", 40, 40}},
       1,
       4201,
       10,
       8,
       {{1, 0, 20, 160, 80}, {2, 50, 0, 60, 120}, {3, 20, 0, 120, 120}, {1, 0, 20, 160, 80}}},
      // At actual size, centred; a picture larger than the screen cut to it.
      {"Pictures_At_Actual_Size",
       160,
       120,
       9,
       {{"a.bmp", 80, 40}, {"b.bmp", 200, 50}},
       0,
       1401,
       10,
       8,
       {{1, 40, 40, 80, 40}, {2, 0, 35, 160, 50}}},
  };
  return cases;
}

// The one state of the generator a case starts from; no clock reaches it.
class Case_Random final : public Random {
 public:
  explicit Case_Random(std::uint64_t seed) : generator_(seed) {}
  float Next() override {
    ++draws;
    return generator_.Next();
  }
  void Reseed_From_Clock() override {}
  long draws = 0;

 private:
  Single_Generator generator_;
};

// What a backend's test supplies: a world whose screen has the case's size and shows the
// desktop of Desktop_Color, with the case's pictures (of Picture_Color) as files of one folder.
class Saver_Driver {
 public:
  virtual ~Saver_Driver() = default;
  virtual Toolkit& toolkit() = 0;
  virtual Graphics& graphics() = 0;
  virtual Files& files() = 0;
  virtual Pictures& pictures() = 0;
  virtual Platform With(Toolkit& toolkit, Random& random) = 0;
  // The folder of the pictures, as the program names folders.
  virtual std::string Folder() = 0;
  // The pixels of a drawing handle's w x h rectangle at its origin, row by row.
  virtual std::vector<Rgb> Pixels(Dc dc, int width, int height) = 0;
};

// Ends the world at the pump numbered `end`, after it has looked at the saver.
struct World_Ended {};

class Watching_Toolkit final : public testing::Pass_Through_Toolkit {
 public:
  Watching_Toolkit(Toolkit& real, long end, std::function<void(long)> look)
      : Pass_Through_Toolkit(real), end_(end), look_(std::move(look)) {}
  void Pump() override {
    real_.Pump();
    look_(++pumps_);
    if (pumps_ == end_) throw World_Ended{};
  }
  [[noreturn]] void End_Process() override { throw World_Ended{}; }

 private:
  long end_, pumps_ = 0;
  std::function<void(long)> look_;
};

inline void Saver_Case_Run(const Saver_Case& c, Saver_Driver& driver) {
  Case_Random random(c.seed);
  Plinvar_B module;
  module.Bgm_Mode = 1;
  module.Size_Mode = c.size_mode;
  module.Kind_On = {1, 1, 1, 1};
  if (!c.pictures.empty()) {
    module.Image_On = 1;
    module.Image_Folder = driver.Folder();
    ASSERT_NE(Folder_Check(driver.files(), module.Image_Folder), 0);
    File_List_Make(module, driver.files(), module.Image_Folder);
    ASSERT_EQ(module.File_Count, static_cast<std::int16_t>(c.pictures.size()));
    module.Play_Order.assign(static_cast<std::size_t>(module.File_Count) + 1, 0);
    Order_Make(module, random);
  }

  std::unique_ptr<Plinvar_A> saver;
  std::vector<Staging> stagings;
  std::optional<std::int16_t> index_seen;
  std::vector<Rgb> display_pixels, master_pixels;
  int display_w = 0, display_h = 0, master_w = 0, master_h = 0;
  const auto look = [&](long pump) {
    if (!c.pictures.empty() && saver->Picture_Index != index_seen) {
      index_seen = saver->Picture_Index;
      Surface& master = saver->Master();
      const int w = Int32_Nearest(master.Scale_Width()), h = Int32_Nearest(master.Scale_Height());
      const auto centre = driver.Pixels(master.Drawing_Handle(), w, h);
      const Rgb at = centre.empty() ? 0 : centre[static_cast<std::size_t>(h / 2) * w + w / 2];
      Surface& display = saver->Display();
      stagings.push_back({static_cast<int>((at >> 16) & 0xFF) / 40, display.Left(), display.Top(),
                          display.Width(), display.Height()});
    }
    if (pump == c.frames) {
      Surface& display = saver->Display();
      Surface& master = saver->Master();
      display_w = Int32_Nearest(display.Scale_Width());
      display_h = Int32_Nearest(display.Scale_Height());
      master_w = Int32_Nearest(master.Scale_Width());
      master_h = Int32_Nearest(master.Scale_Height());
      display_pixels = driver.Pixels(display.Drawing_Handle(), display_w, display_h);
      master_pixels = driver.Pixels(master.Drawing_Handle(), master_w, master_h);
    }
  };
  Watching_Toolkit toolkit(driver.toolkit(), c.frames, look);
  Platform platform = driver.With(toolkit, random);
  saver = std::make_unique<Plinvar_A>(module, platform,
                                      Saver_Launch{.mode_letter = U'S', .command_line_empty = false});
  EXPECT_THROW(saver->Load(), World_Ended);

  EXPECT_EQ(saver->Last_Column, c.last_column);
  EXPECT_EQ(saver->Last_Row, c.last_row);
  EXPECT_EQ(stagings, c.stagings);

  // The last frame: the draws of the generator's state at the schedule's amplitude. Nothing
  // draws after it, so its draws are the last ones taken.
  const long draws_before_last = random.draws - 2L * (c.last_column + 1) * (c.last_row + 1);
  ASSERT_GE(draws_before_last, 0);
  Case_Random twin(c.seed);
  for (long i = 0; i < draws_before_last; ++i) twin.Next();
  Wave_State wave;
  for (int frame = 1; frame < c.frames; ++frame) Wave_Step(wave);
  const Rnd_Bounds bounds(-wave.Wave_Amp, wave.Wave_Amp);
  std::vector<std::optional<Rgb>> expected(static_cast<std::size_t>(display_w) * display_h);
  long wrong_blocks = 0;
  for (int column = 0; column <= c.last_column; ++column)
    for (int row = 0; row <= c.last_row; ++row) {
      const float dx = Rnd_Range(twin, bounds), dy = Rnd_Range(twin, bounds);
      const Block_Info& block = saver->Block(column, row);
      if (block.DX != dx || block.DY != dy || block.X != column * 16 || block.Y != row * 16)
        ++wrong_blocks;
      const int at_x = Int32_Nearest(static_cast<double>(block.X) + dx);
      const int at_y = Int32_Nearest(static_cast<double>(block.Y) + dy);
      for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 16; ++i) {
          const int x = at_x + i, y = at_y + j, sx = column * 16 + i, sy = row * 16 + j;
          if (x < 0 || y < 0 || x >= display_w || y >= display_h) continue;
          if (sx >= master_w || sy >= master_h) continue;  // nothing there to copy
          expected[static_cast<std::size_t>(y) * display_w + x] =
              master_pixels[static_cast<std::size_t>(sy) * master_w + sx];
        }
    }
  EXPECT_EQ(wrong_blocks, 0) << "blocks of the last frame not where the schedule puts them";
  long known = 0, unlike = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (!expected[i]) continue;
    ++known;
    if (display_pixels[i] != *expected[i]) ++unlike;
  }
  EXPECT_GT(known, 0);
  EXPECT_EQ(unlike, 0) << "of " << known << " pixels the last frame's blocks cover";

  if (c.pictures.empty()) {
    // Master holds the desktop as it was.
    long off = 0;
    for (int y = 0; y < master_h; ++y)
      for (int x = 0; x < master_w; ++x)
        if (master_pixels[static_cast<std::size_t>(y) * master_w + x] != Desktop_Color(x, y)) ++off;
    EXPECT_EQ(master_w, c.width);
    EXPECT_EQ(master_h, c.height);
    EXPECT_EQ(off, 0) << "pixels of the snapshot unlike the desktop";
  }
  saver.reset();
}

}  // namespace plinvar::saver_cases
