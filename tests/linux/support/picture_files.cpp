// Bitmap files written byte by byte, bottom row first, rows padded to four bytes.
#include "support/picture_files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace plinvar::test {

namespace {
// Lowest byte first whatever the machine's own order: 54 in four bytes becomes 36 00 00 00 in hex.
void Put_Le(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}
}  // namespace

void Bmp_Write(const std::string& path, int width, int height,
               const std::function<Rgb(int, int)>& color) {
  // Rounds the row up to a multiple of four: at width 5, 15 bytes become 16, and the loop below
  // adds one zero byte.
  const std::uint32_t row = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
  const std::uint32_t data = row * static_cast<std::uint32_t>(height);
  std::string out = "BM";
  // The pixels start after 54 bytes of headers, 14 for the file and 40 for the picture. At 5 x 2,
  // data is 32 and the whole file 86 bytes.
  Put_Le(out, 54 + data, 4);
  Put_Le(out, 0, 4);
  Put_Le(out, 54, 4);
  Put_Le(out, 40, 4);
  Put_Le(out, static_cast<std::uint32_t>(width), 4);
  Put_Le(out, static_cast<std::uint32_t>(height), 4);
  Put_Le(out, 1, 2);
  Put_Le(out, 24, 2);
  Put_Le(out, 0, 4);
  Put_Le(out, data, 4);
  Put_Le(out, 2835, 4);
  Put_Le(out, 2835, 4);
  Put_Le(out, 0, 4);
  Put_Le(out, 0, 4);
  // A positive height in the header means bottom row first, while color still gets y counted from
  // the top.
  for (int y = height - 1; y >= 0; --y) {
    const std::size_t start = out.size();
    for (int x = 0; x < width; ++x) {
      const Rgb c = color(x, y);
      // Rgb keeps red in its low byte, but a bitmap stores blue, green, red, so the high byte goes
      // out first.
      out += static_cast<char>((c >> 16) & 0xFF);
      out += static_cast<char>((c >> 8) & 0xFF);
      out += static_cast<char>(c & 0xFF);
    }
    while (out.size() - start < row) out += '\0';
  }
  Bytes_Write(path, out);
}

void Jpeg_Write(const std::string& path, int width, int height,
                const std::function<Rgb(int, int)>& color) {
  std::FILE* encoder = popen(("cjpeg -quality 90 > '" + path + "'").c_str(), "w");
  if (!encoder) throw std::runtime_error("no cjpeg");
  std::fprintf(encoder, "P6\n%d %d\n255\n", width, height);
  std::string row(static_cast<std::size_t>(width) * 3, '\0');
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgb c = color(x, y);
      // The encoder reads a binary PPM (P6), whose order is red, green, blue: the reverse of the
      // bitmap's.
      row[3 * static_cast<std::size_t>(x)] = static_cast<char>(c & 0xFF);
      row[3 * static_cast<std::size_t>(x) + 1] = static_cast<char>((c >> 8) & 0xFF);
      row[3 * static_cast<std::size_t>(x) + 2] = static_cast<char>((c >> 16) & 0xFF);
    }
    std::fwrite(row.data(), 1, row.size(), encoder);
  }
  // pclose waits for the encoder, so the jpg is complete on return. An encoder that is missing or
  // fails shows only here, in the shell's exit status.
  if (pclose(encoder) != 0) throw std::runtime_error("cjpeg failed on " + path);
}

void Bytes_Write(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file << bytes;
  // A file that could not be opened also leaves the stream failed, so this one check covers it.
  if (!file) throw std::runtime_error("cannot write " + path);
}

Temp_Folder::Temp_Folder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "plinvar-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
  // Copied only now, since mkdtemp has put the real name into pattern.
  path_ = pattern;
}

Temp_Folder::~Temp_Folder() {
  // With an error code remove_all reports a failure instead of throwing, which a destructor must
  // not do.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace plinvar::test
