// The picture loader on Linux: gdk-pixbuf takes bmp, gif and jpg at their natural sizes, turns
// a photo as its orientation says, and refuses what is no picture of those kinds, what is
// broken, and what is beyond the limits, before decoding where the header tells.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/picture_files.h"
#include "support/x_world.h"

#include "platform/x11/X11_Picture.h"
#include "platform/x11/X11_Pictures.h"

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

// The jpg with an Exif segment after its start, as a camera writes it: APP1 "Exif", a
// big-endian TIFF header, one entry: Orientation (0x0112), SHORT, 1, the orientation given.
void Orientation_Add(const std::string& from, const std::string& to, char orientation) {
  std::string jpg;
  {
    std::ifstream in(from, std::ios::binary);
    jpg.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::string exif("\xFF\xE1\x00\x22" "Exif\0\0" "MM\0\x2A\0\0\0\x08"
                   "\0\x01" "\x01\x12\0\x03\0\0\0\x01\0\x06\0\0" "\0\0\0\0",
                   36);
  exif[29] = orientation;
  Bytes_Write(to, jpg.substr(0, 2) + exif + jpg.substr(2));
}

struct Loaded {
  std::unique_ptr<Picture> picture;
  std::vector<Rgb> pixels;
};

Loaded Load(X_World& world, const std::string& path, const Picture_Want& want = {}) {
  Loaded loaded;
  loaded.picture = world.platform->pictures.Load_Picture(path, want);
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
  Orientation_Add(folder / "flat.jpg", folder / "upright.jpg", 6);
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

// Held only as it is shown: fitted, at the shown size (never more than the picture has), the
// whole size told as natural; at actual size, the top-left part. A photo turned by its
// orientation is fitted by its upright shape and cut from its upright corner.
TEST(X11_Pictures, Held_At_The_Size_Shown) {
  X_World world;
  Temp_Folder folder;
  Convert("-size 600x400 xc:red -fill blue -draw 'rectangle 300,0 599,399' -quality 95 " + folder / "flat.jpg");
  // The same stored picture with orientation 6: upright 400 x 600, its top half red.
  Orientation_Add(folder / "flat.jpg", folder / "turned.jpg", 6);
  using Kind = Picture_Want::Kind;
  const struct {
    const char* name;
    Picture_Want want;
    int width, height, natural_width, natural_height;
    Rgb top_left, bottom_right;
  } cases[] = {
      {"flat.jpg", {Kind::Fit, 150, 150}, 150, 100, 600, 400, Rgb_Of(255, 0, 0), Rgb_Of(0, 0, 255)},
      // Enlarged when shown: held as it is.
      {"flat.jpg", {Kind::Fit, 1200, 1200}, 600, 400, 600, 400, Rgb_Of(255, 0, 0), Rgb_Of(0, 0, 255)},
      {"flat.jpg", {Kind::Top_Left, 200, 100}, 200, 100, 600, 400, Rgb_Of(255, 0, 0), Rgb_Of(255, 0, 0)},
      {"flat.jpg", {Kind::Whole, 0, 0}, 600, 400, 600, 400, Rgb_Of(255, 0, 0), Rgb_Of(0, 0, 255)},
      // Portrait once turned: as high as the box, 400 x 150 / 600 = 100 wide.
      {"turned.jpg", {Kind::Fit, 150, 150}, 100, 150, 400, 600, Rgb_Of(255, 0, 0), Rgb_Of(0, 0, 255)},
      {"turned.jpg", {Kind::Top_Left, 100, 400}, 100, 400, 400, 600, Rgb_Of(255, 0, 0), Rgb_Of(0, 0, 255)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " wanted " + std::to_string(c.want.width) + " x " +
                 std::to_string(c.want.height));
    const Loaded loaded = Load(world, folder / c.name, c.want);
    ASSERT_TRUE(loaded.picture);
    EXPECT_EQ(loaded.picture->Width(), c.width);
    EXPECT_EQ(loaded.picture->Height(), c.height);
    EXPECT_EQ(loaded.picture->Natural(), (Picture_Size{c.natural_width, c.natural_height}));
    EXPECT_TRUE(Near(loaded.pixels[2 * c.width + 2], c.top_left, 32));
    EXPECT_TRUE(Near(loaded.pixels.back(), c.bottom_right, 32));
  }
}

// A photo of 192 megapixels, three times what may be held whole, fitted to a screen: decoded
// at the screen's size. Refused whole, and refused before a byte is decoded: a process that
// asks for it whole stays small.
TEST(X11_Pictures, A_Photo_Far_Larger_Than_The_Screen_Is_Decoded_At_Its_Size) {
  X_World world;
  Temp_Folder folder;
  const std::string big = folder / "big.jpg";
  Jpeg_Write(big, 16000, 12000, [](int x, int) { return x < 8000 ? Rgb_Of(255, 0, 0) : Rgb_Of(0, 0, 255); });
  const Loaded fitted = Load(world, big, {Picture_Want::Kind::Fit, 1024, 768});
  ASSERT_TRUE(fitted.picture);
  EXPECT_EQ(fitted.picture->Width(), 1024);
  EXPECT_EQ(fitted.picture->Height(), 768);
  EXPECT_EQ(fitted.picture->Natural(), (Picture_Size{16000, 12000}));
  EXPECT_TRUE(Near(fitted.pixels[384 * 1024 + 100], Rgb_Of(255, 0, 0), 24));
  EXPECT_TRUE(Near(fitted.pixels[384 * 1024 + 900], Rgb_Of(0, 0, 255), 24));

  // In a process of its own, so that its peak memory is its loader's alone: decoded whole, the
  // 16000 x 12000 photo would take 576 MB; 12000 x 6000, beyond what is held whole at actual
  // size or whole, 216 MB, where it is refused before a byte is decoded.
  const std::string wide = folder / "wide.jpg";
  Jpeg_Write(wide, 12000, 6000, [](int, int) { return Rgb_Of(0, 128, 0); });
  // A bitmap of 9000 x 8000, beyond what is held whole, in a file of a few bytes (run-length
  // coded: its first code ends it): its decoder scales nothing, so fitted it is refused too.
  const std::string runs = folder / "runs.bmp";
  {
    std::string bmp = "BM";
    const auto le = [&](std::uint32_t v, int n) {
      for (int i = 0; i < n; ++i) bmp += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    le(14 + 40 + 8 + 2, 4), le(0, 4), le(14 + 40 + 8, 4);
    le(40, 4), le(9000, 4), le(8000, 4), le(1, 2), le(8, 2), le(1, 4), le(2, 4);
    le(2835, 4), le(2835, 4), le(2, 4), le(0, 4);
    le(0x000000, 4), le(0xFFFFFF, 4);
    bmp += std::string("\0\1", 2);
    Bytes_Write(runs, bmp);
  }
  const struct {
    std::string path;
    Picture_Want want;
    bool loaded;
  } cases[] = {{big, {Picture_Want::Kind::Fit, 1024, 768}, true},
               {wide, {}, false},
               {wide, {Picture_Want::Kind::Top_Left, 1024, 768}, false},
               {runs, {Picture_Want::Kind::Fit, 1024, 768}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + " wanted as " + std::to_string(static_cast<int>(c.want.kind)));
    const pid_t child = fork();
    if (child == 0) {
      const bool loaded = static_cast<bool>(x11::X11_Pictures().Load_Picture(c.path, c.want));
      long peak_kb = 0;
      std::ifstream status("/proc/self/status");
      for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) peak_kb = std::atol(line.c_str() + 6);
      _exit(loaded != c.loaded ? 1 : peak_kb > 128 * 1024 ? 2 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: loaded or refused wrongly; 2: decoded whole first";
  }
}

}  // namespace
}  // namespace plinvar::test
