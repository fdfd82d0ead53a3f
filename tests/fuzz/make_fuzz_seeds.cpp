// Writes each fuzz target's seed corpus from the tests' own crafted files: make_fuzz_seeds DIR
// fills DIR/<target>/ with small files of the shapes that target reads.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/shared/picture_bytes.h"

using namespace plinvar::testing;
namespace fs = std::filesystem;

namespace {

void Put(const fs::path& folder, const std::vector<std::string>& seeds) {
  fs::create_directories(folder);
  int n = 0;
  for (const std::string& seed : seeds)
    std::ofstream(folder / ("seed-" + std::to_string(n++)), std::ios::binary) << seed;
}

// The target prepends a jpg's start itself.
std::string Tail(const std::string& jpg) { return jpg.substr(2); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const fs::path to = argv[1];
  const std::string jpg = Jpg_Crafted(64, 48);
  std::vector<std::string> jpgs = {
      jpg,
      Jpg_Crafted(640, 480, 0xC2, Jpeg_444, {}, 1),
      Jpg_Crafted(16000, 12000, 0xC0, Jpeg_444, {}, 1),
      Jpg_Crafted(8, 8, 0xC0, {{1, 1}}),
      Jpg_Crafted(64, 48, 0xC0, Jpeg_420, std::string("\0\0\x10\xFF\xFF\xFF\x00\xFF\xD0", 9)),
      Jpg_With_Exif(jpg, Exif_Orientation_Tiff(6, false)),
      Jpg_With_Exif(jpg, Exif_Orientation_Tiff(8, true, 26)),
      Jpg_Claiming(jpg, 22568, 19967),
      // A frame behind stray bytes, its scan header cut short.
      std::string("\xff\xd8\x00\x00\x10\xff\xc0\x00\x11\x08\x4d\xff\x58\x28\x03\x01\x11\x00"
                  "\x02\x11\x01\x03\x11\x00\x61\x16\x03\xff\xda\x00\x0c\x03\x01\x00\x02\x11"
                  "\x03\x01",
                  38),
  };
  std::vector<std::string> tails;
  for (const std::string& j : jpgs) tails.push_back(Tail(j));
  Put(to / "fuzz_jpeg", tails);
  Put(to / "fuzz_jpeg_libjpeg", tails);

  // The first byte picks the signature (0 bmp, 1 gif89a, 2 gif87a, 3 wmf); the rest follows it.
  const auto picked = [](char kind, const std::string& file, std::size_t signature) {
    return std::string(1, kind) + file.substr(signature);
  };
  Put(to / "fuzz_bmp_gif",
      {picked(0, Bmp_Bytes(5, 3, Solid_Paint(0x123456)), 2), picked(0, Bmp_Rle_Claiming(64, 48), 2),
       picked(0, Bmp_Claiming(30000, 30000), 2),
       picked(1, Gif_Crafted(41, 29, {{0, 0, 41, 29}, {10, 10, 31, 19}}), 6),
       picked(1, Gif_Crafted(65535, 4096, {{0, 0, 1, 1}}, false), 6),
       picked(2, Gif_Without_Image(), 6), picked(3, Wmf_Crafted(), 4)});

  std::vector<std::string> tiffs;
  for (int tag = 1; tag <= 8; ++tag) tiffs.push_back(Exif_Orientation_Tiff(tag, tag % 2 == 0));
  tiffs.push_back(Exif_Orientation_Tiff(3, true, 26, 8));
  tiffs.push_back(Exif_Orientation_Tiff(5, false, 8, 0xFFFFFFF0));
  Put(to / "fuzz_tiff", tiffs);

  // Orientation, stored width and height, part wanted, strip rows, a stray strip's place.
  std::vector<std::string> geometries;
  for (char tag = 0; tag < 10; ++tag) geometries.push_back(std::string{tag, 37, 23, 20, 9, 15, 40});
  Put(to / "fuzz_upright", geometries);
  return 0;
}
