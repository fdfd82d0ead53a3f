// The win32 picture loader, drawing calls and picture staging with real files: all four kinds
// made by the test load at their natural size and draw their pixels into a picture box, broken
// files are refused, GDI's scaled copies answer the table the memory backend answers, the
// staged geometry on the real surfaces, and no GDI object left behind over 10,000 stagings.
#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "catalogue/Play_Order.h"
#include "platform/win32/Win32_Platform.h"
#include "platform/win32/gdi.h"
#include "saver/Plinvar_A.h"
#include "support/file_bytes.h"
#include "support/picture_files.h"
#include "support/staging_probe.h"
#include "support/staging_toolkit.h"
#include "support/temp_folder.h"
#include "tests/shared/orientation_cases.h"
#include "tests/shared/stretch_cases.h"

namespace plinvar::testing {
namespace {

using win32::Gdi;
using win32::Win32_Platform;

// Rgb keeps red in its low byte and blue in its third, as the shifts further down rely on.
constexpr Rgb Red = Rgb_Of(255, 0, 0), Green = Rgb_Of(0, 255, 0), Blue = Rgb_Of(0, 0, 255),
              Yellow = Rgb_Of(255, 255, 0), Grey = Rgb_Of(192, 192, 192);

// A pattern of a few colours in tiles, which a gif holds exactly. A jpg holds it nearly when
// the tiles are as large as its blocks of colour (16 x 16, its colour being kept at half the
// resolution).
Rgb Tiles_Of(int x, int y, int size) {
  static const Rgb colors[] = {Red, Green, Blue, Yellow, Rgb_Of(255, 255, 255), Rgb_Of(0, 0, 0)};
  // The step is one colour across and two down, so tiles that share an edge differ. At size 8 the
  // pixel 36,22 lies in column 4, row 2: (4 + 2 * 2) % 6 = 2, Blue.
  return colors[(x / size + 2 * (y / size)) % 6];
}
Rgb Tiles(int x, int y) { return Tiles_Of(x, y, 8); }
Rgb Jpg_Tiles(int x, int y) { return Tiles_Of(x, y, 16); }

// The system's count for the whole process, used beside Gdi().Live() so that two separate counts
// must agree that nothing was left behind.
long Gdi_Objects() {
  return static_cast<long>(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS));
}

// A hidden form with picture boxes, for the backend's calls on real DCs.
struct Box_World {
  // The order of these members matters: the form is made from real and quiet, and as members die
  // in reverse it goes before both of them.
  Win32_Platform real;
  Form_Events quiet;
  std::unique_ptr<Form> form = real.toolkit.Create_Form(
      {"Plinvar pictures test", Border::None, false, false, 0, 0, 64, 64}, quiet);
  // Each call adds one more box to the same form, so a loop over cases gathers boxes until the
  // world itself goes.
  Surface& Box(float width, float height, Border border = Border::None, bool persistent = true) {
    return form->Add_Picture_Box({"Box", 0, 0, width, height, Grey, border, persistent, false});
  }
};

struct Picture_Folder : Temp_Folder {
  Picture_Folder() : Temp_Folder(L"plinvar_pictures") {}
  // Names are UTF-8. A failed write is reported here, but the path is returned all the same and
  // the test runs on.
  std::string Put(const std::string& name, const std::string& bytes) {
    const std::string file = path + "\\" + name;
    EXPECT_TRUE(File_Bytes_Put(file, bytes)) << file;
    return file;
  }
};

// ---- The four kinds ----

struct Kind_Case {
  const char* name;
  std::string bytes;
  int width, height;
  int tolerance;  // how far a pixel may lie from the one written (a jpg is lossy)
  // The function the bytes were made from, asked again for each pixel that is read back.
  Paint expected;
};

TEST(Win32_Pictures, Four_Kinds_Load_At_Their_Natural_Size_And_Draw_Their_Pixels) {
  // An empty result means this machine cannot encode the kind. Stopping here keeps that apart from
  // a failure of the loader.
  ASSERT_FALSE(Gif_Bytes(16, 16, Tiles).empty()) << "no gif encoder";
  ASSERT_FALSE(Jpg_Bytes(16, 16, Tiles).empty()) << "no jpg encoder";
  // The colour tells the position, so a shifted, mirrored or upside-down picture fails. In the 37
  // x 23 case the last pixel is 108, 110, 197, so no channel overflows.
  const auto place = [](int x, int y) { return Rgb_Of(x * 3, y * 5, 255 - x - y); };
  // The metafile is 200 wide with Red and Blue as its halves, hence the change of colour at 100.
  const auto halves = [](int x, int) { return x < 100 ? Red : Blue; };
  const Kind_Case cases[] = {
      {"a.bmp", Bmp_Bytes(37, 23, place), 37, 23, 0, place},
      {"写真.bmp", Bmp_Bytes(5, 3, place), 5, 3, 0, place},  // a name outside the ANSI code page
      {"b.gif", Gif_Bytes(41, 29, Tiles), 41, 29, 0, Tiles},
      {"c.jpg", Jpg_Bytes(64, 48, Jpg_Tiles), 64, 48, 12, Jpg_Tiles},
      {"d.wmf", Wmf_Bytes(200, 100, Red, Blue), 200, 100, 0, halves},
  };
  Picture_Folder folder;
  Box_World world;
  for (const Kind_Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.Put(c.name, c.bytes);
    const std::shared_ptr<const Picture> picture = world.real.pictures.Load_Picture(path);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), c.width);
    EXPECT_EQ(picture->Height(), c.height);
    // The same bytes must load without a file too, so a fault in reading paths can be told from
    // one in decoding.
    const auto from_bytes = world.real.pictures.Load_Picture_Bytes(c.bytes);
    ASSERT_NE(from_bytes, nullptr);
    EXPECT_EQ(from_bytes->Width(), c.width);

    // No case measures 29 x 29, so a box that did not take on the picture's size would fail the
    // next checks.
    Surface& box = world.Box(29, 29);
    box.Set_Picture_Sized(picture);
    EXPECT_EQ(box.Width(), c.width);
    EXPECT_EQ(box.Height(), c.height);
    const Box_Pixels pixels = Pixels_Of(box);
    // A wrong size must stop the test here: the loops below index the pixels by the case's size,
    // not by the size read back.
    ASSERT_EQ(pixels.width, c.width);
    ASSERT_EQ(pixels.height, c.height);
    long wrong = 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        // A metafile's edge between its halves may fall either side when it is played.
        if (std::string(c.name) == "d.wmf" && std::abs(x - 100) <= 1) continue;
        // The count rises for each wrong pixel, but only the first is described, because wrong++
        // is 0 just once. One fault then gives one message and not thousands.
        if (!Near(pixels.At(x, y), c.expected(x, y), c.tolerance) && wrong++ == 0)
          ADD_FAILURE() << "first wrong pixel at " << x << "," << y << ": " << std::hex
                        << pixels.At(x, y) << " for " << c.expected(x, y);
      }
    EXPECT_EQ(wrong, 0);

    // A bordered box takes the picture inside its border.
    Surface& framed = world.Box(29, 29, Border::Fixed_Single);
    framed.Set_Picture_Sized(picture);
    // The border takes two pixels on each side, so the box grows by 4 in all while its inner area
    // stays as large as the picture.
    EXPECT_EQ(framed.Width(), c.width + 4);
    EXPECT_EQ(Pixels_Of(framed).width, c.width);
  }
}

// Out of GDI memory a box cannot be given the bitmap of a new picture: it keeps the picture it
// had, its size and its pixels, and takes the next one once there is room again.
TEST(Win32_Pictures, A_Box_That_Gets_No_Bitmap_Keeps_Its_Picture) {
  Box_World world;
  const std::shared_ptr<const Picture> first =
      world.real.pictures.Load_Picture_Bytes(Bmp_Bytes(37, 23, Tiles));
  const std::shared_ptr<const Picture> second =
      world.real.pictures.Load_Picture_Bytes(Bmp_Bytes(64, 48, [](int, int) { return Blue; }));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Again a start size unlike either picture's, so that 37 x 23 below can only come from the first
  // picture.
  Surface& box = world.Box(29, 25);
  box.Set_Picture_Sized(first);
  // Taken with the first picture already in the box, so the count includes the bitmap that has to
  // survive the refusal.
  const long owned = Gdi().Live();
  Gdi().Refuse_Bitmaps(1);
  box.Set_Picture_Sized(second);
  // The refusal must end before the pixels are read and before the second attempt further down,
  // which needs its bitmap.
  Gdi().Refuse_Bitmaps(0);
  EXPECT_EQ(box.Width(), 37);
  EXPECT_EQ(box.Height(), 23);
  EXPECT_EQ(box.Scale_Width(), 37);
  const Box_Pixels kept = Pixels_Of(box);
  ASSERT_EQ(kept.width, 37);
  ASSERT_EQ(kept.height, 23);
  // This pixel is Red in the first picture, while the refused one is Blue throughout, so even a
  // partly replaced bitmap shows.
  EXPECT_EQ(kept.At(3, 3), Tiles(3, 3));
  EXPECT_EQ(kept.At(36, 22), Tiles(36, 22));
  // An equal count means the failed attempt gave back whatever it had taken and did not drop the
  // old bitmap.
  EXPECT_EQ(Gdi().Live(), owned);
  box.Set_Picture_Sized(second);
  // The same picture object is used for the second attempt: the failure must not have spoiled it.
  EXPECT_EQ(box.Width(), 64);
  EXPECT_EQ(Pixels_Of(box).At(63, 47), Blue);
}

TEST(Win32_Pictures, Broken_And_Missing_Files_Cannot_Be_Loaded) {
  // Sound files to start from: the truncated and the falsely sized cases are cut or patched out of
  // these, so each has one thing wrong with it.
  const std::string jpg = Jpg_Bytes(64, 48, Tiles), gif = Gif_Bytes(20, 20, Tiles);
  const std::string bmp = Bmp_Bytes(64, 48, Tiles);
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"zero length.jpg", ""},
      {"truncated.jpg", jpg.substr(0, jpg.size() / 2)},
      {"truncated.bmp", bmp.substr(0, bmp.size() / 2)},
      {"text.jpg", "This is not a picture.\r\n"},
      {"claims 30000 x 30000.bmp", Bmp_Claiming(30000, 30000)},
      {"claims 30000 x 30000.jpg", Jpg_Claiming(jpg, 30000, 30000)},
      {"claims 65535 x 65535.gif", Gif_Claiming(gif, 65535, 65535)},
      {"no image.gif", Gif_Without_Image()},
      {"broken header.wmf", Wmf_With_Broken_Header()},
  };
  Picture_Folder folder;
  Win32_Platform real;
  // The loader's first use starts what it needs once; the counts are taken after it.
  real.pictures.Load_Picture(folder.Put("good.bmp", bmp));
  // Both counts are compared again after all the refusals, so an object kept by any failure path
  // shows.
  const long owned = Gdi().Live(), system = Gdi_Objects();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.Put(c.name, c.bytes);
    // Refused both as a file and as bytes in memory, since either way in must return null and not
    // throw.
    EXPECT_EQ(real.pictures.Load_Picture(path), nullptr);
    EXPECT_EQ(real.pictures.Load_Picture_Bytes(c.bytes), nullptr);
  }
  // These fail before there is any data to decode: a name that does not exist, a folder in place
  // of a file, and an empty path.
  EXPECT_EQ(real.pictures.Load_Picture(folder.path + "\\vanished.jpg"), nullptr);
  EXPECT_EQ(real.pictures.Load_Picture(folder.path), nullptr);  // a folder
  EXPECT_EQ(real.pictures.Load_Picture(""), nullptr);
  EXPECT_EQ(Gdi().Live(), owned);
  EXPECT_EQ(Gdi_Objects(), system);
}

// ---- Scaled copies: the table both backends answer ----

TEST(Win32_Stretch_Shared, Color_On_Color_Gives_The_Pixels_Of_The_Table) {
  Box_World world;
  for (const auto& c : stretch_cases::Cases) {
    SCOPED_TRACE(c.name);
    Surface& source =
        world.Box(static_cast<float>(c.source_width), static_cast<float>(c.source_height));
    Surface& destination = world.Box(static_cast<float>(c.width), static_cast<float>(c.height));
    // One 32-bit value a pixel, so the rows need no padding and y * width + x finds a pixel.
    std::vector<std::uint32_t> bits(static_cast<std::size_t>(c.source_width) * c.source_height);
    for (int y = 0; y < c.source_height; ++y)
      for (int x = 0; x < c.source_width; ++x) {
        const Rgb p = stretch_cases::Source_Color(x, y);
        // A 32-bit DIB has blue in its low byte where Rgb has red, so the outer two change places:
        // Red, 0x0000FF, becomes 0xFF0000.
        bits[static_cast<std::size_t>(y) * c.source_width + x] =
            (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
      }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = c.source_width;
    // The negative height says the rows come top first, as the loop above wrote them; a positive
    // one would turn the source upside down.
    info.bmiHeader.biHeight = -c.source_height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    SetDIBitsToDevice(reinterpret_cast<HDC>(source.Drawing_Handle().value), 0, 0, c.source_width,
                      c.source_height, 0, 0, 0, c.source_height, bits.data(), &info,
                      DIB_RGB_COLORS);
    // The mode belongs to the DC that is drawn into, so it is set on the destination and before
    // the copy. In this mode GDI drops or repeats whole rows and columns without blending, which
    // is why the pixels can be compared exactly.
    world.real.graphics.Set_Stretch_Blt_Mode(destination.Drawing_Handle(), Coloroncolor);
    EXPECT_NE(world.real.graphics.Stretch_Blt(destination.Drawing_Handle(), 0, 0, c.width, c.height,
                                              source.Drawing_Handle(), 0, 0, c.source_width,
                                              c.source_height),
              0);
    // For each destination column or row, the source one it must show. A pixel is then expected to
    // be the source's colour at columns[x], rows[y].
    const auto columns = stretch_cases::Column_Sources(c);
    const auto rows = stretch_cases::Row_Sources(c);
    // Where a case spells its columns and rows out, the computed ones are checked against them
    // first; the other cases rest on the computation alone.
    if (!c.columns.empty()) {
      EXPECT_EQ(columns, c.columns);
      EXPECT_EQ(rows, c.rows);
    }
    const Box_Pixels got = Pixels_Of(destination);
    long wrong = 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        if (got.At(x, y) != stretch_cases::Source_Color(columns[x], rows[y]) && wrong++ == 0)
          ADD_FAILURE() << "first wrong pixel at " << x << "," << y;
    EXPECT_EQ(wrong, 0);
  }
}

// ---- Staging on the real surfaces ----

struct Staging_World {
  // Declared in the order of use: toolkit wraps real.toolkit, platform refers to both, and saver
  // works on module and platform. Being last, saver is destroyed first, while the rest is still
  // there.
  Win32_Platform real;
  Staging_Toolkit toolkit;
  Platform platform;
  Plinvar_B module;
  std::unique_ptr<Plinvar_A> saver;

  Staging_World(const std::vector<std::string>& paths, std::int32_t width, std::int32_t height)
      : toolkit(real.toolkit, width, height), platform{toolkit,    real.graphics, real.profile,
                                                       real.files, real.random,   real.multimedia,
                                                       real.shell, real.pictures} {
    module.Image_On = 1;
    module.Size_Mode = 1;
    module.Bgm_Mode = 1;
    for (const auto& path : paths) module.File_Name.push_back(path);
    module.File_Count = static_cast<std::int16_t>(paths.size());
    // One entry more than there are files. The names, the count and this size must be in place
    // before Order_Make is called on the module.
    module.Play_Order.assign(paths.size() + 1, 0);
    Order_Make(module, real.random);
  }
  // The load step, with its first staging, up to the shimmer's first pump.
  void Load() {
    // The saver is made here and not in the constructor, so a test can still change the module,
    // such as its Size_Mode, between the two.
    saver = std::make_unique<Plinvar_A>(module, platform, Saver_Launch{U'S', false});
    // Stop_Loop is the expected way out. The saver is left with its first picture staged, and the
    // tests go on to inspect it or to call Picture_Next themselves.
    EXPECT_THROW(saver->Load(), Stop_Loop);
  }
  RECT Display_Place() {
    // Starts as zeros, so if the box's window is not found the rectangle stays empty and the size
    // checks fail.
    RECT place{};
    const auto form = reinterpret_cast<HWND>(saver->Window().Window_Handle());
    // This gives the outer rectangle in screen coordinates, with the border included.
    GetWindowRect(GetDlgItem(form, win32::Child_Id(Plinvar_A::Display_Box)), &place);
    return place;
  }
};

TEST(Win32_Staging, The_Staged_Geometry_On_The_Real_Surfaces) {
  // Mode 1 scales: a picture wider than high fills the width, any other the height. 300 x 400
  // becomes 576 x 768 with 224 left over on each side. 1280 x 1024 becomes 1024 x 819, higher than
  // the screen, and its top of -25.5 ends at -26. Mode 0 keeps the size and centres, so 300 x 400
  // lies at 362, 184, but it cuts 1600 x 1200 to 1024 x 768.
  const struct {
    int w, h;
    std::int16_t size_mode;
    int shown_w, shown_h, left, top;
  } cases[] = {
      {640, 480, 1, 1024, 768, 0, 0},    {300, 400, 1, 576, 768, 224, 0},
      {800, 800, 1, 768, 768, 128, 0},   {1280, 1024, 1, 1024, 819, 0, -26},
      {300, 400, 0, 300, 400, 362, 184}, {1600, 1200, 0, 1024, 768, 0, 0},
      {800, 200, 1, 1024, 256, 0, 256},  {1024, 768, 0, 1024, 768, 0, 0},
  };
  Picture_Folder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + " mode " +
                 std::to_string(c.size_mode));
    const std::string path = folder.Put("p.bmp", Bmp_Bytes(c.w, c.h, stretch_cases::Source_Color));
    Staging_World world({path}, 1024, 768);
    // Has to come before Load, which does the staging that reads it.
    world.module.Size_Mode = c.size_mode;
    world.Load();
    const RECT place = world.Display_Place();
    EXPECT_EQ(place.left, c.left);
    EXPECT_EQ(place.top, c.top);
    EXPECT_EQ(place.right - place.left, c.shown_w);
    EXPECT_EQ(place.bottom - place.top, c.shown_h);
    const Box_Pixels master = Pixels_Of(world.saver->Master());
    ASSERT_EQ(master.width, c.shown_w);
    ASSERT_EQ(master.height, c.shown_h);
    // In mode 0 the shown size is passed as both source and target, so the map is one to one:
    // Master must hold the picture's top-left part unscaled, even where the picture is larger than
    // the screen.
    const auto columns = c.size_mode ? stretch_cases::Axis_Sources(c.w, c.shown_w, true)
                                     : stretch_cases::Axis_Sources(c.shown_w, c.shown_w, true);
    const auto rows = c.size_mode ? stretch_cases::Axis_Sources(c.h, c.shown_h, false)
                                  : stretch_cases::Axis_Sources(c.shown_h, c.shown_h, false);
    long wrong = 0;
    for (int y = 0; y < c.shown_h; ++y)
      for (int x = 0; x < c.shown_w; ++x)
        if (master.At(x, y) != stretch_cases::Source_Color(columns[x], rows[y]) && wrong++ == 0)
          ADD_FAILURE() << "Master wrong first at " << x << "," << y;
    EXPECT_EQ(wrong, 0);
    // Inside its border Display's client area is the picture less the frame.
    RECT client{};
    GetClientRect(GetDlgItem(reinterpret_cast<HWND>(world.saver->Window().Window_Handle()),
                             win32::Child_Id(Plinvar_A::Display_Box)),
                  &client);
    // Unlike the framed box above, which grew around its picture, Display keeps the shown size as
    // its outer size and loses 4 pixels inside.
    EXPECT_EQ(client.right, c.shown_w - 4);
    EXPECT_EQ(client.bottom, c.shown_h - 4);
  }
}

TEST(Win32_Staging, Ten_Thousand_Stagings_Leave_The_Gdi_Objects_Where_They_Were) {
  Picture_Folder folder;
  // One of the five is no picture, so the path of a failed load is run through again and again
  // along with the good ones.
  const std::vector<std::string> paths = {
      folder.Put("a.bmp", Bmp_Bytes(40, 30, Tiles)),
      folder.Put("b.jpg", "not a picture"),
      folder.Put("c.gif", Gif_Bytes(24, 40, Tiles)),
      folder.Put("d.jpg", Jpg_Bytes(32, 32, Tiles)),
      folder.Put("e.wmf", Wmf_Bytes(30, 20, Red, Green)),
  };
  Staging_World world(paths, 64, 48);
  world.Load();
  // Load made the first staging, so four more bring it to five, as many as there are files. What
  // is set up once on first use then exists before the counts are taken.
  for (int staging = 2; staging <= static_cast<int>(paths.size()); ++staging)
    world.saver->Picture_Next();
  const long owned = Gdi().Live(), system = Gdi_Objects();
  for (int staging = 1; staging <= 10000; ++staging) world.saver->Picture_Next();
  // Compared exactly: a single object left behind at each staging would show as 10,000 more.
  EXPECT_EQ(Gdi().Live(), owned);
  EXPECT_EQ(Gdi_Objects(), system);  // 0 under Wine; the real count on Windows
}

// ---- Photos upright ----

// The quarters of what a box holds, each near the one expected (a jpg is lossy).
void Expect_Quarters(const Box_Pixels& pixels, const std::array<Rgb, 4>& expected) {
  const auto got = orientation_cases::Quarters_Of(
      pixels.width, pixels.height, [&](int x, int y) { return pixels.At(x, y); });
  for (int q = 0; q < 4; ++q)
    EXPECT_TRUE(Near(got[q], expected[q], 24))
        << "quarter " << q << ": " << std::hex << got[q] << " for " << expected[q];
}

TEST(Win32_Photos, Each_Orientation_Loads_Upright_And_Is_Staged_By_Its_Upright_Orientation) {
  using namespace orientation_cases;
  const std::string jpg = Jpg_Bytes(Stored_Width, Stored_Height, Stored_Color);
  ASSERT_FALSE(jpg.empty());
  Picture_Folder folder;
  Box_World world;
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.name);
    // Both byte orders of the EXIF block: the even tags big-endian.
    const std::string path = folder.Put(
        "photo " + std::to_string(c.tag) + ".jpg",
        Jpg_With_Exif(jpg, Exif_Orientation_Tiff(static_cast<int>(c.tag), c.tag % 2 == 0)));
    const std::shared_ptr<const Picture> picture = world.real.pictures.Load_Picture(path);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), c.width);
    EXPECT_EQ(picture->Height(), c.height);
    // Natural must give the upright size too, not that of the pixels as stored.
    EXPECT_EQ(picture->Natural(), (Picture_Size{c.width, c.height}));
    Surface& box = world.Box(29, 29);
    box.Set_Picture_Sized(picture);
    Expect_Quarters(Pixels_Of(box), c.quarters);

    // The same file again through the whole saver, since a box that draws it upright does not
    // prove that the staging measured it upright.
    Staging_World staging({path}, 1024, 768);
    staging.Load();
    const RECT place = staging.Display_Place();
    // The stored photo is 400 x 300, and the tags that turn it by a quarter make it 300 x 400.
    // Fitted to 768 high that is 300 * 768 / 400 = 576 wide, with (1024 - 576) / 2 = 224 to its
    // left.
    const bool tall = c.height > c.width;
    EXPECT_EQ(place.left, tall ? 224 : 0);
    EXPECT_EQ(place.right - place.left, tall ? 576 : 1024);
    EXPECT_EQ(place.bottom - place.top, 768);
    Expect_Quarters(Pixels_Of(staging.saver->Master()), c.quarters);
  }
}

TEST(Win32_Photos, A_Missing_Broken_Or_Unknown_Orientation_Tag_Is_Upright) {
  using namespace orientation_cases;
  const std::string jpg = Jpg_Bytes(Stored_Width, Stored_Height, Stored_Color);
  // All the damage below is done to a block that asks for a quarter turn. If a damaged tag were
  // still obeyed, the photo would come out as 300 x 400 and fail the size checks.
  const std::string tiff = Exif_Orientation_Tiff(6, false);
  const auto changed = [&tiff](std::size_t at, const std::string& bytes) {
    std::string t = tiff;
    // As many bytes go in as come out, so the later offsets in the block stay true and only the
    // chosen field is wrong.
    t.replace(at, bytes.size(), bytes);
    return t;
  };
  const struct {
    const char* name;
    // The offsets follow the TIFF layout: byte order at 0, place of IFD0 at 4, its number of
    // entries at 8, and the first entry's type at 12. So 0xF0 points 240 bytes in, 0x28 claims 40
    // entries, and type 4 is a LONG. Strings with a zero byte are given their length, or they
    // would end at it.
    std::string bytes;
  } cases[] = {
      {"no EXIF block", jpg},
      {"a tag of 0", Jpg_With_Exif(jpg, Exif_Orientation_Tiff(0, false))},
      {"a tag of 9", Jpg_With_Exif(jpg, Exif_Orientation_Tiff(9, true))},
      {"a tag of 65535", Jpg_With_Exif(jpg, Exif_Orientation_Tiff(65535, false))},
      {"the tag as a LONG", Jpg_With_Exif(jpg, changed(12, std::string("\x04\x00", 2)))},
      {"IFD0 past the block's end", Jpg_With_Exif(jpg, changed(4, std::string("\xF0\x00", 2)))},
      {"IFD0 claiming more entries than the block holds",
       Jpg_With_Exif(jpg, changed(8, std::string("\x28\x00", 2)))},
      {"no byte order", Jpg_With_Exif(jpg, changed(0, "XY"))},
      {"the block cut after its header", Jpg_With_Exif(jpg, tiff.substr(0, 8))},
      {"an APP1 segment of another kind",
       jpg.substr(0, 2) + std::string("\xFF\xE1\x00\x0Ehttp://ns.a\0", 16) + jpg.substr(2)},
  };
  Picture_Folder folder;
  Box_World world;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.Put("photo.jpg", c.bytes);
    const std::shared_ptr<const Picture> picture = world.real.pictures.Load_Picture(path);
    // A bad tag must not cost the photo: it still loads, just as stored.
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), 400);
    EXPECT_EQ(picture->Height(), 300);
    Surface& box = world.Box(29, 29);
    box.Set_Picture_Sized(picture);
    // The first of the shared cases is the layout without any turn.
    Expect_Quarters(Pixels_Of(box), Cases[0].quarters);
  }
}

// ---- Photos of any size ----

// A 16000 x 12000 photo in quarters, checked in 64-pixel cells in its top-left 2048 x 2048
// corner (a shade darker in every other cell).
constexpr int Big_Width = 16000, Big_Height = 12000;
Rgb Big_Color(int x, int y) {
  const Rgb quarter = orientation_cases::Quarter_Color(x, y, Big_Width, Big_Height);
  // Cells whose column and row add up to an odd number are darkened. Cell 0,0 keeps its colour;
  // the next one to the right, from x = 64, is darker.
  if (x >= 2048 || y >= 2048 || ((x / 64 + y / 64) & 1) == 0) return quarter;
  // Each channel is scaled by itself in whole numbers: 255 * 5 / 8 is 159.
  return Rgb_Of((quarter & 0xFF) * 5 / 8, (quarter >> 8 & 0xFF) * 5 / 8, (quarter >> 16) * 5 / 8);
}

// The bound on the peak memory of a staging of a picture beyond the pixel limit: the whole
// stored picture at 3 bytes a pixel (the decoder may hold it, as Wine's jpg decoder does), the
// file's bytes, the shown picture four times at 4 bytes a pixel (what Pic_Orgn holds, Master,
// Display's image and its background), and 64 MiB for the program and Wine themselves.
long Staging_Bound_Kib(std::int64_t stored_pixels, std::size_t file_bytes,
                       std::int64_t shown_pixels) {
  // For 16000 x 12000 shown at 1024 x 768 this is (576,000,000 + 12,582,912) / 1024 = 574,788 KiB,
  // and with the 65,536 added 640,324 KiB, before the file's own bytes are counted.
  return static_cast<long>((3 * stored_pixels + std::int64_t(file_bytes) + 16 * shown_pixels) /
                           1024) +
         64 * 1024;
}

TEST(Win32_Photos, A_16000_By_12000_Jpg_Is_Staged_For_What_Is_Shown_Within_The_Bound) {
  using namespace orientation_cases;
  const std::string jpg = Jpg_Bytes(Big_Width, Big_Height, Big_Color);
  ASSERT_FALSE(jpg.empty());
  Picture_Folder folder;
  const std::string plain = folder.Put("big.jpg", jpg);
  const std::string tagged =
      folder.Put("big tagged.jpg", Jpg_With_Exif(jpg, Exif_Orientation_Tiff(6, false)));
  // What Big_Color gives for a darkened cell in the red quarter.
  const Rgb darker_red = Rgb_Of(159, 0, 0);
  const struct {
    const char* name;
    std::string path;
    int size_mode;
    RECT display;
    std::array<Rgb, 4> quarters;  // fitted
    bool checked_corner;          // at actual size: the checked corner, else all blue
  } cases[] = {
      {"fitted", plain, 1, {0, 0, 1024, 768}, Cases[0].quarters, false},
      {"at actual size", plain, 0, {0, 0, 1024, 768}, {}, true},
      {"tagged, fitted", tagged, 1, {224, 0, 800, 768}, Cases[5].quarters, false},
      {"tagged, at actual size", tagged, 0, {0, 0, 1024, 768}, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = Probe_Staging(c.path, c.size_mode, 1024, 768);
    ASSERT_TRUE(r.has_value()) << "the probe did not stage";
    EXPECT_EQ(r->display.left, c.display.left);
    EXPECT_EQ(r->display.top, c.display.top);
    EXPECT_EQ(r->display.right, c.display.right);
    EXPECT_EQ(r->display.bottom, c.display.bottom);
    // The top is 0 in each case, so bottom alone is the height; the left is not, so the width
    // needs the subtraction.
    const int shown_w = c.display.right - c.display.left, shown_h = c.display.bottom;
    EXPECT_EQ(r->master_width, shown_w);
    EXPECT_EQ(r->master_height, shown_h);
    // Pic_Orgn holds no more than what is shown.
    EXPECT_EQ(r->orgn_width, shown_w);
    EXPECT_EQ(r->orgn_height, shown_h);
    // Fitted, all four quarters are on the screen. At actual size 1024 x 768 lies well inside a
    // single quarter of 8000 x 6000, so there the cells are compared instead.
    if (c.size_mode) {
      for (int q = 0; q < 4; ++q) EXPECT_TRUE(Near(r->quarters[q], c.quarters[q], 24)) << q;
    } else {
      long wrong = 0;
      for (int y = 0; y < Probe_Corner_Rows; ++y)
        for (int x = 0; x < Probe_Corner_Columns; ++x) {
          // Cells are compared at their middle, away from the edges where a jpg mixes neighbouring
          // colours. With tag 6 the upright top left comes from the bottom left of the stored
          // photo, outside the checked corner, so there one plain colour is expected.
          const Rgb expected = c.checked_corner ? Big_Color(x * Probe_Cell + Probe_Cell / 2,
                                                            y * Probe_Cell + Probe_Cell / 2)
                                                : Blue;
          wrong += !Near(r->corner[y][x], expected, 24);
        }
      EXPECT_EQ(wrong, 0);
      // Row 0, column 1 is a darkened cell. Naming its colour outright proves that the pattern
      // reached the screen, without leaning on Big_Color for the answer.
      if (c.checked_corner) EXPECT_TRUE(Near(r->corner[0][1], darker_red, 24));
    }
    const long bound = Staging_Bound_Kib(std::int64_t{Big_Width} * Big_Height, jpg.size(),
                                         std::int64_t{shown_w} * shown_h);
    std::printf("%s: staged in %.2f s, peak %ld KiB (%ld KiB before it; bound %ld KiB)\n", c.name,
                r->seconds, r->peak_kib, r->peak_before_kib, bound);
    // A measurement that did not move during the staging would meet any bound, so the peak must
    // first be seen to rise.
    EXPECT_GT(r->peak_kib, r->peak_before_kib);
    EXPECT_LE(r->peak_kib, bound);
  }
}

}  // namespace
}  // namespace plinvar::testing
