// The picture staging of the saver window on the memory backend: the geometry of a staging read
// from the surfaces' pixels and the call log, the cycle through the play order, the failure
// path, the load step and the ebbs in image mode, bad pictures, and no leak over many stagings.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "catalogue/Play_Order.h"
#include "module/Settings_File.h"
#include "platform/memory/Memory_Platform.h"
#include "saver/Plinvar_A.h"
#include "startup/Main.h"
#include "tests/shared/orientation_cases.h"
#include "tests/shared/stretch_cases.h"

namespace plinvar {
namespace {

using memory::Memory_Platform;
using memory::Memory_Surface;
using memory::Pixel_Buffer;
using memory::Process_Ended;

constexpr Rgb Grey = Rgb_Of(192, 192, 192);
constexpr int Ebb_Frames = 1400;  // the first ebb comes after frame 1399, then every 1400

// A picture whose every pixel tells where it is.
Rgb Place_Color(std::int32_t x, std::int32_t y) { return stretch_cases::Source_Color(x, y); }
// A picture of one colour, told by its number.
Rgb Solid(int n) { return Rgb_Of(40 * n, 255 - 40 * n, 100 + n); }

struct File {
  std::string name;
  std::int32_t width = 0, height = 0;  // 0: a file that cannot be loaded
  int colour = 0;                      // 0: every pixel tells its place
};

struct Staging_World {
  Memory_Platform memory;
  Plinvar_B module;
  Platform platform = memory.Seam();
  std::unique_ptr<Plinvar_A> saver;

  explicit Staging_World(std::vector<File> files, std::int32_t width = 1024,
                         std::int32_t height = 768) {
    memory.toolkit.Set_Screen(width, height, Rgb_Of(9, 9, 9));
    memory.toolkit.Set_Command_Line("/s");
    module.Bgm_Mode = 1;
    module.Image_On = 1;
    module.Size_Mode = 1;
    for (const File& f : files) {
      const std::string path = "C:\\Pictures\\" + f.name;
      module.File_Name.push_back(path);
      if (f.width == 0) continue;
      if (f.colour == 0)
        memory.pictures.Picture_Add(path, f.width, f.height, Place_Color);
      else
        memory.pictures.Picture_Add(path, f.width, f.height, Solid(f.colour));
    }
    module.File_Count = static_cast<std::int16_t>(files.size());
    module.Play_Order.assign(files.size() + 1, 0);
    if (module.File_Count) Order_Make(module, memory.random);
  }
  // Runs the load step and the shimmer until the pump numbered `pump`, where the world ends.
  void Run_Until(long pump) {
    saver = std::make_unique<Plinvar_A>(module, platform, Saver_Launch{U'S', false});
    memory.toolkit.End_At_Pump(pump);
    EXPECT_THROW(saver->Load(), Process_Ended);
  }
  Memory_Surface& Box(const std::string& name) { return memory.toolkit.forms.front()->Box(name); }
  // The colour at the middle of what Master holds: which solid picture is staged.
  Rgb Master_Middle() {
    const Pixel_Buffer& master = Box("Master").bitmap;
    return master.At(master.width / 2, master.height / 2);
  }
  long Loads() const { return static_cast<long>(memory.log.Named("LoadPicture").size()); }
};

// ---- Geometry ----

struct Geometry_Case {
  const char* name;
  std::int32_t w, h;
  std::int16_t size_mode;
  float shown_w, shown_h;  // Master's size and Display's
  float left, top;         // Display's place
};

TEST(Picture_Staging, Geometry_Follows_The_Pictures_Orientation_On_A_1024_By_768_Screen) {
  const Geometry_Case cases[] = {
      {"640 x 480 fitted", 640, 480, 1, 1024, 768, 0, 0},
      {"300 x 400 fitted", 300, 400, 1, 576, 768, 224, 0},
      {"800 x 800 fitted", 800, 800, 1, 768, 768, 128, 0},
      {"1280 x 1024 fitted", 1280, 1024, 1, 1024, 819.2f, 0, -25.6f},
      {"300 x 400 at actual size", 300, 400, 0, 300, 400, 362, 184},
      {"1600 x 1200 at actual size", 1600, 1200, 0, 1024, 768, 0, 0},
      // Wider in proportion than the screen: as wide as the screen, centred in height.
      {"800 x 200 fitted", 800, 200, 1, 1024, 256, 0, 256},
      {"the screen's size at actual size", 1024, 768, 0, 1024, 768, 0, 0},
      {"Size_Mode 2 fits", 640, 480, 2, 1024, 768, 0, 0},
      {"Size_Mode -1 fits", 300, 400, -1, 576, 768, 224, 0},
      {"a small picture is enlarged", 100, 50, 1, 1024, 512, 0, 128},
      {"a small portrait picture is enlarged", 30, 60, 1, 384, 768, 320, 0},
      {"a long one reaches past the top and bottom", 1000, 999, 1, 1024, 1022.976f, 0, -127.488f},
      {"a small picture at actual size", 30, 20, 0, 30, 20, 497, 374},
  };
  for (const Geometry_Case& c : cases) {
    SCOPED_TRACE(c.name);
    Staging_World world({{"a.bmp", c.w, c.h}});
    world.module.Size_Mode = c.size_mode;
    world.Run_Until(1);
    Memory_Surface& master = world.Box("Master");
    Memory_Surface& display = world.Box("Display");
    Memory_Surface& orgn = world.Box("Pic_Orgn");
    EXPECT_EQ(orgn.Width(), c.w);
    EXPECT_EQ(orgn.Height(), c.h);
    EXPECT_FLOAT_EQ(master.Width(), c.shown_w);
    EXPECT_FLOAT_EQ(master.Height(), c.shown_h);
    EXPECT_FLOAT_EQ(display.Width(), c.shown_w);
    EXPECT_FLOAT_EQ(display.Height(), c.shown_h);
    EXPECT_FLOAT_EQ(display.Left(), c.left);
    EXPECT_FLOAT_EQ(display.Top(), c.top);
    EXPECT_EQ(display.Pixel_Left(), std::nearbyint(c.left));
    EXPECT_EQ(display.Pixel_Top(), std::nearbyint(c.top));

    // Master's pixels: the picture scaled whole, or its top-left part unchanged.
    const auto& log = world.memory.log;
    const Pixel_Buffer& pixels = master.bitmap;
    const std::int32_t W = static_cast<std::int32_t>(std::nearbyint(c.shown_w));
    const std::int32_t H = static_cast<std::int32_t>(std::nearbyint(c.shown_h));
    ASSERT_EQ(pixels.width, W);
    ASSERT_EQ(pixels.height, H);
    std::vector<std::int32_t> columns(W), rows(H);
    if (c.size_mode != 0) {
      const long stretch = log.Index_Of("StretchBlt", "Master.bitmap");
      ASSERT_GE(stretch, 0);
      EXPECT_EQ(log.calls[stretch].text, "Pic_Orgn.bitmap");
      EXPECT_EQ(log.calls[stretch].args,
                (std::vector<double>{0, 0, double(W), double(H), 0, 0, double(c.w), double(c.h)}));
      const long mode = log.Index_Of("SetStretchBltMode", "Master.bitmap");
      ASSERT_GE(mode, 0);
      EXPECT_LT(mode, stretch);
      EXPECT_EQ(log.calls[mode].args[0], Coloroncolor);
      EXPECT_LT(log.Index_Of("Resize", "Master"), mode);
      EXPECT_EQ(log.Index_Of("BitBlt", "Master.bitmap"), -1);
      columns = stretch_cases::Axis_Sources(c.w, W, true);
      rows = stretch_cases::Axis_Sources(c.h, H, false);
    } else {
      const long blit = log.Index_Of("BitBlt", "Master.bitmap");
      ASSERT_GE(blit, 0);
      EXPECT_EQ(log.calls[blit].args, (std::vector<double>{0, 0, double(W), double(H), 0, 0}));
      EXPECT_EQ(log.Index_Of("StretchBlt"), -1);
      for (std::int32_t x = 0; x < W; ++x) columns[x] = x;
      for (std::int32_t y = 0; y < H; ++y) rows[y] = y;
    }
    long wrong = 0;
    for (std::int32_t y = 0; y < H; ++y)
      for (std::int32_t x = 0; x < W; ++x)
        if (pixels.At(x, y) != Place_Color(columns[x], rows[y]) && wrong++ == 0)
          ADD_FAILURE() << "Master wrong first at " << x << "," << y;
    EXPECT_EQ(wrong, 0);
    // Display shows Master's image inside its border, from the inner top-left corner.
    EXPECT_EQ(display.Border_Style(), Border::Fixed_Single);
    EXPECT_EQ(display.picture.pixels, pixels.pixels);
    EXPECT_EQ(display.bitmap.width, display.Pixel_Width() - 4);
    const Pixel_Buffer shown = display.Shown();
    EXPECT_EQ(shown.At(0, 0), Rgb_Of(128, 128, 128));
  }
}

TEST(Picture_Staging, Steps_Run_In_Their_Order) {
  Staging_World world({{"a.bmp", 640, 480}, {"b.bmp", 300, 400}});
  world.Run_Until(1);
  const auto& log = world.memory.log;
  const long load = log.Index_Of("LoadPicture");
  const std::vector<std::pair<std::string, std::string>> order = {
      {"Set_Border", "Display"},
      {"Set_Persistent", "Display"},
      {"FillRect", "Display.bitmap"},
      {"LoadPicture", ""},
      {"Set_Picture_Sized", "Pic_Orgn"},
      {"Resize", "Master"},
      {"SetStretchBltMode", "Master.bitmap"},
      {"StretchBlt", "Master.bitmap"},
      {"Move", "Display"},
      {"Resize", "Display"},
      {"Set_Picture", "Display"},
      {"Refresh", "Display"},
      {"Set_Persistent", "Display"},
      {"Show", "Plinvar"},
      {"SetWindowPos", "Plinvar"},
      {"BitBlt", "Display"},
  };
  long at = 0;
  for (const auto& [name, target] : order) {
    const long found = log.Index_Of(name, target, at);
    ASSERT_GE(found, at) << name << " " << target << " missing or out of order";
    at = found + 1;
  }
  EXPECT_EQ(log.calls[load].text, "C:\\Pictures\\a.bmp");
  // Display is filled black where it stands before the picture arrives: its design size.
  const auto fill = log.calls[log.Index_Of("FillRect")];
  EXPECT_EQ(fill.args, (std::vector<double>{0, 0, 29, 29, 0}));
  EXPECT_EQ(log.calls[log.Index_Of("Set_Persistent", "Display")].args[0], 1.0);
  EXPECT_EQ(log.Index_Of("GetDesktopWindow"), -1);  // no snapshot in image mode
}

// ---- The cycle and the failure path ----

TEST(Picture_Staging, Three_Pictures_In_Name_Order_Cycle_And_The_Order_Is_Made_During_The_Third) {
  Staging_World world({{"1.bmp", 40, 30, 1}, {"2.bmp", 40, 30, 2}, {"3.bmp", 40, 30, 3}});
  world.module.Order_Mode = 0;
  // An order Order_Make would never make: until it runs again, the stagings follow it.
  world.module.Play_Order = {0, 3, 1, 2};
  world.Run_Until(1);
  std::vector<Rgb> shown = {world.Master_Middle()};
  std::vector<int> index = {world.saver->Picture_Index};
  for (int staging = 2; staging <= 7; ++staging) {
    world.saver->Picture_Next();
    shown.push_back(world.Master_Middle());
    index.push_back(world.saver->Picture_Index);
    if (staging == 3) {
      EXPECT_EQ(world.module.Play_Order, (std::vector<std::int16_t>{0, 1, 2, 3}));
    }
  }
  EXPECT_EQ(shown, (std::vector<Rgb>{Solid(3), Solid(1), Solid(2), Solid(1), Solid(2), Solid(3),
                                     Solid(1)}));
  EXPECT_EQ(index, (std::vector<int>{1, 2, 0, 1, 2, 0, 1}));
}

TEST(Picture_Staging, Random_Order_Is_Drawn_Anew_After_The_Last_Picture) {
  Staging_World world({{"1.bmp", 4, 4, 1}, {"2.bmp", 4, 4, 2}, {"3.bmp", 4, 4, 3}});
  world.module.Order_Mode = 1;
  world.Run_Until(1);
  const auto reseeds = [&world] { return world.memory.log.Named("Randomize").size(); };
  const std::size_t before = reseeds();
  world.saver->Picture_Next();
  EXPECT_EQ(reseeds(), before);
  world.saver->Picture_Next();  // the third: a new order, one reseed per position
  EXPECT_EQ(reseeds(), before + 3);
  EXPECT_EQ(world.saver->Picture_Index, 0);
}

TEST(Picture_Staging, A_Missing_First_File_Stages_The_Grey_Box_And_The_Next_Ebb_Goes_On) {
  for (const std::int16_t size_mode : {1, 0}) {
    SCOPED_TRACE(size_mode);
    Staging_World world({{"1.bmp"}, {"2.bmp", 40, 30, 2}});
    world.module.Size_Mode = size_mode;
    world.Run_Until(1);
    Memory_Surface& display = world.Box("Display");
    Memory_Surface& master = world.Box("Master");
    EXPECT_EQ(world.Box("Pic_Orgn").Width(), 29);  // as designed: nothing was loaded
    EXPECT_EQ(world.Master_Middle(), Grey);
    if (size_mode != 0) {
      // A square as high as the screen, in the middle.
      EXPECT_EQ(master.Width(), 768);
      EXPECT_EQ(master.Height(), 768);
      EXPECT_EQ(display.Left(), 128);
      EXPECT_EQ(display.Top(), 0);
    } else {
      EXPECT_EQ(master.Width(), 29);
      EXPECT_EQ(display.Left(), 497.5f);
      EXPECT_EQ(display.Top(), 369.5f);
      EXPECT_EQ(display.Pixel_Left(), 498);  // a half goes to the even neighbour
      EXPECT_EQ(display.Pixel_Top(), 370);
    }
    EXPECT_EQ(std::count(master.bitmap.pixels.begin(), master.bitmap.pixels.end(), Grey),
              static_cast<long>(master.bitmap.pixels.size()));
    EXPECT_EQ(world.saver->Picture_Index, 1);  // advanced all the same
    world.saver->Picture_Next();
    EXPECT_EQ(world.Master_Middle(), Solid(2));
  }
}

TEST(Picture_Staging, A_File_That_Cannot_Be_Loaded_Stages_The_Previous_Picture_Again) {
  Staging_World world({{"1.bmp", 300, 400, 1}, {"2.bmp"}, {"3.bmp", 640, 480, 3}});
  world.module.Order_Mode = 0;
  Order_Make(world.module, world.memory.random);
  world.Run_Until(1);
  world.saver->Picture_Next();
  EXPECT_EQ(world.Master_Middle(), Solid(1));
  EXPECT_EQ(world.Box("Master").Width(), 576);  // staged again the same way
  EXPECT_EQ(world.Box("Display").Left(), 224);
  world.saver->Picture_Next();
  EXPECT_EQ(world.Master_Middle(), Solid(3));
}

// A picture that loads but finds no memory for a bitmap of its size is staged as one that does
// not load: the previous picture, at the previous picture's places.
TEST(Picture_Staging, A_Picture_Pic_Orgn_Cannot_Hold_Stages_The_Previous_Picture_Again) {
  Staging_World world({{"1.bmp", 300, 400, 1}, {"2.bmp", 640, 480, 2}});
  world.module.Order_Mode = 0;
  Order_Make(world.module, world.memory.random);
  world.Run_Until(1);
  world.Box("Pic_Orgn").bitmap_refused = true;
  world.saver->Picture_Next();
  EXPECT_EQ(world.Master_Middle(), Solid(1));
  EXPECT_EQ(world.Box("Master").Width(), 576);
  EXPECT_EQ(world.Box("Master").Height(), 768);
  EXPECT_EQ(world.Box("Display").Left(), 224);
}

// ---- Photos: upright, and of any size ----

TEST(Picture_Staging, A_Tagged_Photo_Is_Staged_Upright_And_Fitted_By_Its_Upright_Orientation) {
  using namespace orientation_cases;
  for (const std::int16_t size_mode : {1, 0})
    for (const auto& c : Cases) {
      SCOPED_TRACE(std::string(c.name) + (size_mode ? " fitted" : " at actual size"));
      Staging_World world({{"photo.jpg"}});
      world.memory.pictures.Photo_Add("C:\\Pictures\\photo.jpg", Stored_Width, Stored_Height,
                                      Stored_Color, c.tag);
      world.module.Size_Mode = size_mode;
      world.Run_Until(1);
      const bool tall = c.height > c.width;
      const float shown_w = size_mode ? (tall ? 576 : 1024) : float(c.width);
      const float shown_h = size_mode ? 768 : float(c.height);
      Memory_Surface& display = world.Box("Display");
      EXPECT_EQ(display.Width(), shown_w);
      EXPECT_EQ(display.Height(), shown_h);
      EXPECT_EQ(display.Left(), (1024 - shown_w) / 2);
      EXPECT_EQ(display.Top(), (768 - shown_h) / 2);
      const Pixel_Buffer& master = world.Box("Master").bitmap;
      EXPECT_EQ(Quarters_Of(master.width, master.height,
                            [&](int x, int y) { return master.At(x, y); }),
                c.quarters);
    }
}

TEST(Picture_Staging, A_Photo_Beyond_The_Limit_Takes_The_Places_Of_Its_Whole_Size) {
  using namespace orientation_cases;
  using Decoder = memory::Memory_Pictures::Decoder;
  const struct {
    const char* name;
    std::int32_t stored_h;  // 16000 wide
    std::int64_t tag;
    Decoder decoder;
    std::int16_t size_mode;
    float shown_w, shown_h, left, top;
    std::int32_t held_w, held_h;  // what Pic_Orgn holds
  } cases[] = {
      {"fitted by the scaler", 12000, 1, Decoder::Scaler, 1, 1024, 768, 0, 0, 1024, 768},
      {"fitted by the scaled decode", 12000, 1, Decoder::Scaled_Decode, 1, 1024, 768, 0, 0, 2000,
       1500},
      // What is held is rounded up; the places are those of the whole picture.
      {"fitted, of a height that does not scale evenly", 12001, 1, Decoder::Scaler, 1, 1024,
       768.064f, 0, -0.032f, 1024, 769},
      {"tagged and fitted", 12000, 6, Decoder::Scaler, 1, 576, 768, 224, 0, 576, 768},
      {"at actual size", 12000, 1, Decoder::Scaled_Decode, 0, 1024, 768, 0, 0, 1024, 768},
      {"tagged at actual size", 12000, 6, Decoder::Scaler, 0, 1024, 768, 0, 0, 1024, 768},
  };
  constexpr std::int32_t W = 16000, H = 12000;
  const auto paint = [](std::int32_t x, std::int32_t y) {
    return Quarter_Color(x, y, W, H) ^ Rgb_Of(x & 0x7F, y & 0x7F, 0);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Staging_World world({{"big.jpg"}, {"broken.jpg"}});
    world.module.Order_Mode = 0;
    Order_Make(world.module, world.memory.random);
    world.memory.pictures.Photo_Add("C:\\Pictures\\big.jpg", W, c.stored_h, paint, c.tag,
                                    c.decoder);
    world.module.Size_Mode = c.size_mode;
    world.Run_Until(1);
    // The places of the whole picture, then again when the next file cannot be loaded.
    for (int staging = 1; staging <= 2; ++staging) {
      SCOPED_TRACE(staging);
      Memory_Surface& display = world.Box("Display");
      EXPECT_FLOAT_EQ(display.Width(), c.shown_w);
      EXPECT_FLOAT_EQ(display.Height(), c.shown_h);
      EXPECT_FLOAT_EQ(display.Left(), c.left);
      EXPECT_FLOAT_EQ(display.Top(), c.top);
      EXPECT_EQ(world.Box("Pic_Orgn").Width(), c.held_w);
      EXPECT_EQ(world.Box("Pic_Orgn").Height(), c.held_h);
      const Pixel_Buffer& master = world.Box("Master").bitmap;
      ASSERT_EQ(master.width, c.shown_w);
      // The quarters' colours are in the top bit of each channel, the place in the others.
      constexpr Rgb Top_Bits = Rgb_Of(0x80, 0x80, 0x80);
      const auto at = [&](int x, int y) { return master.At(x, y) & Top_Bits; };
      if (c.size_mode) {
        auto quarters = Cases[c.tag == 6 ? 5 : 0].quarters;
        for (Rgb& q : quarters) q &= Top_Bits;
        EXPECT_EQ(Quarters_Of(master.width, master.height, at), quarters);
      } else if (c.tag == 1) {
        // The top-left part, pixel for pixel.
        long wrong = 0;
        for (std::int32_t y = 0; y < 768; ++y)
          for (std::int32_t x = 0; x < 1024; ++x) wrong += master.At(x, y) != paint(x, y);
        EXPECT_EQ(wrong, 0);
      } else {
        // Turned a quarter clockwise: the stored bottom-left corner comes to the top-left.
        EXPECT_EQ(master.At(0, 0), paint(0, H - 1));
        EXPECT_EQ(master.At(1023, 0), paint(0, H - 1024));
        EXPECT_EQ(master.At(0, 767), paint(767, H - 1));
      }
      world.saver->Picture_Next();
    }
  }
}

// ---- Bad pictures never stop the saver ----

TEST(Picture_Staging, Bad_Pictures_Take_The_Failure_Path_And_The_Shimmer_Goes_On) {
  // Small screen, many ebbs: every file of the list is staged at least once.
  Staging_World world({{"0 out of memory.jpg"},
                       {"1 good.bmp", 8, 6, 1},
                       {"2 vanished.jpg", 8, 6, 5},
                       {"3 huge.bmp", 30000, 30000, 6},
                       {"4 good.gif", 6, 8, 4},
                       {"5 not listed.wmf"}},
                      64, 48);
  world.module.Order_Mode = 0;
  Order_Make(world.module, world.memory.random);
  world.memory.pictures.Exhausting_Add("C:\\Pictures\\0 out of memory.jpg");
  world.memory.pictures.Picture_Remove("C:\\Pictures\\2 vanished.jpg");
  world.memory.log.on = false;
  // Each ebb, the colour Master shows: read by a scripted call at the pump after it.
  std::vector<Rgb> shown;
  for (int ebb = 0; ebb <= 7; ++ebb)
    world.memory.toolkit.Queue(
        {.kind = memory::Scripted_Event::Call,
         .call = [&world, &shown] { shown.push_back(world.Master_Middle()); },
         .at_pump = 1 + ebb * Ebb_Frames});
  world.Run_Until(7 * Ebb_Frames + 2);
  EXPECT_EQ(shown, (std::vector<Rgb>{Grey, Solid(1), Solid(1), Solid(1), Solid(4), Solid(4),
                                     Solid(4), Solid(1)}));
  EXPECT_EQ(world.memory.toolkit.pumps, 7 * Ebb_Frames + 2);
  EXPECT_EQ(world.memory.pictures.live_pictures, 1);  // the one on show, kept by Pic_Orgn
}

TEST(Picture_Staging, Ten_Thousand_Stagings_Leave_No_Bitmap_Or_Handle_Behind) {
  Staging_World world({{"a.bmp", 40, 30, 1}, {"b.bmp"}, {"c.gif", 20, 50, 2}}, 64, 48);
  world.memory.log.on = false;
  world.Run_Until(1);
  const long pictures = world.memory.pictures.live_pictures;
  const long handles = world.memory.graphics.live_drawing_handles;
  for (int staging = 2; staging <= 10000; ++staging) world.saver->Picture_Next();
  EXPECT_EQ(world.memory.pictures.live_pictures, pictures);
  EXPECT_EQ(world.memory.graphics.live_drawing_handles, handles);
  EXPECT_EQ(pictures, 1);  // the one on show, kept by Pic_Orgn
}

// ---- The saver window in image mode ----

TEST(Saver_Image_Mode, The_First_Picture_Is_Staged_At_Load_Without_A_Desktop_Snapshot) {
  Staging_World world({{"a.bmp", 640, 480, 1}, {"b.bmp", 640, 480, 2}});
  world.Run_Until(1);
  EXPECT_EQ(world.Loads(), 1);
  EXPECT_EQ(world.Master_Middle(), Solid(1));
  EXPECT_EQ(world.memory.log.Index_Of("GetDesktopWindow"), -1);
  // The first frame shimmers the picture, not the desktop.
  const Pixel_Buffer& screen = world.Box("Display").screen;
  EXPECT_EQ(screen.At(screen.width / 2, screen.height / 2), Solid(1));
}

TEST(Saver_Image_Mode, Display_Has_A_Fixed_Single_Border_Only_In_Image_Mode) {
  for (const std::int16_t image_on : {1, 2, -1, 0}) {
    SCOPED_TRACE(image_on);
    Staging_World world({{"a.bmp", 640, 480, 1}}, 64, 48);
    world.module.Image_On = image_on;
    world.Run_Until(1);
    Memory_Surface& display = world.Box("Display");
    EXPECT_EQ(display.Border_Style(), image_on != 0 ? Border::Fixed_Single : Border::None);
    const Pixel_Buffer shown = display.Shown();
    if (image_on != 0) {
      EXPECT_EQ(shown.At(0, shown.height / 2), Rgb_Of(128, 128, 128));
      EXPECT_EQ(shown.At(shown.width - 1, shown.height / 2), Rgb_Of(255, 255, 255));
      EXPECT_EQ(shown.At(shown.width / 2, shown.height / 2), Solid(1));
    } else {
      EXPECT_EQ(shown.At(0, shown.height / 2), Rgb_Of(9, 9, 9));  // the desktop, to the edge
    }
  }
}

TEST(Saver_Image_Mode, Ebbs_Stage_The_Next_Picture_Only_For_Image_On_1_And_Several_Files) {
  const struct {
    const char* name;
    std::int16_t image_on;
    int files;
    long loads_after_two_ebbs;
  } cases[] = {
      {"one file: no change at an ebb", 1, 1, 1},
      {"two files: one staging per ebb", 1, 2, 3},
      {"Image_On 2: only the first, at load", 2, 3, 1},
      {"Image_On -1: only the first, at load", -1, 3, 1},
      {"Image_On 0: the desktop, never a picture", 0, 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<File> files;
    for (int n = 1; n <= c.files; ++n) files.push_back({std::to_string(n) + ".bmp", 8, 8, n});
    Staging_World world(files, 64, 48);
    world.module.Image_On = c.image_on;
    // Just before the first ebb nothing has changed; after the second, every change is in.
    world.Run_Until(Ebb_Frames - 1);
    EXPECT_EQ(world.Loads(), c.image_on != 0 ? 1 : 0);
    Staging_World again(files, 64, 48);
    again.module.Image_On = c.image_on;
    again.Run_Until(2 * Ebb_Frames + 1);
    EXPECT_EQ(again.Loads(), c.loads_after_two_ebbs);
  }
}

TEST(Saver_Image_Mode, Main_Hands_The_Saver_The_Folder_Read_From_The_Settings) {
  Memory_Platform memory;
  memory.toolkit.Set_Screen(64, 48);
  memory.toolkit.Set_Command_Line("/s");
  memory.files.Folder_Add("C:\\Plinvar");
  memory.files.Folder_Add("C:\\写真");
  for (const char* name : {"b.jpg", "a.bmp"})
    memory.files.File_Add(std::string("C:\\写真\\") + name);
  memory.pictures.Picture_Add("C:\\写真\\a.bmp", 8, 8, Solid(1));
  memory.pictures.Picture_Add("C:\\写真\\b.jpg", 8, 8, Solid(2));
  Platform platform = memory.Seam();
  {
    Plinvar_B saved;
    saved.Image_On = 1;
    saved.Kind_On = {1, 1, 1, 1};
    saved.Bgm_Mode = 1;
    saved.Size_Mode = 1;
    ASSERT_TRUE(Setting_Save(saved, platform, "C:\\写真", "0").Ok());
  }
  Plinvar_B module;
  Live_Windows windows;
  memory.toolkit.End_At_Pump(Ebb_Frames + 1);
  memory.log.on = false;
  EXPECT_THROW(Main(platform, module, windows), Process_Ended);
  memory.log.on = true;
  ASSERT_NE(windows.saver, nullptr);
  // a.bmp at load, b.jpg at the first ebb.
  EXPECT_EQ(windows.saver->Picture_Index, 0);
  const Pixel_Buffer& master = memory.toolkit.forms.front()->Box("Master").bitmap;
  EXPECT_EQ(master.At(4, 4), Solid(2));
}

// A window given another size from outside (a host resizing the window it lent): the next
// frame is drawn at the new size. The grid follows it; in image mode the picture on show is
// taken again for the new size and fitted to it, in desktop mode the desktop is taken again.
TEST(Saver_Resized, The_Frame_After_A_New_Size_Is_Seen_Is_Laid_Out_For_It) {
  for (const bool image : {true, false}) {
    SCOPED_TRACE(image ? "image mode" : "desktop mode");
    Staging_World world(image ? std::vector<File>{{"a.bmp", 800, 600, 1}} : std::vector<File>{});
    world.module.Image_On = image ? 1 : 0;
    long seen_at = -1, grid_after = -1;
    world.memory.toolkit.Queue({.kind = memory::Scripted_Event::Call,
                                .call = [&] {
                                  world.memory.toolkit.Set_Screen(640, 480, Rgb_Of(7, 7, 7));
                                  world.memory.toolkit.forms.front()->events.Resized();
                                  seen_at = world.memory.toolkit.pumps;
                                },
                                .at_pump = 10});
    world.memory.toolkit.Queue({.kind = memory::Scripted_Event::Call,
                                .call = [&] { grid_after = world.saver->Last_Column; },
                                .at_pump = 11});
    world.Run_Until(12);
    ASSERT_EQ(seen_at, 10);
    EXPECT_EQ(grid_after, 40) << "the frame after the pump that saw it: 640 / 16 columns";
    EXPECT_EQ(world.saver->Screen_W, 640);
    EXPECT_EQ(world.saver->Screen_H, 480);
    EXPECT_EQ(world.saver->Last_Row, 30);
    Memory_Surface& display = world.Box("Display");
    EXPECT_EQ(display.Width(), 640);
    EXPECT_EQ(display.Height(), 480);
    if (image) {
      const auto loads = world.memory.log.Named("LoadPicture");
      ASSERT_EQ(loads.size(), 2u);
      EXPECT_EQ(loads[1].text, "C:\\Pictures\\a.bmp");
      EXPECT_EQ(loads[1].args[2], 640);
      EXPECT_EQ(loads[1].args[3], 480);
      EXPECT_EQ(world.Master_Middle(), Solid(1));
    } else {
      EXPECT_EQ(world.memory.log.Named("GetDC").size(), 2u);
      const Pixel_Buffer& master = world.Box("Master").bitmap;
      EXPECT_EQ(master.width, 640);
      EXPECT_EQ(master.At(600, 400), Rgb_Of(7, 7, 7)) << "the desktop at its new size";
    }
  }
}

}  // namespace
}  // namespace plinvar
