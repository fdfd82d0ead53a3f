// The header reader over small crafted files: what it finds (kind, stored size, a jpg's frame,
// a photo's orientation) and what it lets through to a decoder, at each limit's edge; and a
// photo's upright copy against ImageMagick's -auto-orient for every orientation in both byte
// orders.
#include "platform/picture_header.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/shared/orientation_cases.h"
#include "tests/shared/picture_bytes.h"

namespace plinvar::testing {
namespace {

// A hex string's bytes.
std::string Hex(const char* hex) {
  // The bytes are gathered in a std::string, which keeps zero bytes, so "ffd800" gives three
  // bytes, the last of them 0. The loop takes two digits at a time: an odd last digit is dropped,
  // since its partner is the terminator, and a pair that does not start with a hex digit makes
  // std::stoi throw.
  std::string bytes;
  for (const char* p = hex; p[0] && p[1]; p += 2) bytes += static_cast<char>(std::stoi(std::string(p, 2), nullptr, 16));
  return bytes;
}

// The file an outside review found: stray bytes after the start hide a 22568 x 19967 frame
// from a walk that stops at them; its scan header is cut short.
const std::string Hidden_Frame_Jpg = Hex(
    "ffd8000010ffc00011084dff582803011100021101031100611603ffda000c03010002110301");

// The want that a Header_Case gets unless it names another: a picture fitted to 1024 x 768.
constexpr Picture_Want Screen = {Picture_Want::Kind::Fit, 1024, 768};
// All defaults, used by the cases that want the picture whole and so meet the pixel limit as well.
constexpr Picture_Want Whole = {};

using Kind = Picture_Kind;

// One file and the verdict expected on it. The cases are brace lists in field order, so one that
// sets want has to write a stored size first, {} when the size is not to be checked. A case that
// should be refused still names the kind it expects, because a damaged jpg is still reported as a
// jpg.
struct Header_Case {
  const char* name;
  std::string bytes;
  Kind kind;
  bool allowed;
  Picture_Size stored = {};  // checked where the reader finds one
  Picture_Want want = Screen;
};

// Runs the reader and then the gate over each case. The checks are EXPECT, not ASSERT, so one
// failing case does not hide those after it, and the trace puts the case's name into the failure
// message.
void Expect_Cases(const std::vector<Header_Case>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture_Header h = Picture_Header_Read(c.bytes);
    EXPECT_EQ(h.kind, c.kind);
    // The gate judges the header together with what is wanted, so one file can pass when fitted
    // and fail when whole, as the 8193 x 8192 jpg does. On failure the cost is printed beside the
    // memory limit.
    EXPECT_EQ(Picture_Header_Allowed(h, c.want), c.allowed)
        << "cost " << Picture_Cost(h, c.want) << " of " << Picture_Memory_Limit;
    // A width of 0 stands for "not checked", so a case that leaves out the size says nothing about
    // what the reader stored there.
    if (c.stored.width) {
      EXPECT_EQ(h.stored, c.stored);
    }
  }
}

// Changes a copy, so the caller's bytes can serve further cases. The offset counts from 0 and must
// lie inside the string.
std::string With_Byte(std::string s, std::size_t at, char value) {
  s[at] = value;
  return s;
}

TEST(Picture_Header, A_Jpg_Frame_Is_Found_As_Decoders_Find_It) {
  const std::string jpg = Jpg_Crafted(64, 48);
  // The frame and scan segments are also built on their own, so that the cases below can reorder,
  // repeat or cut them. One case finds this frame inside the default jpg and changes the byte 4
  // past its start, after two marker bytes and two length bytes: the sample precision. The segment
  // must therefore equal the one Jpg_Crafted writes by default.
  const std::string sof = Jpeg_Segment(0xC0, Jpeg_Sof_Body(64, 48, Jpeg_420));
  const std::string sos = Jpeg_Segment(0xDA, Jpeg_Sos_Body(3));
  // The length is given because the body holds zero bytes, at which a plain literal would end.
  const std::string app0 = Jpeg_Segment(0xE0, std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14));
  // Most refusals here come from a broken structure, but the hidden frame with its scan header
  // whole is well formed and refused for its size: 22568 x 19967 is 450,615,256 pixels, over the
  // 2^28 = 268,435,456 of the decode limit. Its stored size is checked too, which shows that the
  // frame was found. Without the three added bytes the scan header claims 12 bytes and has 9, so
  // the file is refused before size matters.
  Expect_Cases({
      {"a baseline jpg", jpg, Kind::Jpg, true, {64, 48}},
      {"the 38-byte jpg whose frame hides behind stray bytes", Hidden_Frame_Jpg, Kind::Jpg, false},
      {"the same with its scan header whole", Hidden_Frame_Jpg + std::string("\0\x3F\0", 3),
       Kind::Jpg, false, {22568, 19967}},
      {"stray bytes between segments, skipped", Jpg_Crafted(64, 48, 0xC0, Jpeg_420, "\0\0\x10" + app0 + "ab"),
       Kind::Jpg, true, {64, 48}},
      {"fill bytes and a stuffed zero before a marker",
       Jpg_Crafted(64, 48, 0xC0, Jpeg_420, std::string("\xFF\x00\xFF\xFF", 4)), Kind::Jpg, true, {64, 48}},
      {"restart markers standing alone", Jpg_Crafted(64, 48, 0xC0, Jpeg_420, "\xFF\xD0\xFF\x01"),
       Kind::Jpg, true, {64, 48}},
      {"a scan before any frame", "\xFF\xD8" + sos + sof + sos, Kind::Jpg, false},
      {"the end before any frame", std::string("\xFF\xD8\xFF\xD9", 4) + sof + sos, Kind::Jpg, false},
      {"a second start", std::string("\xFF\xD8\xFF\xD8", 4) + sof + sos, Kind::Jpg, false},
      {"an unknown marker", "\xFF\xD8" + Jpeg_Segment(0xF0, "xx") + sof + sos, Kind::Jpg, false},
      {"a lossless frame", Jpg_Crafted(64, 48, 0xC3), Kind::Jpg, false},
      {"two frames before the scan", "\xFF\xD8" + sof + sof + sos, Kind::Jpg, false},
      {"a segment length of 1", std::string("\xFF\xD8\xFF\xE0\x00\x01", 6) + sof + sos, Kind::Jpg, false},
      {"a segment running past the end", "\xFF\xD8" + Jpeg_Segment(0xE1, "Exif").substr(0, 6), Kind::Jpg,
       false},
      {"cut before its frame", jpg.substr(0, 4), Kind::Jpg, false},
      {"cut inside its frame header", "\xFF\xD8" + sof.substr(0, 10), Kind::Jpg, false},
      {"cut inside its scan header", "\xFF\xD8" + sof + sos.substr(0, 8), Kind::Jpg, false},
      {"no scan at all", "\xFF\xD8" + sof, Kind::Jpg, false},
      {"a height of 0, left to a later line count", Jpg_Crafted(64, 0), Kind::Jpg, false},
      {"12-bit samples", With_Byte(jpg, jpg.find(sof) + 4, 12), Kind::Jpg, false},
      {"a sampling factor of 0", Jpg_Crafted(64, 48, 0xC0, {{0, 1}, {1, 1}, {1, 1}}), Kind::Jpg, false},
      {"a sampling factor of 5", Jpg_Crafted(64, 48, 0xC0, {{5, 1}, {1, 1}, {1, 1}}), Kind::Jpg, false},
      {"11 components", Jpg_Crafted(64, 48, 0xC0, std::vector<Jpeg_Component>(11, {1, 1}), {}, 4),
       Kind::Jpg, false},
      {"a frame header longer than its components",
       "\xFF\xD8" + Jpeg_Segment(0xC0, Jpeg_Sof_Body(64, 48, Jpeg_420) + "x") + sos, Kind::Jpg, false},
      {"a scan of a component the frame lacks",
       "\xFF\xD8" + sof + Jpeg_Segment(0xDA, std::string("\1\7\0\0\x3F\0", 6)), Kind::Jpg, false},
      {"a scan naming one component twice",
       "\xFF\xD8" + sof + Jpeg_Segment(0xDA, std::string("\2\1\0\1\0\0\x3F\0", 8)), Kind::Jpg, false},
      {"a grey jpg", Jpg_Crafted(64, 48, 0xC0, {{1, 1}}), Kind::Jpg, true, {64, 48}},
      {"an arithmetic-coded progressive jpg", Jpg_Crafted(64, 48, 0xCA), Kind::Jpg, true, {64, 48}},
  });
}

TEST(Picture_Header, A_Jpg_Frame_Tells_Its_Scans_And_Sampling) {
  // Calls the frame reader directly, past the kind check and the gate. The cast is needed because
  // the reader takes unsigned bytes while a std::string holds char.
  const auto frame = [](const std::string& bytes) {
    return Jpeg_Frame_Read(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  };
  const auto baseline = frame(Jpg_Crafted(640, 480));
  // The result must be tested before it is dereferenced; ASSERT ends the test here if no frame was
  // read.
  ASSERT_TRUE(baseline);
  EXPECT_EQ(baseline->marker, 0xC0);
  EXPECT_EQ(baseline->components, 3);
  EXPECT_EQ(baseline->h[0], 2);
  EXPECT_EQ(baseline->v[0], 2);
  EXPECT_EQ(baseline->h[1], 1);
  EXPECT_FALSE(baseline->progressive);
  EXPECT_FALSE(baseline->multi_scan);
  // The last argument is the number of components in a scan, so 1 spreads the three components
  // over several scans. A progressive frame is expected to set both flags.
  const auto progressive = frame(Jpg_Crafted(640, 480, 0xC2, Jpeg_444, {}, 1));
  ASSERT_TRUE(progressive);
  EXPECT_TRUE(progressive->progressive);
  EXPECT_TRUE(progressive->multi_scan);
  // The same layout under the baseline marker 0xC0 sets multi_scan alone. The two flags have to
  // stay separate, since a multi-scan baseline jpg also makes a decoder hold coefficients for the
  // whole picture.
  const auto multi = frame(Jpg_Crafted(640, 480, 0xC0, Jpeg_444, {}, 1));
  ASSERT_TRUE(multi);
  EXPECT_FALSE(multi->progressive);
  EXPECT_TRUE(multi->multi_scan);
}

// Each limit's edge: the decode limit (2^28 pixels) for what any decoder holds whole, the
// memory limit for what a progressive or multi-scan jpg and a gif's frames hold, the pixel
// limit for what is wanted whole.
TEST(Picture_Header, Each_Kind_Is_Taken_Up_To_Its_Largest_Size_And_No_Further) {
  // The limits are inclusive: 16384 x 16384 is exactly 2^28 pixels and passes, one more column
  // fails. For a gif, 65535 x 4096 is 268,431,360 and passes, while one more row gives
  // 268,496,895. Whole pictures stop at 8192 x 8192, or 2^26. A 4:4:4 jpg of 16000 x 12000 has 192
  // million pixels with three samples each, at one byte decoded and two as a coefficient; 4:2:0
  // halves the samples, and so the coefficients, to 576 MB, which fits. The top-down bmp claims
  // INT32_MIN rows, whose magnitude does not fit a signed 32-bit integer.
  Expect_Cases({
      {"a baseline jpg of 16384 x 16384", Jpg_Crafted(16384, 16384), Kind::Jpg, true},
      {"a baseline jpg of 16385 x 16384", Jpg_Crafted(16385, 16384), Kind::Jpg, false},
      {"a jpg 65500 wide", Jpg_Crafted(65500, 4), Kind::Jpg, true},
      {"a jpg 65501 wide", Jpg_Crafted(65501, 4), Kind::Jpg, false},
      {"a baseline 4:4:4 jpg of 16000 x 12000", Jpg_Crafted(16000, 12000, 0xC0, Jpeg_444), Kind::Jpg, true},
      {"a progressive 4:2:0 jpg of 16000 x 12000", Jpg_Crafted(16000, 12000, 0xC2, Jpeg_420, {}, 1),
       Kind::Jpg, true},
      // 1,740,583,045 bytes: 576 MB decoded, 1,152 MB of coefficients.
      {"a progressive 4:4:4 jpg of 16000 x 12000", Jpg_Crafted(16000, 12000, 0xC2, Jpeg_444, {}, 1),
       Kind::Jpg, false},
      {"a progressive 4:4:4 jpg of 16000 x 11103", Jpg_Crafted(16000, 11103, 0xC2, Jpeg_444, {}, 1),
       Kind::Jpg, true},
      {"a progressive 4:4:4 jpg of 16000 x 11104", Jpg_Crafted(16000, 11104, 0xC2, Jpeg_444, {}, 1),
       Kind::Jpg, false},
      {"a baseline 4:4:4 jpg of 16000 x 12000 in one scan a component",
       Jpg_Crafted(16000, 12000, 0xC0, Jpeg_444, {}, 1), Kind::Jpg, false},
      {"a jpg of 8192 x 8192 wanted whole", Jpg_Crafted(8192, 8192), Kind::Jpg, true, {}, Whole},
      {"a jpg of 8193 x 8192 wanted whole", Jpg_Crafted(8193, 8192), Kind::Jpg, false, {}, Whole},
      {"a jpg of 8193 x 8192 wanted fitted", Jpg_Crafted(8193, 8192), Kind::Jpg, true},
      {"a run-length bmp of 16384 x 16384", Bmp_Rle_Claiming(16384, 16384), Kind::Bmp, true,
       {16384, 16384}},
      {"a run-length bmp of 16385 x 16384", Bmp_Rle_Claiming(16385, 16384), Kind::Bmp, false},
      // Found by the fuzzer: the rows such a claim takes overflowed as they were counted.
      {"a run-length bmp claiming 2^31 - 1 x 2^31 - 1", Bmp_Rle_Claiming(INT32_MAX, INT32_MAX),
       Kind::Bmp, false},
      {"a bmp claiming 2^31 - 1 x 2^31 rows top-down", Bmp_Claiming(INT32_MAX, INT32_MIN), Kind::Bmp,
       false},
      {"a gif of 65535 x 4096", Gif_Crafted(65535, 4096, {{0, 0, 1, 1}}), Kind::Gif, true,
       {65535, 4096}},
      {"a gif of 65535 x 4097", Gif_Crafted(65535, 4097, {{0, 0, 1, 1}}), Kind::Gif, false},
      {"a gif of 16384 x 16384 with one whole frame",
       Gif_Crafted(16384, 16384, {{0, 0, 16384, 16384}}), Kind::Gif, true},
      // Its decoder reads every frame before it shows the first.
      {"a gif of 16384 x 16384 with two whole frames",
       Gif_Crafted(16384, 16384, {{0, 0, 16384, 16384}, {0, 0, 16384, 16384}}), Kind::Gif, false},
  });
}

TEST(Picture_Header, Bmp_Gif_And_Wmf_Headers_Are_Judged_Against_Their_Data) {
  const std::string bmp = Bmp_Bytes(64, 48, Solid_Paint(Rgb_Of(1, 2, 3)));
  // Only the height field changes, at offset 22 as a little-endian signed 32-bit number:
  // 0xFFFFFFD0 is -48. The size expected below is still 64 x 48, so the sign gives the row order
  // and must not reach the stored size.
  std::string top_down = bmp;
  top_down.replace(22, 4, std::string("\xD0\xFF\xFF\xFF", 4));  // height -48
  // Built by hand: a 14-byte file header with the total size of 42, a reserved word and the pixel
  // offset 26, then a 12-byte core header. Its width, height, planes and bits a pixel are 16-bit
  // fields, where the newer header uses 32 bits for the sides, so reading it with the newer layout
  // would give wrong sizes.
  std::string core = "BM";
  Put32(core, 26 + 2 * 8);
  Put32(core, 0);
  Put32(core, 26);
  Put32(core, 12);
  for (int v : {2, 2, 1, 24}) Put16(core, v);
  core += std::string(2 * 8, '\7');  // two rows of 6 bytes and 2 of padding
  // The second frame ends exactly on the screen's edges, 10 + 31 = 41 and 10 + 19 = 29, and must
  // pass. The refused one below starts at 40 and is 2 wide, so it ends at 42, one column outside.
  const std::string gif = Gif_Crafted(41, 29, {{0, 0, 41, 29}, {10, 10, 31, 19}});
  // In these bmp files offset 28 holds the bits a pixel, 30 the compression and 34 the byte count
  // of the pixel data. The run-length file holds two bytes of runs: a claim of 2 passes and 3
  // fails. An uncompressed bmp must hold all its rows, so losing one byte is enough to refuse it.
  // Kind Unknown is expected only where the opening bytes match none of the formats; a gif marked
  // 88a or a metafile with a broken header keeps its kind and is refused.
  Expect_Cases({
      {"a bmp", bmp, Kind::Bmp, true, {64, 48}},
      {"a bmp stored top-down", top_down, Kind::Bmp, true, {64, 48}},
      {"a bmp of the old core header", core, Kind::Bmp, true, {2, 2}},
      {"a bmp one byte short", bmp.substr(0, bmp.size() - 1), Kind::Bmp, false},
      {"a bmp header without its size", bmp.substr(0, 20), Kind::Bmp, false},
      {"a bmp claiming 30000 x 30000 without its pixels", Bmp_Claiming(30000, 30000), Kind::Bmp, false},
      {"a bmp claiming a negative width", Bmp_Claiming(-5, 5), Kind::Bmp, false},
      {"a bmp of 7 bits a pixel", With_Byte(bmp, 28, 7), Kind::Bmp, false},
      {"a bmp holding a jpg", With_Byte(bmp, 30, 4), Kind::Bmp, false},
      {"a run-length bmp without its runs", Bmp_Rle_Claiming(64, 48).substr(0, 54), Kind::Bmp, false},
      {"a run-length bmp holding the run bytes it claims", With_Byte(Bmp_Rle_Claiming(64, 48), 34, 2),
       Kind::Bmp, true},
      {"a run-length bmp claiming more run bytes than it holds",
       With_Byte(Bmp_Rle_Claiming(64, 48), 34, 3), Kind::Bmp, false},
      {"a run-length bmp claiming 4 GiB of runs", Bmp_Rle_Claiming(64, 48).replace(34, 4, "\xFF\xFF\xFF\xFF"),
       Kind::Bmp, false},
      {"a run-length bmp of 24 bits a pixel", With_Byte(Bmp_Rle_Claiming(64, 48), 28, 24), Kind::Bmp,
       false},
      {"a gif of two frames", gif, Kind::Gif, true, {41, 29}},
      {"a gif without a trailer", Gif_Crafted(41, 29, {{0, 0, 41, 29}}, false), Kind::Gif, true},
      {"a gif without an image", Gif_Without_Image(), Kind::Gif, false},
      {"a gif whose second frame reaches past the screen",
       Gif_Crafted(41, 29, {{0, 0, 41, 29}, {40, 0, 2, 29}}), Kind::Gif, false},
      {"a gif whose first frame is larger than the screen",
       Gif_Crafted(10, 10, {{0, 0, 65535, 65535}}), Kind::Gif, false},
      {"a gif frame of no pixels", Gif_Crafted(41, 29, {{0, 0, 0, 29}}), Kind::Gif, false},
      {"a gif cut inside its second frame", gif.substr(0, gif.size() - 4), Kind::Gif, false},
      {"a gif with a block of no known kind", gif.substr(0, gif.size() - 1) + "!\xF9\x01\0\0\x7F;", Kind::Gif,
       false},
      {"a gif of version 88a", With_Byte(gif, 4, '8'), Kind::Gif, false},
      {"a metafile", Wmf_Crafted(), Kind::Wmf, true},
      {"a metafile of no inch", Wmf_Crafted(0), Kind::Wmf, false},
      {"a metafile with a broken header", Wmf_With_Broken_Header(), Kind::Wmf, false},
      {"no bytes", "", Kind::Unknown, false},
      {"text", "This is not a picture.\r\n", Kind::Unknown, false},
      {"a png", Hex("89504e470d0a1a0a0000000d49484452"), Kind::Unknown, false},
      {"a metafile without its placeable header", Wmf_Crafted().substr(22), Kind::Unknown, false},
  });
}

// ---- Orientation ----

TEST(Picture_Header, Every_Orientation_Is_Read_In_Both_Byte_Orders) {
  const std::string jpg = Jpg_Crafted(400, 300);
  // Both byte orders with all eight tags make sixteen files, since the tag's 16-bit value is read
  // according to the order the block declares.
  for (const bool big : {false, true})
    for (int tag = 1; tag <= 8; ++tag) {
      SCOPED_TRACE(std::to_string(tag) + (big ? " big-endian" : " little-endian"));
      const Picture_Header h = Picture_Header_Read(Jpg_With_Exif(jpg, Exif_Orientation_Tiff(tag, big)));
      EXPECT_EQ(h.orientation, tag);
      // The stored size stays 400 x 300 even for tags 5 to 8, which swap the sides, so whoever
      // needs the upright size has to apply the turn. The extra parentheses keep the comma in the
      // braces from splitting the macro's arguments.
      EXPECT_EQ(h.stored, (Picture_Size{400, 300}));
    }
}

TEST(Picture_Header, A_Broken_Or_Missing_Orientation_Is_Upright_And_Only_Ifd0_Counts) {
  const std::string jpg = Jpg_Crafted(400, 300);
  // The undamaged block says 6, so a damaged copy that is wrongly accepted would give 6 instead of
  // the expected 1.
  const std::string tiff = Exif_Orientation_Tiff(6, false);
  // Overwrites bytes in a copy of the block without changing its length. The offsets used below
  // are 0 for the byte order, 2 for the number 42, 4 for the position of IFD0, 8 for its entry
  // count, and 12 and 14 for the entry's type and value count. The entry takes 12 bytes from
  // offset 10, so the block cut at 20 ends inside it. The replacement bytes are little-endian,
  // like the block.
  const auto changed = [&tiff](std::size_t at, const std::string& bytes) {
    std::string t = tiff;
    t.replace(at, bytes.size(), bytes);
    return t;
  };
  const std::string other_app1 = Jpeg_Segment(0xE1, std::string("http://ns.a\0", 12));
  // An orientation of 1 means upright and is what each unusable tag falls back to. Where a file
  // carries two EXIF blocks, the one added last, with tag 4, is the one that counts. The block
  // placed after the scan is not read at all, so its 6 gives 1.
  const struct {
    const char* name;
    std::string bytes;
    int orientation;
  } cases[] = {
      {"no EXIF block", jpg, 1},
      {"a tag of 0", Jpg_With_Exif(jpg, Exif_Orientation_Tiff(0, false)), 1},
      {"a tag of 9", Jpg_With_Exif(jpg, Exif_Orientation_Tiff(9, true)), 1},
      {"a tag of 65535", Jpg_With_Exif(jpg, Exif_Orientation_Tiff(65535, false)), 1},
      {"the tag as a LONG", Jpg_With_Exif(jpg, changed(12, std::string("\x04\x00", 2))), 1},
      {"the tag counting two values", Jpg_With_Exif(jpg, changed(14, std::string("\x02", 1))), 1},
      {"IFD0 past the block's end", Jpg_With_Exif(jpg, changed(4, std::string("\xF0\x00", 2))), 1},
      {"IFD0 far past the file's end", Jpg_With_Exif(jpg, changed(4, std::string("\xF0\xFF\xFF\xFF", 4))), 1},
      {"IFD0 inside the header", Jpg_With_Exif(jpg, changed(4, std::string("\x04", 1))), 1},
      {"IFD0 claiming more entries than the block holds",
       Jpg_With_Exif(jpg, changed(8, std::string("\x28\x00", 2))), 1},
      {"no byte order", Jpg_With_Exif(jpg, changed(0, "XY")), 1},
      {"no 42", Jpg_With_Exif(jpg, changed(2, "\x2B")), 1},
      {"the block cut after its header", Jpg_With_Exif(jpg, tiff.substr(0, 8)), 1},
      {"the block cut inside the entry", Jpg_With_Exif(jpg, tiff.substr(0, 20)), 1},
      {"an APP1 segment of another kind", jpg.substr(0, 2) + other_app1 + jpg.substr(2), 1},
      // An IFD0 that does not follow the header: the 18 bytes at 8 are zeros (no entries).
      {"IFD0 at 26, little-endian", Jpg_With_Exif(jpg, Exif_Orientation_Tiff(6, false, 26)), 6},
      {"IFD0 at 26, big-endian", Jpg_With_Exif(jpg, Exif_Orientation_Tiff(8, true, 26)), 8},
      {"the next IFD pointing back at IFD0", Jpg_With_Exif(jpg, Exif_Orientation_Tiff(3, true, 8, 8)), 3},
      {"the next IFD out of the file", Jpg_With_Exif(jpg, Exif_Orientation_Tiff(5, false, 8, 0xFFFFFFF0)), 5},
      {"another APP1 before the EXIF block",
       Jpg_With_Exif(jpg, Exif_Orientation_Tiff(7, false)).insert(2, other_app1), 7},
      {"a second EXIF block after the first",
       Jpg_With_Exif(Jpg_With_Exif(jpg, Exif_Orientation_Tiff(2, false)), Exif_Orientation_Tiff(4, false)), 4},
      {"an EXIF block after the first scan",
       jpg.substr(0, jpg.size() - 2) + Jpeg_Segment(0xE1, "Exif" + std::string(2, '\0') +
                                                              Exif_Orientation_Tiff(6, false)) + "\xFF\xD9",
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture_Header h = Picture_Header_Read(c.bytes);
    // Damage in the EXIF block must not spoil the picture: the file stays readable and merely
    // loses its turn.
    EXPECT_FALSE(h.broken);
    EXPECT_EQ(h.orientation, c.orientation);
  }
}

// ---- Upright copies against ImageMagick ----

struct Ppm {
  // Both sides 0 is also how a failed read shows, so callers check the width before they use the
  // pixels.
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB
};

// Reads a binary PPM of one byte a sample, and gives an empty Ppm if the header is of another kind
// or the pixels run short.
Ppm Ppm_Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int max = 0;
  Ppm p;
  in >> magic >> p.width >> p.height >> max;
  // Exactly one whitespace byte separates the header from the pixels. Skipping whitespace in
  // general would also swallow leading pixel bytes such as 0x0A or 0x20 and shift the rest.
  in.get();
  if (magic != "P6" || max != 255) return {};
  p.pixels.resize(std::size_t(p.width) * p.height);
  for (auto& px : p.pixels) {
    unsigned char rgb[3];
    in.read(reinterpret_cast<char*>(rgb), 3);
    // The bytes 1, 2, 3 become 0x00010203. The top byte stays 0, which the comparison of upright
    // copies relies on.
    px = std::uint32_t{rgb[0]} << 16 | rgb[1] << 8 | rgb[2];
  }
  // A short read leaves the stream failed, so a truncated file gives an empty picture and not one
  // with made-up pixels at its end.
  return in ? p : Ppm{};
}

void File_Put(const std::string& path, const std::string& bytes) {
  // The temporary stream is closed at the end of this statement, so the bytes are on disk before
  // the next command opens the file.
  std::ofstream(path, std::ios::binary) << bytes;
}
std::string File_Get(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
// The arguments go through the shell, so callers quote what it would otherwise interpret, as the
// rectangle drawn below. Error output is dropped; a missing program and a failed conversion both
// come back as false.
bool Convert(const std::string& arguments) {
  return std::system(("convert " + arguments + " 2>/dev/null").c_str()) == 0;
}

// The stored photo copied upright in strips of 7 rows, as the Windows loader copies it.
std::vector<std::uint32_t> Upright_Of(const Ppm& stored, int orientation, Picture_Size held,
                                      const Pixel_Rect& from) {
  // The pixels start with a top byte of 0xFF while those read from a PPM have 0, so a pixel that
  // no strip writes cannot equal the expected one.
  std::vector<std::uint32_t> to(std::size_t(held.width) * held.height, 0xFF000000u);
  const Picture_Size full = {stored.width, stored.height};
  std::vector<std::uint32_t> strip;
  // A height of 23 gives strips of 7, 7, 7 and 2 rows, so the shorter last strip is covered too.
  for (int y = 0; y < from.height; y += 7) {
    const Pixel_Rect rect = {from.x, from.y + y, from.width, std::min(7, from.height - y)};
    // The strip is packed, with rect.width pixels to a row and no padding, and starts at the
    // rectangle's own first pixel. The rectangle itself stays in the stored picture's coordinates.
    strip.clear();
    for (int r = 0; r < rect.height; ++r)
      for (int c = 0; c < rect.width; ++c)
        strip.push_back(stored.pixels[std::size_t(rect.y + r) * stored.width + rect.x + c]);
    Upright_Strip_Put(orientation, rect, full, strip.data(), to.data(), held);
  }
  return to;
}

TEST(Picture_Upright, Sixteen_Tagged_Photos_Come_Out_As_Imagemagick_Turns_Them) {
  // The process id in the name keeps test runs that go on at the same time out of each other's
  // files.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("plinvar_upright_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string stored_jpg = (folder / "stored.jpg").string();
  // 37 x 23, odd on both sides, so that no turn maps the picture onto itself.
  ASSERT_TRUE(Convert("-size 37x23 gradient:red-blue -fill lime -draw 'rectangle 3,2 12,6' "
                      "-quality 95 " + stored_jpg));
  const std::string jpg = File_Get(stored_jpg);
  // The stored pixels come from the same program that makes the expected ones, so both sides start
  // from one jpg decoding and can be compared for exact equality.
  ASSERT_TRUE(Convert(stored_jpg + " " + (folder / "stored.ppm").string()));
  const Ppm stored = Ppm_Read((folder / "stored.ppm").string());
  ASSERT_EQ(stored.width, 37);
  for (const bool big : {false, true})
    for (int tag = 1; tag <= 8; ++tag) {
      SCOPED_TRACE(std::to_string(tag) + (big ? " big-endian" : " little-endian"));
      const std::string tagged = (folder / "tagged.jpg").string();
      const std::string turned = (folder / "turned.ppm").string();
      File_Put(tagged, Jpg_With_Exif(jpg, Exif_Orientation_Tiff(tag, big)));
      ASSERT_TRUE(Convert(tagged + " -auto-orient " + turned));
      const Ppm expected = Ppm_Read(turned);
      const Picture_Header h = Picture_Header_Read(File_Get(tagged));
      ASSERT_EQ(h.orientation, tag);
      // Tags that turn by a quarter swap the sides, so 37 x 23 becomes 23 x 37.
      const Picture_Size upright = Orientation_Turns(tag) ? Picture_Size{23, 37} : Picture_Size{37, 23};
      ASSERT_EQ(expected.width, upright.width);
      ASSERT_EQ(expected.height, upright.height);
      EXPECT_EQ(Upright_Of(stored, tag, upright, {0, 0, 37, 23}), expected.pixels);

      // The top-left part alone, from the stored rectangle that turns into it.
      const Picture_Size part = {upright.width / 2 + 1, upright.height / 3 + 1};
      // For tag 3, a half turn, the upright top-left 19 x 8 comes from the stored bottom-right
      // corner, at 37 - 19 = 18 and 23 - 8 = 15.
      const Pixel_Rect from = Upright_Source_Rect(tag, part, {37, 23});
      // Areas are compared, not sides, because a quarter turn takes 12 x 13 from a stored 13 x 12.
      EXPECT_EQ(std::int64_t{from.width} * from.height, std::int64_t{part.width} * part.height);
      const auto got = Upright_Of(stored, tag, part, from);
      // Differences are counted so that a wrong turn gives one failure with a number, not one for
      // each pixel. The two pictures have different row lengths: the copy is part.width wide, the
      // expected picture expected.width.
      long wrong = 0;
      for (int y = 0; y < part.height; ++y)
        for (int x = 0; x < part.width; ++x)
          wrong += got[std::size_t(y) * part.width + x] !=
                   expected.pixels[std::size_t(y) * expected.width + x];
      EXPECT_EQ(wrong, 0);
    }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace plinvar::testing
