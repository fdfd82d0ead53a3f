// Pictures from the file's bytes, read through the wide calls (any name the file system
// holds), the header checked against the loader's limits before a decoder sees it: bmp, gif and
// jpg through the Windows Imaging Component, decoded upright by a jpg's EXIF orientation and,
// beyond the pixel limit, only for what is wanted, copied in strips into one bitmap; a metafile
// (and whatever else) through OleLoadPicture, its natural size from the size the loader reports
// at the screen's resolution. Every picture counts with the GDI owner while it lives: it holds
// a bitmap or a metafile of the system's.
#include <ocidl.h>
#include <olectl.h>
#include <wincodec.h>
#include <wincodecsdk.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/win32/Win32_Pictures.h"
#include "platform/win32/gdi.h"
#include "platform/win32/picture.h"
#include "platform/win32/text.h"

namespace plinvar::win32 {
namespace {

constexpr long Himetric_Per_Inch = 2540;

std::uint32_t Le16(const unsigned char* b, std::size_t size, std::size_t at) {
  return at + 2 <= size ? b[at] | b[at + 1] << 8 : 0;
}
std::uint32_t Le32(const unsigned char* b, std::size_t size, std::size_t at) {
  return at + 4 <= size ? Le16(b, size, at) | Le16(b, size, at + 2) << 16 : 0;
}

// A size a header claims, against what a decoder may hold; zero is the loader's to judge.
bool Claim_Fits(std::int64_t width, std::int64_t height) {
  return width >= 0 && height >= 0 && width * height <= Picture_Decode_Limit;
}

bool Bmp_Fits(const unsigned char* b, std::size_t size) {
  const std::uint32_t bits_at = Le32(b, size, 10), header = Le32(b, size, 14);
  std::int64_t width, height;
  std::uint32_t bit_count, compression = BI_RGB;
  if (header == sizeof(BITMAPCOREHEADER)) {
    width = Le16(b, size, 18);
    height = Le16(b, size, 20);
    bit_count = Le16(b, size, 24);
  } else if (header >= sizeof(BITMAPINFOHEADER) && 14 + std::size_t{header} <= size) {
    width = static_cast<std::int32_t>(Le32(b, size, 18));
    height = static_cast<std::int32_t>(Le32(b, size, 22));
    bit_count = Le16(b, size, 28);
    compression = Le32(b, size, 30);
  } else {
    return false;
  }
  if (height < 0) height = -height;  // top-down rows
  if (!Claim_Fits(width, height)) return false;
  if (compression != BI_RGB && compression != BI_BITFIELDS) return true;
  const std::int64_t stride = (width * bit_count + 31) / 32 * 4;
  return bits_at <= size && stride * height <= static_cast<std::int64_t>(size - bits_at);
}

// Walks a jpg's marker segments up to its first scan, handing `visit` each segment's marker
// and the place of its marker bytes, until `visit` says it has seen enough.
template <typename Visit>
void Jpeg_Walk(const unsigned char* b, std::size_t size, Visit visit) {
  std::size_t at = 2;
  while (at + 4 <= size && b[at] == 0xFF) {
    const unsigned marker = b[at + 1];
    if (marker == 0xFF) {
      ++at;  // fill byte
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
      at += 2;  // stands alone
      continue;
    }
    if (marker == 0xDA || marker == 0xD9 || visit(marker, at)) return;
    at += 2 + (b[at + 2] << 8 | b[at + 3]);
  }
}

// The first frame header's size.
bool Jpeg_Fits(const unsigned char* b, std::size_t size) {
  bool fits = true;
  Jpeg_Walk(b, size, [&](unsigned marker, std::size_t at) {
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame && at + 9 <= size)
      fits = Claim_Fits(b[at + 7] << 8 | b[at + 8], b[at + 5] << 8 | b[at + 6]);
    return frame;
  });
  return fits;
}

}  // namespace

bool Picture_Header_Fits(const unsigned char* bytes, std::size_t size) {
  if (size >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return Bmp_Fits(bytes, size);
  if (size >= 10 && std::memcmp(bytes, "GIF", 3) == 0)
    return Claim_Fits(Le16(bytes, size, 6), Le16(bytes, size, 8));
  if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8) return Jpeg_Fits(bytes, size);
  return true;
}

// ---- Pictures ----

Win32_Picture::Win32_Picture(IPicture* picture, int width, int height, Picture_Size natural)
    : picture_(picture), width_(width), height_(height), natural_(natural) {
  Gdi().Picture_Taken();
  SHORT type = PICTYPE_NONE;
  DWORD attributes = 0;
  OLE_HANDLE handle = 0;
  if (SUCCEEDED(picture_->get_Type(&type)) && type == PICTYPE_BITMAP &&
      SUCCEEDED(picture_->get_Attributes(&attributes)) && !(attributes & PICTURE_TRANSPARENT) &&
      SUCCEEDED(picture_->get_Handle(&handle)))
    opaque_bitmap_ = reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle));
}

Win32_Picture::~Win32_Picture() {
  picture_->Release();
  Gdi().Picture_Released();
}

void Win32_Picture::Render(HDC dc, int x, int y, int width, int height) const {
  // An opaque bitmap at its own size is copied as it is: the loader's own drawing maps it
  // through its logical units, which costs ten times as much for the same pixels.
  if (opaque_bitmap_ && width == width_ && height == height_) {
    HDC source = Gdi().Create_Dc(dc);
    const HGDIOBJ old = source ? SelectObject(source, opaque_bitmap_) : nullptr;
    if (old) {
      BitBlt(dc, x, y, width, height, source, 0, 0, SRCCOPY);
      SelectObject(source, old);
    }
    Gdi().Delete_Dc(source);
    if (old) return;
  }
  OLE_XSIZE_HIMETRIC himetric_width = 0;
  OLE_YSIZE_HIMETRIC himetric_height = 0;
  picture_->get_Width(&himetric_width);
  picture_->get_Height(&himetric_height);
  picture_->Render(dc, x, y, width, height, 0, himetric_height, himetric_width, -himetric_height,
                   nullptr);
}

// ---- The decoders ----

namespace {

template <typename T>
struct Com {
  T* p = nullptr;
  Com() = default;
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
  ~Com() {
    if (p) p->Release();
  }
  T** operator&() { return &p; }
  T* operator->() const { return p; }
  explicit operator bool() const { return p != nullptr; }
};

struct Prop {
  PROPVARIANT value;
  Prop() { PropVariantInit(&value); }
  Prop(const Prop&) = delete;
  Prop& operator=(const Prop&) = delete;
  ~Prop() { PropVariantClear(&value); }
};

bool Is_Wic_Kind(const unsigned char* b, std::size_t size) {
  return (size >= 2 && b[0] == 'B' && b[1] == 'M') || (size >= 4 && std::memcmp(b, "GIF8", 4) == 0) ||
         (size >= 2 && b[0] == 0xFF && b[1] == 0xD8);
}

// The TIFF block of a jpg's EXIF segment (APP1 "Exif\0\0"); nothing when there is none.
struct Byte_Span {
  const unsigned char* at = nullptr;
  std::size_t size = 0;
};
std::optional<Byte_Span> Exif_Tiff(const unsigned char* b, std::size_t size) {
  std::optional<Byte_Span> tiff;
  Jpeg_Walk(b, size, [&](unsigned marker, std::size_t at) {
    const std::size_t length = b[at + 2] << 8 | b[at + 3];
    if (marker != 0xE1 || length < 8 + 8 || at + 10 > size ||
        std::memcmp(b + at + 4, "Exif\0\0", 6) != 0)
      return false;
    tiff = Byte_Span{b + at + 10, std::min(length - 8, size - (at + 10))};
    return true;
  });
  return tiff;
}

// The metadata reader's identifiers, which the mingw-w64 libraries leave out.
constexpr GUID Clsid_Ifd_Reader = {
    0x8f914656, 0x9d0a, 0x4eb2, {0x90, 0x19, 0x0b, 0xf9, 0x6d, 0x8a, 0x9e, 0xe6}};
constexpr GUID Iid_Metadata_Reader = {
    0x9204fe99, 0xd8fc, 0x4fd5, {0xa0, 0x01, 0x95, 0x36, 0xb0, 0x67, 0xa8, 0x99}};
constexpr GUID Iid_Persist_Stream = {
    0x00675040, 0x6908, 0x45f8, {0x86, 0xa3, 0x49, 0xc7, 0xdf, 0xd6, 0xd9, 0xad}};

// The orientation tag through the IFD reader over the EXIF block itself: Wine's decoders give
// their query readers nothing of it. The reader starts at IFD0 in the block's byte order.
std::optional<int> Ifd_Orientation(const Byte_Span& tiff) {
  const unsigned char* t = tiff.at;
  if (tiff.size < 8) return std::nullopt;
  const bool little = t[0] == 'I' && t[1] == 'I', big = t[0] == 'M' && t[1] == 'M';
  if (!little && !big) return std::nullopt;
  const std::uint32_t ifd0 = little ? Le32(t, tiff.size, 4)
                                    : std::uint32_t{t[4]} << 24 | t[5] << 16 | t[6] << 8 | t[7];
  if (ifd0 < 8 || ifd0 >= tiff.size) return std::nullopt;
  Com<IWICMetadataReader> reader;
  Com<IWICPersistStream> persist;
  Com<IStream> stream;
  if (FAILED(CoCreateInstance(Clsid_Ifd_Reader, nullptr, CLSCTX_INPROC_SERVER,
                              Iid_Metadata_Reader, reinterpret_cast<void**>(&reader))) ||
      FAILED(reader->QueryInterface(Iid_Persist_Stream, reinterpret_cast<void**>(&persist))) ||
      FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream)) ||
      FAILED(stream->Write(t, static_cast<ULONG>(tiff.size), nullptr)))
    return std::nullopt;
  LARGE_INTEGER to{};
  to.QuadPart = ifd0;
  if (FAILED(stream->Seek(to, STREAM_SEEK_SET, nullptr)) ||
      FAILED(persist->LoadEx(stream.p, nullptr,
                             little ? WICPersistOptionLittleEndian : WICPersistOptionBigEndian)))
    return std::nullopt;
  Prop id, value;
  id.value.vt = VT_UI2;
  id.value.uiVal = 274;
  if (FAILED(reader->GetValue(nullptr, &id.value, &value.value)) || value.value.vt != VT_UI2)
    return std::nullopt;
  return value.value.uiVal;
}

// A jpg's orientation: through the frame's query reader first, then the IFD reader. A tag that
// is missing, broken or out of range is upright.
int Jpeg_Orientation(IWICBitmapFrameDecode* frame, const unsigned char* b, std::size_t size) {
  Com<IWICMetadataQueryReader> query;
  Prop value;
  if (SUCCEEDED(frame->GetMetadataQueryReader(&query)) &&
      SUCCEEDED(query->GetMetadataByName(L"/app1/ifd/{ushort=274}", &value.value)) &&
      value.value.vt == VT_UI2)
    return Picture_Orientation(value.value.uiVal);
  const auto tiff = Exif_Tiff(b, size);
  const auto tag = tiff ? Ifd_Orientation(*tiff) : std::nullopt;
  return Picture_Orientation(tag.value_or(1));
}

constexpr UINT Strip_Rows = 16;

// Reads a rectangle of a stored picture (or of its smaller copy) as 32-bit BGRA rows.
using Rect_Reader = HRESULT (*)(void* source, const WICRect& rect, UINT stride, BYTE* to);

// Copies the stored rectangle `from` of a source whose whole stored size is `full` into the
// upright bitmap, strip by strip, each pixel to its upright place (which the rectangle is
// chosen to land inside). An upright source goes straight into the bitmap's rows.
bool Copy_Upright(Rect_Reader read, void* source, const WICRect& from, Picture_Size full,
                  int orientation, BYTE* bits, Picture_Size held) {
  const UINT held_stride = 4 * static_cast<UINT>(held.width);
  if (orientation == 1) {
    // Only a rectangle at the top-left is ever wanted upright.
    for (INT y = 0; y < from.Height; y += Strip_Rows) {
      const WICRect strip{from.X, from.Y + y, from.Width, std::min<INT>(Strip_Rows, from.Height - y)};
      if (FAILED(read(source, strip, held_stride, bits + std::size_t(y) * held_stride)))
        return false;
    }
    return true;
  }
  const UINT stride = 4 * static_cast<UINT>(from.Width);
  std::vector<std::uint32_t> rows(std::size_t(from.Width) * Strip_Rows);
  auto* to = reinterpret_cast<std::uint32_t*>(bits);
  for (INT y = 0; y < from.Height; y += Strip_Rows) {
    const WICRect strip{from.X, from.Y + y, from.Width, std::min<INT>(Strip_Rows, from.Height - y)};
    if (FAILED(read(source, strip, stride, reinterpret_cast<BYTE*>(rows.data())))) return false;
    for (INT r = 0; r < strip.Height; ++r)
      for (INT c = 0; c < strip.Width; ++c) {
        const Pixel_Place p = Upright_Place(orientation, {strip.X + c, strip.Y + r}, full);
        if (p.x < 0 || p.y < 0 || p.x >= held.width || p.y >= held.height) continue;
        to[std::size_t(p.y) * held.width + p.x] = rows[std::size_t(r) * strip.Width + c];
      }
  }
  return true;
}

HRESULT Read_Source(void* source, const WICRect& rect, UINT stride, BYTE* to) {
  return static_cast<IWICBitmapSource*>(source)->CopyPixels(&rect, stride, stride * rect.Height, to);
}

// IWICBitmapSourceTransform, a decoder's own scaled decode, which the mingw-w64 headers leave
// out.
constexpr GUID Iid_Source_Transform = {
    0x3b16811b, 0x6a43, 0x4ec9, {0xb7, 0x13, 0x3d, 0x5a, 0x0c, 0x13, 0xb9, 0x40}};
struct Source_Transform : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE CopyPixels(const WICRect* rect, UINT width, UINT height,
                                               WICPixelFormatGUID* format,
                                               WICBitmapTransformOptions transform, UINT stride,
                                               UINT buffer_size, BYTE* buffer) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetClosestSize(UINT* width, UINT* height) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetClosestPixelFormat(WICPixelFormatGUID* format) = 0;
  virtual HRESULT STDMETHODCALLTYPE DoesSupportTransform(WICBitmapTransformOptions transform,
                                                         BOOL* supported) = 0;
};

// The decoder's scaled decode, at the size it was asked for.
struct Scaled_Decode {
  Source_Transform* transform;
  UINT width, height;
  WICPixelFormatGUID format;
};
HRESULT Read_Scaled(void* source, const WICRect& rect, UINT stride, BYTE* to) {
  auto* s = static_cast<Scaled_Decode*>(source);
  return s->transform->CopyPixels(&rect, s->width, s->height, &s->format,
                                  WICBitmapTransformRotate0, stride, stride * rect.Height, to);
}

// A 32-bit top-down bitmap of the size; its bits through `bits`.
HBITMAP Dib_Of(Picture_Size size, BYTE** bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = size.width;
  info.bmiHeader.biHeight = -size.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* at = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &at, nullptr, 0);
  *bits = static_cast<BYTE*>(at);
  return dib;
}

}  // namespace

// ---- The loader ----

Win32_Pictures::~Win32_Pictures() {
  if (factory_) static_cast<IWICImagingFactory*>(factory_)->Release();
  if (com_owned_) CoUninitialize();
}

std::unique_ptr<Picture> Win32_Pictures::Load_Picture(std::string_view path,
                                                      const Picture_Want& want) {
  const HANDLE file = CreateFileW(Wide_Of(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  LARGE_INTEGER length{};
  HGLOBAL memory = nullptr;
  if (GetFileSizeEx(file, &length) && length.QuadPart > 0 && length.QuadPart <= Picture_File_Limit)
    memory = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(length.QuadPart));
  const auto size = static_cast<std::size_t>(length.QuadPart);
  bool whole = false;
  if (memory) {
    auto* bytes = static_cast<char*>(GlobalLock(memory));
    std::size_t read = 0;
    DWORD got = 0;
    // A file that shrinks while it is read is one that cannot be loaded.
    while (bytes && read < size &&
           ReadFile(file, bytes + read, static_cast<DWORD>(size - read), &got, nullptr) && got > 0)
      read += got;
    whole = bytes && read == size;
    GlobalUnlock(memory);
  }
  CloseHandle(file);
  if (!whole) {
    if (memory) GlobalFree(memory);
    return nullptr;
  }
  return Load_Global(memory, size, want);
}

std::unique_ptr<Picture> Win32_Pictures::Load_Picture_Bytes(std::string_view bytes) {
  if (bytes.empty() || static_cast<std::int64_t>(bytes.size()) > Picture_File_Limit) return nullptr;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!memory) return nullptr;
  void* to = GlobalLock(memory);
  if (!to) {
    GlobalFree(memory);
    return nullptr;
  }
  std::memcpy(to, bytes.data(), bytes.size());
  GlobalUnlock(memory);
  return Load_Global(memory, bytes.size(), {});
}

std::unique_ptr<Picture> Win32_Pictures::Load_Global(void* memory, std::size_t size,
                                                     const Picture_Want& want) {
  if (!com_tried_) {
    com_tried_ = true;
    com_owned_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                     IID_IWICImagingFactory, &factory_);
  }
  const auto* bytes = static_cast<const unsigned char*>(GlobalLock(memory));
  const bool fits = bytes && Picture_Header_Fits(bytes, size);
  const bool wic = fits && factory_ && Is_Wic_Kind(bytes, size);
  IStream* stream = nullptr;
  if (!fits || FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
    GlobalUnlock(memory);
    GlobalFree(memory);
    return nullptr;
  }
  // The stream frees the memory when it goes.
  std::unique_ptr<Picture> picture;
  bool transparent = false;
  if (wic) picture = Load_Wic(stream, bytes, size, want, transparent);
  GlobalUnlock(memory);
  if (!wic || transparent) picture = Load_Ole(stream, size);
  stream->Release();
  return picture;
}

// A gif with transparent colours goes to the OLE loader, which keeps them transparent when it
// draws.
std::unique_ptr<Picture> Win32_Pictures::Load_Wic(IStream* stream, const unsigned char* bytes,
                                                  std::size_t size, const Picture_Want& want,
                                                  bool& transparent) {
  auto* factory = static_cast<IWICImagingFactory*>(factory_);
  Com<IWICBitmapDecoder> decoder;
  Com<IWICBitmapFrameDecode> frame;
  UINT stored_w = 0, stored_h = 0;
  GUID container{};
  if (FAILED(factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand,
                                              &decoder)) ||
      FAILED(decoder->GetFrame(0, &frame)) || FAILED(frame->GetSize(&stored_w, &stored_h)) ||
      FAILED(decoder->GetContainerFormat(&container)))
    return nullptr;
  const Picture_Size stored = {static_cast<std::int32_t>(stored_w),
                               static_cast<std::int32_t>(stored_h)};
  if (!Picture_Decode_Allowed(stored.width, stored.height)) return nullptr;
  const int orientation =
      container == GUID_ContainerFormatJpeg ? Jpeg_Orientation(frame.p, bytes, size) : 1;
  const Picture_Size natural = Orientation_Turns(orientation)
                                   ? Picture_Size{stored.height, stored.width}
                                   : stored;
  const bool whole = Picture_Size_Allowed(natural.width, natural.height);
  if (whole && container == GUID_ContainerFormatGif) {
    Com<IWICPalette> palette;
    BOOL alpha = FALSE;
    if (SUCCEEDED(factory->CreatePalette(&palette)) && SUCCEEDED(frame->CopyPalette(palette.p)) &&
        SUCCEEDED(palette->HasAlpha(&alpha)) && alpha) {
      transparent = true;
      return nullptr;
    }
  }
  Picture_Size held = whole ? natural : Picture_Wanted_Size(natural, want);
  if (!Picture_Size_Allowed(held.width, held.height)) return nullptr;

  // What to read: the whole stored picture, the stored rectangle that turns into the top-left
  // part wanted, or a smaller copy of the whole.
  const bool top_left = !whole && want.kind == Picture_Want::Kind::Top_Left;
  const bool smaller = !whole && !top_left;
  Picture_Size full = stored;
  WICRect from{0, 0, stored.width, stored.height};
  if (top_left) {
    const Pixel_Place a = Stored_Place(orientation, {0, 0}, stored);
    const Pixel_Place b = Stored_Place(orientation, {held.width - 1, held.height - 1}, stored);
    from = {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x) + 1,
            std::abs(a.y - b.y) + 1};
  }
  Com<Source_Transform> transform;
  Scaled_Decode scaled{};
  Com<IWICBitmapScaler> scaler;
  Com<IWICFormatConverter> converter;
  Rect_Reader read = Read_Source;
  void* source = nullptr;
  if (smaller) {
    const Picture_Size target = Orientation_Turns(orientation)
                                    ? Picture_Size{held.height, held.width}
                                    : held;
    // The decoder's nearest larger scale when it offers one within the limit, else the scaler.
    UINT w = static_cast<UINT>(target.width), h = static_cast<UINT>(target.height);
    WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
    if (SUCCEEDED(frame->QueryInterface(Iid_Source_Transform,
                                        reinterpret_cast<void**>(&transform))) &&
        SUCCEEDED(transform->GetClosestSize(&w, &h)) &&
        SUCCEEDED(transform->GetClosestPixelFormat(&format)) &&
        format == GUID_WICPixelFormat32bppBGRA && w >= UINT(target.width) &&
        h >= UINT(target.height) && w < stored_w && Picture_Size_Allowed(w, h)) {
      scaled = {transform.p, w, h, format};
      full = {static_cast<std::int32_t>(w), static_cast<std::int32_t>(h)};
      read = Read_Scaled;
      source = &scaled;
    } else {
      if (FAILED(factory->CreateBitmapScaler(&scaler)) ||
          FAILED(scaler->Initialize(frame.p, UINT(target.width), UINT(target.height),
                                    WICBitmapInterpolationModeFant)))
        return nullptr;
      full = target;
    }
    held = Orientation_Turns(orientation) ? Picture_Size{full.height, full.width} : full;
    from = {0, 0, full.width, full.height};
  }
  if (!source) {
    IWICBitmapSource* pixels = scaler ? static_cast<IWICBitmapSource*>(scaler.p) : frame.p;
    if (FAILED(factory->CreateFormatConverter(&converter)) ||
        FAILED(converter->Initialize(pixels, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                                     nullptr, 0, WICBitmapPaletteTypeCustom)))
      return nullptr;
    source = static_cast<IWICBitmapSource*>(converter.p);
  }

  BYTE* bits = nullptr;
  const HBITMAP dib = Dib_Of(held, &bits);
  if (!dib) return nullptr;
  if (!Copy_Upright(read, source, from, full, orientation, bits, held)) {
    DeleteObject(dib);
    return nullptr;
  }
  PICTDESC description{};
  description.cbSizeofstruct = sizeof description;
  description.picType = PICTYPE_BITMAP;
  description.bmp.hbitmap = dib;
  IPicture* picture = nullptr;
  if (FAILED(OleCreatePictureIndirect(&description, IID_IPicture, TRUE,
                                      reinterpret_cast<void**>(&picture)))) {
    DeleteObject(dib);
    return nullptr;
  }
  return std::make_unique<Win32_Picture>(picture, held.width, held.height, natural);
}

std::unique_ptr<Picture> Win32_Pictures::Load_Ole(IStream* stream, std::size_t size) {
  LARGE_INTEGER start{};
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  IPicture* picture = nullptr;
  const HRESULT loaded = OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture,
                                        reinterpret_cast<void**>(&picture));
  if (FAILED(loaded) || !picture) return nullptr;

  SHORT type = PICTYPE_NONE;
  picture->get_Type(&type);
  std::int64_t width = 0, height = 0;
  OLE_HANDLE handle = 0;
  BITMAP bitmap{};
  if (type == PICTYPE_BITMAP && SUCCEEDED(picture->get_Handle(&handle)) &&
      GetObjectW(reinterpret_cast<HGDIOBJ>(static_cast<UINT_PTR>(handle)), sizeof bitmap,
                 &bitmap)) {
    width = bitmap.bmWidth;
    height = bitmap.bmHeight;
  } else {
    OLE_XSIZE_HIMETRIC himetric_width = 0;
    OLE_YSIZE_HIMETRIC himetric_height = 0;
    picture->get_Width(&himetric_width);
    picture->get_Height(&himetric_height);
    HDC screen = Gdi().Get_Dc(nullptr);
    const int dpi_x = GetDeviceCaps(screen, LOGPIXELSX), dpi_y = GetDeviceCaps(screen, LOGPIXELSY);
    Gdi().Release_Dc(nullptr, screen);
    width = MulDiv(himetric_width, dpi_x, Himetric_Per_Inch);
    height = MulDiv(himetric_height, dpi_y, Himetric_Per_Inch);
  }
  if (!Picture_Size_Allowed(width, height)) {
    picture->Release();
    return nullptr;
  }
  const Picture_Size natural = {static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
  return std::make_unique<Win32_Picture>(picture, natural.width, natural.height, natural);
}

}  // namespace plinvar::win32
