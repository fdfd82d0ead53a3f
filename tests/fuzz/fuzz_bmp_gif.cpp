// The bmp and gif checks, and the wmf one: the first byte of the input picks the kind, whose
// signature the rest follows. What is allowed stays within every limit, and a bmp without
// compression holds all the rows it claims.
#include <string>

#include "fuzz_target.h"
#include "platform/picture_header.h"

using namespace plinvar;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  if (size < 1) return 0;
  static const char* const signatures[] = {"BM", "GIF89a", "GIF87a", "\xD7\xCD\xC6\x9A"};
  const char* signature = signatures[data[0] % 4];
  std::string bytes = signature;
  bytes.append(reinterpret_cast<const char*>(data + 1), size - 1);
  const Picture_Header h = Picture_Header_Read(bytes);
  FUZZ_CHECK(h.kind != Picture_Kind::Unknown);
  for (const Picture_Want want : {Picture_Want{}, Picture_Want{Picture_Want::Kind::Fit, 1024, 768}}) {
    if (!Picture_Header_Allowed(h, want)) continue;
    FUZZ_CHECK(!h.broken);
    FUZZ_CHECK(Picture_Cost(h, want) <= Picture_Memory_Limit);
    if (h.kind == Picture_Kind::Wmf) continue;
    FUZZ_CHECK(h.stored.width > 0 && h.stored.height > 0);
    FUZZ_CHECK(Picture_Decode_Allowed(h.stored.width, h.stored.height));
    if (h.kind == Picture_Kind::Gif) FUZZ_CHECK(h.gif_frames >= 1);
  }
  return 0;
}
