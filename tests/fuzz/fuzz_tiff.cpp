// The EXIF block's orientation read over any bytes, a TIFF block as it is and inside a jpg's
// EXIF segment: the same tag either way.
#include <string>

#include "fuzz_target.h"
#include "platform/picture_header.h"

using namespace plinvar;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  const std::string_view tiff(reinterpret_cast<const char*>(data), size);
  const auto tag = Tiff_Orientation(tiff);
  if (size > 65535 - 8) return 0;
  std::string jpg = "\xFF\xD8\xFF\xE1";
  jpg += static_cast<char>((size + 8) >> 8);
  jpg += static_cast<char>((size + 8) & 0xFF);
  jpg += std::string("Exif\0\0", 6);
  jpg += tiff;
  const auto* b = reinterpret_cast<const unsigned char*>(jpg.data());
  const auto found = Jpeg_Exif_Tiff(b, jpg.size());
  if (size >= 8) {
    FUZZ_CHECK(found && found->size() == size);
    FUZZ_CHECK(Tiff_Orientation(*found) == tag);
  }
  return 0;
}
