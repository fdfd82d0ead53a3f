// The picture loader on Linux: gdk-pixbuf takes bmp, gif and jpg at their natural sizes, turns
// a photo as its orientation says, and refuses what is no picture of those kinds, what is
// broken, and what is beyond the limits, before decoding where the header tells.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/picture_files.h"
#include "support/x_world.h"

#include "platform/x11/X11_Picture.h"
#include "tests/shared/picture_bytes.h"

namespace plinvar::test {
namespace {

Rgb Halves(int x, int, int width) { return x < width / 2 ? Rgb_Of(255, 0, 0) : Rgb_Of(0, 0, 255); }

// ImageMagick makes the kinds this program does not write itself.
void Convert(const std::string& arguments) {
  ASSERT_EQ(std::system(("convert " + arguments).c_str()), 0) << arguments;
}

bool Near(Rgb a, Rgb b, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
      return false;
  return true;
}

struct Loaded {
  std::unique_ptr<Picture> picture;
  std::vector<Rgb> pixels;
};

Loaded Load(X_World& world, const std::string& path) {
  Loaded loaded;
  loaded.picture = world.platform->pictures.Load_Picture(path);
  if (!loaded.picture) return loaded;
  const auto& picture = static_cast<const x11::X11_Picture&>(*loaded.picture);
  const Pixmap pixmap = world.platform->session.Create_Pixmap(picture.Width(), picture.Height());
  picture.Put(world.platform->session, pixmap, 0, 0, Rgb_Of(9, 9, 9));
  loaded.pixels = world.Pixels(pixmap, 0, 0, picture.Width(), picture.Height());
  XFreePixmap(world.display, pixmap);
  return loaded;
}

TEST(X11_Pictures, Kinds_Load_At_Their_Natural_Size) {
  X_World world;
  Temp_Folder folder;
  Bmp_Write(folder / "a.bmp", 37, 23, [](int x, int y) { return Halves(x, y, 37); });
  Convert("-size 41x29 xc:red -fill blue -draw 'rectangle 20,0 40,28' " + folder / "b.gif");
  Convert("-size 64x48 xc:red -fill blue -draw 'rectangle 32,0 63,47' -quality 95 " + folder / "c.jpg");
  const struct {
    const char* name;
    int width, height, tolerance;
  } cases[] = {{"a.bmp", 37, 23, 0}, {"b.gif", 41, 29, 0}, {"c.jpg", 64, 48, 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Loaded loaded = Load(world, folder / c.name);
    ASSERT_TRUE(loaded.picture);
    EXPECT_EQ(loaded.picture->Width(), c.width);
    EXPECT_EQ(loaded.picture->Height(), c.height);
    long unlike = 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        // The halves meet in a column that a compressed picture blurs.
        if (std::abs(x - c.width / 2) <= 2 && c.tolerance) continue;
        if (!Near(loaded.pixels[static_cast<std::size_t>(y) * c.width + x], Halves(x, y, c.width), c.tolerance))
          ++unlike;
      }
    EXPECT_EQ(unlike, 0);
  }
}

// A camera held upright stores the picture on its side with orientation 6 (turn it clockwise):
// shown, its left half is its top. The orientation goes into an Exif segment after the start of
// the file, as a camera writes it.
TEST(X11_Pictures, A_Photo_Is_Turned_As_Its_Orientation_Says) {
  X_World world;
  Temp_Folder folder;
  Convert("-size 40x20 xc:red -fill blue -draw 'rectangle 20,0 39,19' " + folder / "flat.jpg");
  std::string jpg;
  {
    std::ifstream in(folder / "flat.jpg", std::ios::binary);
    jpg.assign(std::istreambuf_iterator<char>(in), {});
  }
  // APP1 "Exif", a big-endian TIFF header, one entry: Orientation (0x0112), SHORT, 1, 6.
  const std::string exif("\xFF\xE1\x00\x22" "Exif\0\0" "MM\0\x2A\0\0\0\x08"
                         "\0\x01" "\x01\x12\0\x03\0\0\0\x01\0\x06\0\0" "\0\0\0\0",
                         36);
  Bytes_Write(folder / "upright.jpg", jpg.substr(0, 2) + exif + jpg.substr(2));
  const Loaded loaded = Load(world, folder / "upright.jpg");
  ASSERT_TRUE(loaded.picture);
  EXPECT_EQ(loaded.picture->Width(), 20);
  EXPECT_EQ(loaded.picture->Height(), 40);
  EXPECT_TRUE(Near(loaded.pixels[5 * 20 + 10], Rgb_Of(255, 0, 0), 24));
  EXPECT_TRUE(Near(loaded.pixels[35 * 20 + 10], Rgb_Of(0, 0, 255), 24));
}

TEST(X11_Pictures, What_Is_No_Picture_Of_Its_Kinds_Is_Refused) {
  X_World world;
  Temp_Folder folder;
  Bmp_Write(folder / "good.bmp", 8, 8, [](int, int) { return Rgb_Of(1, 2, 3); });
  std::string bmp;
  {
    std::ifstream in(folder / "good.bmp", std::ios::binary);
    bmp.assign(std::istreambuf_iterator<char>(in), {});
  }
  Bytes_Write(folder / "empty.jpg", "");
  Bytes_Write(folder / "text.jpg", "this is no picture at all");
  Bytes_Write(folder / "cut.bmp", bmp.substr(0, 30));
  // A header that claims more pixels than a picture may have.
  std::string huge = bmp;
  for (int i = 0; i < 4; ++i) huge[18 + i] = huge[22 + i] = "\x20\x4E\x00\x00"[i];  // 20000 x 20000
  Bytes_Write(folder / "huge.bmp", huge);
  Convert("-size 8x8 xc:red " + folder / "png.png");
  std::filesystem::rename(folder / "png.png", folder / "png.jpg");
  for (const char* name : {"empty.jpg", "text.jpg", "cut.bmp", "huge.bmp", "png.jpg", "missing.jpg"})
    EXPECT_FALSE(world.platform->pictures.Load_Picture(folder / name)) << name;
  EXPECT_TRUE(world.platform->pictures.Load_Picture(folder / "good.bmp"));
  // The same from bytes.
  EXPECT_TRUE(world.platform->pictures.Load_Picture_Bytes(bmp));
  EXPECT_FALSE(world.platform->pictures.Load_Picture_Bytes(huge));
  EXPECT_FALSE(world.platform->pictures.Load_Picture_Bytes("this is no picture at all"));
}

// The header reader judges a file before gdk-pixbuf sees it, as on Windows: the jpg whose frame
// hides behind stray bytes, a progressive photo whose coefficients pass the memory bound, a gif
// whose second frame reaches past its screen are refused; a small progressive photo is not.
TEST(X11_Pictures, The_Header_Reader_Refuses_What_Windows_Refuses) {
  namespace bytes = plinvar::testing;
  X_World world;
  Temp_Folder folder;
  Convert("-size 64x48 xc:red -interlace JPEG -sampling-factor 1x1 " + folder / "progressive.jpg");
  EXPECT_TRUE(world.platform->pictures.Load_Picture(folder / "progressive.jpg"));
  const std::string hidden_frame(
      "\xff\xd8\x00\x00\x10\xff\xc0\x00\x11\x08\x4d\xff\x58\x28\x03\x01\x11\x00\x02"
      "\x11\x01\x03\x11\x00\x61\x16\x03\xff\xda\x00\x0c\x03\x01\x00\x02\x11\x03\x01",
      38);
  const struct {
    const char* name;
    std::string bytes;
  } refused[] = {
      {"hidden frame.jpg", hidden_frame},
      {"costly.jpg", bytes::Jpg_Crafted(16000, 12000, 0xC2, bytes::Jpeg_444, {}, 1)},
      {"frame past the screen.gif", bytes::Gif_Crafted(41, 29, {{0, 0, 41, 29}, {40, 0, 2, 29}})},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.name);
    Bytes_Write(folder / r.name, r.bytes);
    EXPECT_FALSE(world.platform->pictures.Load_Picture(folder / r.name));
    EXPECT_FALSE(world.platform->pictures.Load_Picture_Bytes(r.bytes));
  }
}

}  // namespace
}  // namespace plinvar::test
