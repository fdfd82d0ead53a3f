// The jpg walk: its frame, its EXIF block and orientation, and the judgement from them. Every
// frame found keeps the bounds a decoder checks, and the cost counts at least the decoded
// picture.
#include <cstring>
#include <string>

#include "fuzz_target.h"
#include "platform/picture_header.h"

using namespace plinvar;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  // Every input is a jpg's start: the walk begins after it.
  std::string bytes = "\xFF\xD8";
  bytes.append(reinterpret_cast<const char*>(data), size);
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto frame = Jpeg_Frame_Read(b, bytes.size());
  const Picture_Header h = Picture_Header_Read(bytes);
  FUZZ_CHECK(h.kind == Picture_Kind::Jpg);
  FUZZ_CHECK(h.broken == !frame);
  if (frame) {
    FUZZ_CHECK(frame->width >= 1 && frame->width <= 65500);
    FUZZ_CHECK(frame->height >= 1 && frame->height <= 65500);
    FUZZ_CHECK(frame->components >= 1 && frame->components <= 10);
    FUZZ_CHECK(h.stored == (Picture_Size{frame->width, frame->height}));
    FUZZ_CHECK(h.decoder_bytes >= std::int64_t{frame->width} * frame->height);
    FUZZ_CHECK(h.orientation >= 1 && h.orientation <= 8);
  }
  if (const auto tiff = Jpeg_Exif_Tiff(b, bytes.size())) {
    FUZZ_CHECK(tiff->data() >= bytes.data() && tiff->data() + tiff->size() <= bytes.data() + bytes.size());
    Tiff_Orientation(*tiff);
  }
  for (const Picture_Want want : {Picture_Want{}, Picture_Want{Picture_Want::Kind::Fit, 1024, 768},
                                  Picture_Want{Picture_Want::Kind::Top_Left, 3840, 2160}}) {
    const bool allowed = Picture_Header_Allowed(h, want);
    FUZZ_CHECK(!allowed || Picture_Cost(h, want) <= Picture_Memory_Limit);
    FUZZ_CHECK(!allowed || Picture_Decode_Allowed(h.stored.width, h.stored.height));
  }
  return 0;
}
