// The jpg frame the reader finds against libjpeg's jpeg_read_header: on every input the reader
// accepts or finds a frame in and libjpeg reads a header of, both name the same frame (size,
// components, their sampling, progressive, several scans). libjpeg may refuse what the reader accepts (its
// tables are not the reader's to check); it may never decode a frame the reader did not judge.
#include <csetjmp>
#include <cstdio>
#include <string>

#include <jpeglib.h>

#include "fuzz_target.h"
#include "platform/picture_header.h"

using namespace plinvar;

namespace {

struct Error_Jump {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};
void Error_Exit(j_common_ptr info) { std::longjmp(reinterpret_cast<Error_Jump*>(info->err)->jump, 1); }
void Quiet(j_common_ptr, int) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  std::string bytes = "\xFF\xD8";
  bytes.append(reinterpret_cast<const char*>(data), size);
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const Picture_Header header = Picture_Header_Read(bytes);
  const auto& frame = header.frame;
  const bool accepted = Picture_Header_Allowed(header, {Picture_Want::Kind::Fit, 1024, 768});
  if (!frame && !accepted) return 0;

  jpeg_decompress_struct info;
  Error_Jump error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = Error_Exit;
  error.manager.emit_message = Quiet;
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return 0;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, b, static_cast<unsigned long>(bytes.size()));
  if (jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK) {
    FUZZ_CHECK(frame);
    FUZZ_CHECK(static_cast<std::int32_t>(info.image_width) == frame->width);
    FUZZ_CHECK(static_cast<std::int32_t>(info.image_height) == frame->height);
    FUZZ_CHECK(info.num_components == frame->components);
    FUZZ_CHECK(bool(info.progressive_mode) == frame->progressive);
    FUZZ_CHECK(bool(jpeg_has_multiple_scans(&info)) == (frame->progressive || frame->multi_scan));
    for (int c = 0; c < info.num_components; ++c) {
      FUZZ_CHECK(info.comp_info[c].h_samp_factor == frame->h[c]);
      FUZZ_CHECK(info.comp_info[c].v_samp_factor == frame->v[c]);
    }
  }
  jpeg_destroy_decompress(&info);
  return 0;
}
