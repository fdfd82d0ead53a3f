// Test pictures written by hand (bmp), by WIC (gif, jpg) and by GDI's metafile recorder (wmf).
#include "support/picture_files.h"

#include <objbase.h>
#include <wincodec.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

namespace plinvar::testing {
namespace {

// Rgb keeps red in its lowest byte, then green, then blue, as GDI's COLORREF does: 0x0000FF is
// pure red.
int Red(Rgb c) { return c & 0xFF; }
int Green(Rgb c) { return (c >> 8) & 0xFF; }
int Blue(Rgb c) { return (c >> 16) & 0xFF; }

// Holds one COM reference and gives it back at the end of the scope, which is what lets Wic_Bytes
// return early at several places. It must not be copied: both copies would release the same
// pointer.
template <typename T>
struct Released {
  T* p = nullptr;
  ~Released() {
    if (p) p->Release();
  }
  // Hands out the address of the inner pointer for COM's out parameters. A pointer already held is
  // not released first, so each object is filled once.
  T** operator&() { return &p; }
  T* operator->() const { return p; }
};

// One frame through the system's encoder of the container.
std::string Wic_Bytes(const GUID& container, int width, int height, const Paint& paint) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // Destructors run in reverse order of declaration, so the frame goes before its encoder, and the
  // encoder before the stream it writes to.
  Released<IWICImagingFactory> factory;
  Released<IStream> stream;
  Released<IWICBitmapEncoder> encoder;
  Released<IWICBitmapFrameEncode> frame;
  Released<IPropertyBag2> options;
  // Each step uses what the steps before it filled in, and || stops at the first failure. The
  // caller then gets an empty string.
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IWICImagingFactory, reinterpret_cast<void**>(&factory))) ||
      FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream)) ||
      FAILED(factory->CreateEncoder(container, nullptr, &encoder)) ||
      FAILED(encoder->Initialize(stream.p, WICBitmapEncoderNoCache)) ||
      FAILED(encoder->CreateNewFrame(&frame, &options)))
    return {};
  const bool indexed = container == GUID_ContainerFormatGif;
  // The quality has to be in the property bag before Initialize takes the bag; 1.0 is the top of
  // its range of 0 to 1.
  if (!indexed && options.p) {
    PROPBAG2 name{};
    name.pstrName = const_cast<LPOLESTR>(L"ImageQuality");
    VARIANT best;
    VariantInit(&best);
    best.vt = VT_R4;
    best.fltVal = 1.0f;
    options->Write(1, &name, &best);
  }
  frame->Initialize(options.p);
  frame->SetSize(width, height);
  WICPixelFormatGUID format =
      indexed ? GUID_WICPixelFormat8bppIndexed : GUID_WICPixelFormat24bppBGR;
  frame->SetPixelFormat(&format);
  // Rows are padded to a multiple of four bytes: a width of 5 takes 8 bytes indexed and 16 as
  // 24-bit colour (15 rounded up).
  const UINT stride = indexed ? (width + 3) & ~3 : (width * 3 + 3) & ~3;
  // A gif's palette is known only once every pixel is seen: it is written whole. A jpg is
  // written in strips, so that a photo of hundreds of megapixels needs no buffer of its size.
  const int strip = indexed ? height : std::min(height, 64);
  std::vector<BYTE> rows(static_cast<std::size_t>(stride) * strip);
  std::map<Rgb, BYTE> palette_index;
  std::vector<WICColor> palette;
  // The last strip may be shorter: a jpg 150 rows high is written as 64, 64 and 22. A gif goes
  // through this loop once.
  for (int top = 0; top < height; top += strip) {
    const int count = std::min(strip, height - top);
    for (int y = 0; y < count; ++y)
      for (int x = 0; x < width; ++x) {
        // The painter is asked in coordinates of the whole picture, while the row buffer counts
        // from the top of the strip.
        const Rgb c = paint(x, top + y);
        BYTE* at = rows.data() + static_cast<std::size_t>(y) * stride;
        if (indexed) {
          // A colour gets the next free index when it is first met. The 257th distinct colour has
          // no index that fits a byte, so the whole picture is given up with an empty string.
          auto found = palette_index.find(c);
          if (found == palette_index.end()) {
            if (palette.size() == 256) return {};
            found = palette_index.emplace(c, static_cast<BYTE>(palette.size())).first;
            // WIC's palette wants 0xAARRGGBB, so red and blue change places: Rgb 0x0000FF becomes
            // 0xFFFF0000, opaque red.
            palette.push_back(0xFF000000u | Red(c) << 16 | Green(c) << 8 | Blue(c));
          }
          at[x] = found->second;
        } else {
          at[x * 3] = static_cast<BYTE>(Blue(c));
          at[x * 3 + 1] = static_cast<BYTE>(Green(c));
          at[x * 3 + 2] = static_cast<BYTE>(Red(c));
        }
      }
    if (indexed) {
      Released<IWICPalette> colors;
      factory->CreatePalette(&colors);
      colors->InitializeCustom(palette.data(), static_cast<UINT>(palette.size()));
      frame->SetPalette(colors.p);
    }
    if (FAILED(frame->WritePixels(count, stride, stride * count, rows.data()))) return {};
  }
  // The frame is committed before the encoder; the stream holds a finished file only after both.
  if (FAILED(frame->Commit()) || FAILED(encoder->Commit())) return {};
  STATSTG stat{};
  stream->Stat(&stat, STATFLAG_NONAME);
  std::string bytes(static_cast<std::size_t>(stat.cbSize.QuadPart), '\0');
  // Encoding has moved the stream's position, so it goes back to the start before the bytes are
  // read.
  LARGE_INTEGER start{};
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  ULONG got = 0;
  stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &got);
  bytes.resize(got);
  return bytes;
}

}  // namespace

std::string Gif_Bytes(int width, int height, const Paint& paint) {
  return Wic_Bytes(GUID_ContainerFormatGif, width, height, paint);
}

std::string Jpg_Bytes(int width, int height, const Paint& paint) {
  return Wic_Bytes(GUID_ContainerFormatJpeg, width, height, paint);
}

std::string Wmf_Bytes(int width, int height, Rgb left, Rgb right) {
  // Recorded in twips: 15 to a pixel at 96 dpi, 1440 to the inch.
  const int w = width * 15, h = height * 15;
  // With no file name the metafile is recorded in memory.
  HDC recorder = CreateMetaFileW(nullptr);
  // The anisotropic mode lets whoever plays the file stretch the w x h window over an area of any
  // shape. It comes before the extent, which the fixed mapping modes ignore.
  SetMapMode(recorder, MM_ANISOTROPIC);
  SetWindowOrgEx(recorder, 0, 0, nullptr);
  SetWindowExtEx(recorder, w, h, nullptr);
  // FillRect leaves out the right edge, so the halves meet without overlapping: a width of 10
  // gives 0 to 75 and 75 to 150.
  for (const auto& [from, to, color] : {std::tuple{0, w / 2, left}, std::tuple{w / 2, w, right}}) {
    HBRUSH brush = CreateSolidBrush(color);
    const RECT area{from, 0, to, h};
    FillRect(recorder, &area, brush);
    DeleteObject(brush);
  }
  HMETAFILE metafile = CloseMetaFile(recorder);
  // The first call, without a buffer, only tells the size; the second copies the records.
  const UINT size = GetMetaFileBitsEx(metafile, 0, nullptr);
  std::string records(size, '\0');
  GetMetaFileBitsEx(metafile, size, records.data());
  DeleteMetaFile(metafile);

  std::string s;
  Put32(s, 0x9AC6CDD7);  // the placeable header's key
  Put16(s, 0);
  Put16(s, 0);
  Put16(s, 0);
  // The box's fields are signed 16-bit numbers, which limits a side to 2184 pixels (32760 twips).
  Put16(s, static_cast<std::uint16_t>(w));
  Put16(s, static_cast<std::uint16_t>(h));
  Put16(s, 1440);
  Put32(s, 0);
  std::uint16_t checksum = 0;
  // The checksum is the XOR of the ten 16-bit words before it, low byte first, so it is taken
  // while the header holds exactly those 20 bytes.
  for (std::size_t i = 0; i < s.size(); i += 2)
    checksum ^= static_cast<std::uint16_t>(static_cast<unsigned char>(s[i]) |
                                           static_cast<unsigned char>(s[i + 1]) << 8);
  Put16(s, checksum);
  return s + records;
}

Box_Pixels Pixels_Of(Surface& box) {
  Box_Pixels out;
  const auto dc = reinterpret_cast<HDC>(box.Drawing_Handle().value);
  // Reads whichever bitmap is selected into the box's drawing context at this moment; without one
  // the result stays 0 x 0.
  const auto bitmap = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
  BITMAP info{};
  if (!GetObjectW(bitmap, sizeof info, &info)) return out;
  BITMAPINFO request{};
  request.bmiHeader.biSize = sizeof request.bmiHeader;
  request.bmiHeader.biWidth = info.bmWidth;
  // A negative height asks for the top row first, the order Box_Pixels::At counts in.
  request.bmiHeader.biHeight = -info.bmHeight;
  request.bmiHeader.biPlanes = 1;
  // At 32 bits a pixel the rows need no padding, so width times height elements hold them all.
  request.bmiHeader.biBitCount = 32;
  std::vector<std::uint32_t> bits(static_cast<std::size_t>(info.bmWidth) * info.bmHeight);
  GetDIBits(dc, bitmap, 0, info.bmHeight, bits.data(), &request, DIB_RGB_COLORS);
  out.width = info.bmWidth;
  out.height = info.bmHeight;
  out.pixels.reserve(bits.size());
  // The bitmap's pixels come as 0x00RRGGBB and are rebuilt in Rgb's order, to compare directly
  // with the colours a test painted.
  for (const std::uint32_t b : bits)
    out.pixels.push_back(Rgb_Of((b >> 16) & 0xFF, (b >> 8) & 0xFF, b & 0xFF));
  return out;
}

// The limit is inclusive and applies to each channel alone: with a tolerance of 2, 250 and 252 are
// near, 250 and 253 are not.
bool Near(Rgb a, Rgb b, int tolerance) {
  return std::abs(Red(a) - Red(b)) <= tolerance && std::abs(Green(a) - Green(b)) <= tolerance &&
         std::abs(Blue(a) - Blue(b)) <= tolerance;
}

}  // namespace plinvar::testing
