// The memory backend's drawing calls and picture loader: scaled copies against the table GDI
// also answers, their modes and clipping, fills, the bordered box as it shows, and what the
// loader takes and refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>

#include "platform/memory/Memory_Platform.h"
#include "tests/shared/orientation_cases.h"
#include "tests/shared/stretch_cases.h"

namespace plinvar {
namespace {

using memory::Dc_Of;
using memory::Memory_Platform;
using memory::Pixel_Buffer;

// Each pixel's colour comes from its own coordinates through the shared Source_Color, so a test
// can compute the colour it expects from a source column and row without reading this buffer.
Pixel_Buffer Pattern(std::int32_t width, std::int32_t height) {
  Pixel_Buffer buffer;
  buffer.Reset(width, height, 0);
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x) buffer.Set(x, y, stretch_cases::Source_Color(x, y));
  return buffer;
}

// ---- Scaled copies: the table both backends answer ----

TEST(Memory_Stretch_Shared, Color_On_Color_Gives_The_Pixels_Gdi_Gives) {
  Memory_Platform world;
  // Nothing below reads the call log, so the calls of this loop need not be recorded.
  world.log.on = false;
  for (const auto& c : stretch_cases::Cases) {
    SCOPED_TRACE(c.name);
    Pixel_Buffer source = Pattern(c.source_width, c.source_height), destination;
    // A pixel the copy fails to write keeps this near-black, and is counted as wrong below
    // wherever the expected colour differs from it.
    destination.Reset(c.width, c.height, Rgb_Of(1, 2, 3));
    // The mode is kept with the destination's bitmap, not the source's, and has to be set before
    // the copy. A fresh buffer starts in Blackonwhite, which would combine the dropped pixels
    // instead of keeping one of them.
    world.graphics.Set_Stretch_Blt_Mode(Dc_Of(destination), Coloroncolor);
    EXPECT_NE(world.graphics.Stretch_Blt(Dc_Of(destination), 0, 0, c.width, c.height, Dc_Of(source),
                                         0, 0, c.source_width, c.source_height),
              0);
    // One source column for each destination column, and below one source row for each destination
    // row. Scaling treats the two axes separately, so columns[x] and rows[y] together name the
    // source pixel of any destination pixel.
    const auto columns = stretch_cases::Column_Sources(c);
    const auto rows = stretch_cases::Row_Sources(c);
    // Cases that carry written-out tables also check the computed ones against them; for the
    // others the computed tables alone give the expected pixels.
    if (!c.columns.empty()) {
      EXPECT_EQ(columns, c.columns);
      EXPECT_EQ(rows, c.rows);
    }
    // Counts the mismatches but reports the place of the first only, so a wholly wrong copy does
    // not flood the output. The increment sits behind the &&, so it runs on a mismatch and not
    // otherwise.
    long wrong = 0;
    for (std::int32_t y = 0; y < c.height; ++y)
      for (std::int32_t x = 0; x < c.width; ++x) {
        const Rgb expected = stretch_cases::Source_Color(columns[x], rows[y]);
        if (destination.At(x, y) != expected && wrong++ == 0)
          ADD_FAILURE() << "first wrong pixel at " << x << "," << y;
      }
    EXPECT_EQ(wrong, 0);
  }
}

// ---- Modes ----

TEST(Memory_Stretch, Modes_Keep_Or_Combine_The_Dropped_Pixels) {
  // Four columns shrunk to two: each destination pixel gathers two source pixels.
  const Rgb a = 0x00F0F0F0, b = 0x000F0FF0, c = 0x00FF0000, d = 0x0000FF00;
  // With these colours a & b is 0x000000F0 and a | b is 0x00FFFFF0, while c & d is 0 and c | d is
  // 0x00FFFF00. Coloroncolor keeps the second pixel of each pair, columns 1 and 3, and drops the
  // first without a trace.
  const struct {
    std::int32_t mode;
    Rgb left, right;
  } cases[] = {
      {Coloroncolor, b, d},
      {Blackonwhite, a & b, c & d},
      {Whiteonblack, a | b, c | d},
  };
  for (const auto& m : cases) {
    SCOPED_TRACE(m.mode);
    Memory_Platform world;
    Pixel_Buffer source, destination;
    source.Reset(4, 1, 0);
    source.Set(0, 0, a);
    source.Set(1, 0, b);
    source.Set(2, 0, c);
    source.Set(3, 0, d);
    destination.Reset(2, 1, 0);
    // Set on the destination for each row of the table, since each row makes new buffers and these
    // start in the default mode.
    world.graphics.Set_Stretch_Blt_Mode(Dc_Of(destination), m.mode);
    world.graphics.Stretch_Blt(Dc_Of(destination), 0, 0, 2, 1, Dc_Of(source), 0, 0, 4, 1);
    EXPECT_EQ(destination.At(0, 0), m.left);
    EXPECT_EQ(destination.At(1, 0), m.right);
  }
}

TEST(Memory_Stretch, A_Handle_Starts_In_The_Default_Mode_And_A_Resized_Bitmap_Again) {
  Memory_Platform world;
  Pixel_Buffer buffer;
  buffer.Reset(4, 4, 0);
  const Dc dc = Dc_Of(buffer);
  // The call answers the mode that was in force before it, so the first call tells the default
  // although it sets another, and the same call repeated tells what the first one set.
  EXPECT_EQ(world.graphics.Set_Stretch_Blt_Mode(dc, Coloroncolor), Blackonwhite);
  EXPECT_EQ(world.graphics.Set_Stretch_Blt_Mode(dc, Coloroncolor), Coloroncolor);
  EXPECT_EQ(world.graphics.Set_Stretch_Blt_Mode(dc, 0), 0);  // no such mode: refused, kept
  EXPECT_EQ(buffer.stretch_mode, Coloroncolor);
  // Resizing puts the mode back to the default, so code that resizes a bitmap has to set its mode
  // again before the next scaled copy.
  buffer.Resize_Keep(8, 8, 0);
  EXPECT_EQ(buffer.stretch_mode, Blackonwhite);
}

// ---- Clipping ----

TEST(Memory_Stretch, A_Copy_Partly_Outside_Either_Side_Draws_Only_What_Falls_Inside) {
  Memory_Platform world;
  Pixel_Buffer source = Pattern(10, 10);
  Pixel_Buffer whole, shifted;
  // Both targets start black, so a pixel that no copy reaches reads as 0 in the comparison below.
  whole.Reset(20, 20, 0);
  shifted.Reset(20, 20, 0);
  world.graphics.Set_Stretch_Blt_Mode(Dc_Of(whole), Coloroncolor);
  world.graphics.Set_Stretch_Blt_Mode(Dc_Of(shifted), Coloroncolor);
  // The reference copy: 10 x 10 doubled to 20 x 20 with nothing cut off.
  world.graphics.Stretch_Blt(Dc_Of(whole), 0, 0, 20, 20, Dc_Of(source), 0, 0, 10, 10);
  // Placed 5 up and to the left: the same pixels, moved, the rest cut off.
  world.graphics.Stretch_Blt(Dc_Of(shifted), -5, -5, 20, 20, Dc_Of(source), 0, 0, 10, 10);
  for (std::int32_t y = 0; y < 20; ++y)
    for (std::int32_t x = 0; x < 20; ++x) {
      // Column 14 of the shifted copy shows column 19 of the whole one, its last. Column 15 would
      // need column 20, so from there on the background stays.
      const Rgb expected = x < 15 && y < 15 ? whole.At(x + 5, y + 5) : 0;
      ASSERT_EQ(shifted.At(x, y), expected) << x << "," << y;
    }
  // A source rectangle reaching past its bitmap draws nothing where it has no pixels.
  Pixel_Buffer past;
  past.Reset(20, 20, 0);
  world.graphics.Set_Stretch_Blt_Mode(Dc_Of(past), Coloroncolor);
  // The source starts at column 5 and is doubled, so destination column x shows source column 5 +
  // x / 2. Column 9 gives 9, the last one there is; column 10 gives 10, past the bitmap, and stays
  // black. The scale follows the rectangle asked for, not the part of it that has pixels.
  world.graphics.Stretch_Blt(Dc_Of(past), 0, 0, 20, 20, Dc_Of(source), 5, 0, 10, 10);
  EXPECT_EQ(past.At(9, 0), stretch_cases::Source_Color(9, 0));
  EXPECT_EQ(past.At(10, 0), 0u);
}

TEST(Memory_Graphics_Calls, Fills_And_Block_Copies_Are_Clipped_To_The_Destination) {
  Memory_Platform world;
  const Rgb red = Rgb_Of(255, 0, 0);
  // Right and bottom are exclusive: {1, 1, 3, 3} covers two columns by two rows, 4 pixels. {-2,
  // -1, 2, 1} leaves columns 0 and 1 of row 0, so 2. A reversed rectangle counts as empty and is
  // not turned round.
  const struct {
    const char* name;
    Rect area;
    int inside;  // pixels of the 6 x 4 buffer that turn red
  } fills[] = {
      {"within", {1, 1, 3, 3}, 4},
      {"over every edge", {-10, -10, 100, 100}, 24},
      {"partly left and above", {-2, -1, 2, 1}, 2},
      {"outside", {6, 0, 9, 4}, 0},
      {"empty", {3, 3, 3, 4}, 0},
      {"reversed", {4, 3, 1, 1}, 0},
  };
  for (const auto& f : fills) {
    SCOPED_TRACE(f.name);
    // A new buffer for each case, so that the count holds the pixels of one fill and not those
    // left by earlier ones.
    Pixel_Buffer buffer;
    buffer.Reset(6, 4, 0);
    world.graphics.Fill_Rect(Dc_Of(buffer), f.area, red);
    EXPECT_EQ(std::count(buffer.pixels.begin(), buffer.pixels.end(), red), f.inside);
  }
  // The source is 5 x 4 and the destination 6 x 4, and a copy is cut by both. Placed at 4, 2 only
  // columns 4 and 5 of rows 2 and 3 remain, 4 pixels. Read from -1, -2 the first source pixel
  // lands at 1, 2, which leaves two columns of one row.
  const struct {
    const char* name;
    std::int32_t x, y, w, h, sx, sy;
    int copied;
  } blits[] = {
      {"within", 1, 1, 2, 2, 0, 0, 4},
      {"past the right and bottom", 4, 2, 5, 5, 0, 0, 4},
      {"before the left and top", -1, -1, 3, 3, 0, 0, 4},
      {"from before the source", 0, 0, 3, 3, -1, -2, 2},
      {"beyond the source", 0, 0, 4, 4, 5, 0, 0},
  };
  for (const auto& b : blits) {
    SCOPED_TRACE(b.name);
    Pixel_Buffer source, buffer;
    // The source is wholly red and the destination black, so counting red pixels counts the pixels
    // copied.
    source.Reset(5, 4, red);
    buffer.Reset(6, 4, 0);
    world.graphics.Bit_Blt(Dc_Of(buffer), b.x, b.y, b.w, b.h, Dc_Of(source), b.sx, b.sy);
    EXPECT_EQ(std::count(buffer.pixels.begin(), buffer.pixels.end(), red), b.copied);
  }
}

// ---- A bordered box as it shows ----

TEST(Memory_Surface_Border,
     A_Fixed_Single_Border_Is_Drawn_Inside_With_The_Picture_From_Its_Inner_Corner) {
  Memory_Platform world;
  Form_Events quiet;
  auto form =
      world.toolkit.Create_Form({"Form", Border::None, false, false, 0, 0, 100, 100}, quiet);
  Surface& box = form->Add_Picture_Box(
      {"Box", 0, 0, 12, 10, Rgb_Of(0, 0, 0), Border::Fixed_Single, true, true});
  // The form hands out its boxes through the Surface interface; the bitmap and the Shown picture
  // belong to the memory backend's own class.
  auto& shown_box = static_cast<memory::Memory_Surface&>(box);
  // The drawing area is the box less two pixels of frame on each side.
  EXPECT_EQ(shown_box.bitmap.width, 8);
  EXPECT_EQ(shown_box.bitmap.height, 6);
  // Coordinates count from the inner corner of the border, so this single pixel appears at 2, 2 of
  // the box as shown.
  world.graphics.Fill_Rect(box.Drawing_Handle(), {0, 0, 1, 1}, Rgb_Of(255, 0, 0));
  // The box is persistent, so the fill went to its bitmap; Refresh comes before Shown so that the
  // drawing has reached the displayed picture.
  box.Refresh();
  const Pixel_Buffer shown = shown_box.Shown();
  ASSERT_EQ(shown.width, 12);
  ASSERT_EQ(shown.height, 10);
  // The frame is two rings, each one pixel wide. Dark greys at the top left and light tones at the
  // bottom right make the box look sunken; the outer ring is read at 0, 0 and 11, 9, the inner one
  // at 1, 1 and 10, 8.
  EXPECT_EQ(shown.At(0, 0), Rgb_Of(128, 128, 128));
  EXPECT_EQ(shown.At(1, 1), Rgb_Of(64, 64, 64));
  EXPECT_EQ(shown.At(11, 9), Rgb_Of(255, 255, 255));
  EXPECT_EQ(shown.At(10, 8), Rgb_Of(212, 208, 200));
  EXPECT_EQ(shown.At(2, 2), Rgb_Of(255, 0, 0));  // the drawing's first pixel
  EXPECT_EQ(shown.At(3, 2), Rgb_Of(0, 0, 0));
  // Without the border the box shows its drawing area over its whole place.
  box.Set_Border(Border::None);
  // The drawing area grows from 8 x 6 to 12 x 10, and the red pixel drawn before the change is
  // still its first pixel.
  EXPECT_EQ(shown_box.bitmap.width, 12);
  EXPECT_EQ(shown_box.Shown().At(0, 0), Rgb_Of(255, 0, 0));
}

// ---- The picture loader ----

TEST(Memory_Pictures_Loader, Loads_What_Is_Registered_Within_The_Limits) {
  Memory_Platform world;
  auto& pictures = world.pictures;
  // Red and green hold the coordinates, so the pixel read back at 2, 1 shows that columns and rows
  // were neither swapped nor flipped.
  pictures.Picture_Add("C:\\Pics\\a.bmp", 3, 2,
                       [](std::int32_t x, std::int32_t y) { return Rgb_Of(x, y, 7); });
  // 900,000,000 pixels, where 8192 x 8192, or 67,108,864, is still allowed.
  pictures.Picture_Add("C:\\Pics\\huge.bmp", 30000, 30000, Rgb_Of(1, 1, 1));
  // Registered with no width: a size that is not positive is refused at loading, just like one
  // that is too large.
  pictures.Picture_Add("C:\\Pics\\flat.gif", 0, 5, 0);
  pictures.Picture_Add("C:\\Pics\\gone.jpg", 4, 4, 0);
  // Removal matches paths as loading does, ignoring case and the kind of slash; otherwise this
  // spelling would leave the picture in place and the last case below would load it.
  pictures.Picture_Remove("c:/pics/GONE.jpg");
  pictures.Bytes_Add("built-in preview", 5, 4, [](std::int32_t, std::int32_t) { return 9u; });
  // The rows that do not load leave their sizes out. These become 0 and are not read, because the
  // loop moves on once the picture is null.
  const struct {
    const char* path;
    bool loads;
    std::int32_t width, height;
  } cases[] = {
      {"C:\\Pics\\a.bmp", true, 3, 2},
      {"c:/PICS/A.BMP", true, 3, 2},  // the platform's paths know no case and either slash
      {"C:\\Pics\\b.bmp", false},
      {"", false},
      {"C:\\Pics\\huge.bmp", false},  // more pixels than the limit
      {"C:\\Pics\\flat.gif", false},
      {"C:\\Pics\\gone.jpg", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // A refused path answers with null and throws nothing; running out of memory is the failure
    // that throws.
    const auto picture = pictures.Load_Picture(c.path);
    ASSERT_EQ(picture != nullptr, c.loads);
    if (!picture) continue;
    EXPECT_EQ(picture->Width(), c.width);
    EXPECT_EQ(picture->Height(), c.height);
    const auto& pixels = static_cast<const memory::Memory_Picture&>(*picture).pixels;
    // The last pixel of the 3 x 2 picture.
    EXPECT_EQ(pixels.At(2, 1), Rgb_Of(2, 1, 7));
  }
  // The limit itself is still allowed; one pixel more is refused.
  EXPECT_TRUE(Picture_Size_Allowed(1, Picture_Pixel_Limit));
  EXPECT_TRUE(Picture_Size_Allowed(8192, 8192));
  EXPECT_FALSE(Picture_Size_Allowed(8193, 8192));
  EXPECT_FALSE(Picture_Size_Allowed(Picture_Pixel_Limit + 1, 1));
  EXPECT_FALSE(Picture_Size_Allowed(1, std::int64_t{1} << 40));
  // The product is 2 to the 70th, which wraps to 0 in 64 bits and would then seem to be within the
  // limit.
  EXPECT_FALSE(Picture_Size_Allowed(1 << 20, std::int64_t{1} << 50));  // no overflow
  // Two negative sides multiply to 1, so the sign of the sides has to be checked and not just
  // their product.
  EXPECT_FALSE(Picture_Size_Allowed(-1, -1));

  // Bytes are found by their content, in a registry apart from the paths, and unknown bytes give
  // null just as an unknown path does.
  const auto preview = pictures.Load_Picture_Bytes("built-in preview");
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->Width(), 5);
  EXPECT_EQ(pictures.Load_Picture_Bytes("other bytes"), nullptr);
  // Refused loads are logged too, the empty path among them, while the two loads from bytes above
  // do not count under this name.
  EXPECT_EQ(world.log.Named("LoadPicture").size(), std::size(cases));
}

TEST(Picture_Orientation, Each_Tag_Places_The_Stored_Corners_Where_It_Says) {
  // Where the stored picture's top-left and top-right pixels land, for a 3 x 2 picture.
  const struct {
    std::int64_t tag;
    Pixel_Place top_left, top_right;
  } cases[] = {
      {1, {0, 0}, {2, 0}}, {2, {2, 0}, {0, 0}}, {3, {2, 1}, {0, 1}}, {4, {0, 1}, {2, 1}},
      {5, {0, 0}, {0, 2}}, {6, {1, 0}, {1, 2}}, {7, {1, 2}, {1, 0}}, {8, {0, 2}, {0, 0}},
      // A missing, broken or unknown tag is upright.
      {0, {0, 0}, {2, 0}}, {9, {0, 0}, {2, 0}}, {-6, {0, 0}, {2, 0}}, {65542, {0, 0}, {2, 0}},
  };
  // Both mapping functions take the size as stored, also for the tags that swap the sides.
  constexpr Picture_Size stored = {3, 2};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    // The tag comes in as 64 bits and is judged before it is narrowed: 65542 is 65536 + 6, and cut
    // to 16 bits it would pass for tag 6.
    const int orientation = Picture_Orientation(c.tag);
    EXPECT_EQ(Upright_Place(orientation, {0, 0}, stored), c.top_left);
    EXPECT_EQ(Upright_Place(orientation, {2, 0}, stored), c.top_right);
    // Each upright pixel shows the stored pixel that lands on it.
    for (std::int32_t y = 0; y < 2; ++y)
      for (std::int32_t x = 0; x < 3; ++x)
        EXPECT_EQ(Stored_Place(orientation, Upright_Place(orientation, {x, y}, stored), stored),
                  (Pixel_Place{x, y}));
  }
}

TEST(Memory_Pictures_Loader, A_Photo_Loads_Upright_By_Its_Orientation_Tag) {
  using namespace orientation_cases;
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case, because the same path is registered with another tag each time.
    Memory_Platform world;
    world.pictures.Photo_Add("C:\\p.jpg", Stored_Width, Stored_Height, Stored_Color, c.tag);
    const auto picture = world.pictures.Load_Picture("C:\\p.jpg");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), c.width);
    EXPECT_EQ(picture->Height(), c.height);
    // These photos are within the limit and held whole, so the natural size equals the held one.
    // It is the upright size, with the sides already swapped where the tag turns the picture.
    EXPECT_EQ(picture->Natural(), (Picture_Size{c.width, c.height}));
    const auto& pixels = static_cast<const memory::Memory_Picture&>(*picture).pixels;
    // The size alone would not reveal a mirrored or upside-down picture; the colours of the four
    // quarters do.
    EXPECT_EQ(Quarters_Of(c.width, c.height, [&](int x, int y) { return pixels.At(x, y); }),
              c.quarters);
  }
  // Tags outside 1 to 8 do not make the load fail: the photo comes out as stored, 400 x 300.
  for (const std::int64_t broken : {0, 9, -1, 65535}) {
    Memory_Platform world;
    world.pictures.Photo_Add("C:\\p.jpg", Stored_Width, Stored_Height, Stored_Color, broken);
    const auto picture = world.pictures.Load_Picture("C:\\p.jpg");
    ASSERT_NE(picture, nullptr);
    const auto& pixels = static_cast<const memory::Memory_Picture&>(*picture).pixels;
    EXPECT_EQ(Quarters_Of(400, 300, [&](int x, int y) { return pixels.At(x, y); }),
              Cases[0].quarters)
        << broken;
  }
}

TEST(Memory_Pictures_Loader, A_Photo_Beyond_The_Limit_Holds_Only_What_Is_Wanted) {
  using namespace orientation_cases;
  using Decoder = memory::Memory_Pictures::Decoder;
  using Kind = Picture_Want::Kind;
  // Fit brings the longer upright side to the wanted one: 16000 x 12000 takes the width 1920 and
  // so the height 1440, though 1080 was asked. The scaled decode has fixed steps: 1/8 gives 2000,
  // enough for 1920 but not for 2560, which needs 1/4. Top_Left cuts at full scale, and no further
  // than the picture reaches: 5000 rows become 4000.
  const struct {
    const char* name;
    std::int32_t width, height;  // stored
    std::int64_t tag;
    Decoder decoder;
    Picture_Want want;
    std::int32_t held_width, held_height;  // 0: refused
    std::int32_t natural_width, natural_height;
  } cases[] = {
      {"fitted by the scaler", 16000, 12000, 1, Decoder::Scaler, {Kind::Fit, 1920, 1080},
       1920, 1440, 16000, 12000},
      {"fitted by the scaled decode at 1/8", 16000, 12000, 1, Decoder::Scaled_Decode,
       {Kind::Fit, 1920, 1080}, 2000, 1500, 16000, 12000},
      {"fitted by the scaled decode at 1/4", 16000, 12000, 1, Decoder::Scaled_Decode,
       {Kind::Fit, 2560, 1440}, 4000, 3000, 16000, 12000},
      {"a preview by the scaler", 16000, 12000, 1, Decoder::Scaler, {Kind::Fit, 100, 100}, 100,
       75, 16000, 12000},
      {"a preview rounds up", 8193, 8192, 1, Decoder::Scaler, {Kind::Fit, 100, 100}, 100, 100,
       8193, 8192},
      {"the top-left part", 16000, 12000, 1, Decoder::Scaled_Decode,
       {Kind::Top_Left, 1920, 1080}, 1920, 1080, 16000, 12000},
      {"a top-left part larger than a side", 20000, 4000, 1, Decoder::Scaler,
       {Kind::Top_Left, 1920, 5000}, 1920, 4000, 20000, 4000},
      {"tagged and fitted", 16000, 12000, 6, Decoder::Scaler, {Kind::Fit, 1920, 1080}, 810,
       1080, 12000, 16000},
      {"tagged, its top-left part", 16000, 12000, 8, Decoder::Scaler,
       {Kind::Top_Left, 1920, 1080}, 1920, 1080, 12000, 16000},
      {"nothing less than the whole", 16000, 12000, 1, Decoder::Scaler, {}, 0, 0, 0, 0},
      {"beyond what a decoder may hold", 16385, 16384, 1, Decoder::Scaled_Decode,
       {Kind::Fit, 1920, 1080}, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Memory_Platform world;
    const std::int32_t w = c.width, h = c.height;
    // The painter takes the sides by value and colours by stored coordinates, before any turn or
    // reduction, so the checks below follow the pixels through both.
    world.pictures.Photo_Add(
        "C:\\big.jpg", w, h,
        [w, h](std::int32_t x, std::int32_t y) { return Quarter_Color(x, y, w, h); }, c.tag,
        c.decoder);
    const auto picture = world.pictures.Load_Picture("C:\\big.jpg", c.want);
    // A held width of 0 marks the rows where the load must answer null: the whole of 192,000,000
    // pixels wanted at once, and 16385 x 16384, refused even for a small Fit.
    ASSERT_EQ(picture != nullptr, c.held_width != 0);
    if (!picture) continue;
    EXPECT_EQ(picture->Width(), c.held_width);
    EXPECT_EQ(picture->Height(), c.held_height);
    // The natural size is that of the whole upright photo, however little of it is held; callers
    // that tell the user a size rely on it.
    EXPECT_EQ(picture->Natural(), (Picture_Size{c.natural_width, c.natural_height}));
    const auto& pixels = static_cast<const memory::Memory_Picture&>(*picture).pixels;
    const auto at = [&](int x, int y) { return pixels.At(x, y); };
    // The three branches rest on the table: its Fit rows carry tag 1 or 6 and its Top_Left rows
    // tag 1 or 8. A row with another pairing needs its own expected colours here.
    if (c.want.kind == Kind::Fit) {
      // The whole picture, smaller: its quarters upright.
      const auto& upright = c.tag == 6 ? Cases[5] : Cases[0];
      EXPECT_EQ(Quarters_Of(c.held_width, c.held_height, at), upright.quarters);
    } else if (c.tag == 8) {
      // Turned a quarter anticlockwise: the stored top-right corner comes to the top-left.
      EXPECT_EQ(at(0, 0), Green);
      // The held part is 1920 x 1080 of an upright 12000 x 16000, well inside the first quarter of
      // 6000 x 8000, so its far corner has the same colour.
      EXPECT_EQ(at(c.held_width - 1, c.held_height - 1), Green);
    } else {
      // The stored pixels as they are, from the top-left corner.
      EXPECT_EQ(at(c.held_width - 1, c.held_height - 1),
                Quarter_Color(c.held_width - 1, c.held_height - 1, w, h));
    }
  }
}

TEST(Memory_Pictures_Loader, Counts_The_Pictures_Alive_And_Can_Run_Out_Of_Memory) {
  Memory_Platform world;
  world.pictures.Picture_Add("C:\\a.bmp", 2, 2, 0);
  // A path that is found but makes the load run out of memory, as opposed to one that is not
  // found.
  world.pictures.Exhausting_Add("C:\\big.jpg");
  {
    // Loading the same path twice gives two pictures that are counted separately; nothing is
    // shared between them.
    const auto first = world.pictures.Load_Picture("C:\\a.bmp");
    const auto second = world.pictures.Load_Picture("C:\\a.bmp");
    EXPECT_EQ(world.pictures.live_pictures, 2);
  }
  // Each picture leaves the count when its owner goes out of scope.
  EXPECT_EQ(world.pictures.live_pictures, 0);
  // Callers have to be ready for an exception here as well as for null, and the failed load must
  // leave nothing in the count.
  EXPECT_THROW(world.pictures.Load_Picture("C:\\big.jpg"), std::bad_alloc);
  EXPECT_EQ(world.pictures.live_pictures, 0);
}

TEST(Memory_Surface_Picture, A_Box_Takes_The_Pictures_Natural_Size_And_Keeps_The_Picture) {
  for (const Border border : {Border::None, Border::Fixed_Single}) {
    for (const bool persistent : {true, false}) {
      SCOPED_TRACE(std::to_string(persistent) +
                   (border == Border::None ? " no border" : " border"));
      Memory_Platform world;
      Form_Events quiet;
      auto form =
          world.toolkit.Create_Form({"Form", Border::None, false, false, 0, 0, 9, 9}, quiet);
      Surface& box = form->Add_Picture_Box(
          {"Box", 3, 4, 29, 29, Rgb_Of(192, 192, 192), border, persistent, false});
      auto& memory_box = static_cast<memory::Memory_Surface&>(box);
      world.pictures.Picture_Add("C:\\p.gif", 40, 30,
                                 [](std::int32_t x, std::int32_t y) { return Rgb_Of(x, y, 1); });
      // The loaded picture is handed over to the box, which from then on is what keeps it alive.
      box.Set_Picture_Sized(world.pictures.Load_Picture("C:\\p.gif"));
      // Two pixels of frame on each side, so the outer size is 44 x 34 while the drawing area is
      // the picture's 40 x 30.
      const int frame = border == Border::Fixed_Single ? 4 : 0;
      EXPECT_EQ(box.Width(), 40 + frame);
      EXPECT_EQ(box.Height(), 30 + frame);
      EXPECT_EQ(box.Left(), 3);  // its place stays
      EXPECT_EQ(memory_box.picture.width, 40);
      EXPECT_EQ(memory_box.picture.At(39, 29), Rgb_Of(39, 29, 1));
      // The picture is on the screen whether or not the box is persistent; the bitmap is checked
      // for the persistent one alone.
      EXPECT_EQ(memory_box.screen.At(39, 29), Rgb_Of(39, 29, 1));
      if (persistent) {
        EXPECT_EQ(memory_box.bitmap.At(5, 6), Rgb_Of(5, 6, 1));
      }
      // The box keeps the picture until another background takes its place.
      EXPECT_EQ(world.pictures.live_pictures, 1);
      // The new picture is loaded before the box lets go of the old one, but after the call only
      // the new one remains.
      box.Set_Picture_Sized(world.pictures.Load_Picture("C:\\p.gif"));
      EXPECT_EQ(world.pictures.live_pictures, 1);
      // The box takes its own drawing as its background, which releases the loaded picture. A
      // persistent box still has the picture in its drawing; the other has only its background
      // colour to give, hence the grey expected below.
      box.Set_Picture_From(box);
      EXPECT_EQ(world.pictures.live_pictures, 0);
      EXPECT_EQ(memory_box.picture.At(39, 29),
                persistent ? Rgb_Of(39, 29, 1) : Rgb_Of(192, 192, 192));
    }
  }
}

}  // namespace
}  // namespace plinvar
