// Pictures from the file's bytes, read through the wide calls (any name the file system
// holds), passed to a decoder only when the shared header reader allows them: bmp, gif and jpg
// through the Windows Imaging Component, decoded upright by the orientation the reader found
// and, beyond the pixel limit, only for what is wanted, copied in strips into one bitmap; a
// metafile through OleLoadPicture, its natural size from the size the loader reports at the
// screen's resolution. Every picture counts with the GDI owner while it lives: it holds
// a bitmap or a metafile of the system's.
#include <ocidl.h>
#include <olectl.h>
#include <wincodec.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/picture_header.h"
#include "platform/win32/Win32_Pictures.h"
#include "platform/win32/gdi.h"
#include "platform/win32/picture.h"
#include "platform/win32/text.h"

namespace plinvar::win32 {
namespace {

constexpr long Himetric_Per_Inch = 2540;

}  // namespace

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

constexpr UINT Strip_Rows = 16;

// Reads a rectangle of a stored picture (or of its smaller copy) as 32-bit BGRA rows.
using Rect_Reader = HRESULT (*)(void* source, const WICRect& rect, UINT stride, BYTE* to);

// Copies the stored rectangle `from` of a source whose whole stored size is `full` into the
// upright bitmap, strip by strip, each pixel to its upright place (which the rectangle is
// chosen to land inside).
bool Copy_Upright(Rect_Reader read, void* source, const WICRect& from, Picture_Size full,
                  int orientation, BYTE* bits, Picture_Size held) {
  const UINT stride = 4 * static_cast<UINT>(from.Width);
  std::vector<std::uint32_t> rows(std::size_t(from.Width) * Strip_Rows);
  for (INT y = 0; y < from.Height; y += Strip_Rows) {
    const WICRect strip{from.X, from.Y + y, from.Width, std::min<INT>(Strip_Rows, from.Height - y)};
    if (FAILED(read(source, strip, stride, reinterpret_cast<BYTE*>(rows.data())))) return false;
    Upright_Strip_Put(orientation, {strip.X, strip.Y, strip.Width, strip.Height}, full, rows.data(),
                      reinterpret_cast<std::uint32_t*>(bits), held);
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
  // No decoder sees what the header reader refuses.
  const Picture_Header header = bytes ? Picture_Header_Read(bytes, size) : Picture_Header{};
  IStream* stream = nullptr;
  if (!Picture_Header_Allowed(header, want) ||
      FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
    GlobalUnlock(memory);
    GlobalFree(memory);
    return nullptr;
  }
  // The stream frees the memory when it goes.
  const bool wic = factory_ && header.kind != Picture_Kind::Wmf;
  std::unique_ptr<Picture> picture;
  bool transparent = false;
  if (wic) picture = Load_Wic(stream, header, want, transparent);
  GlobalUnlock(memory);
  if (!wic || transparent) picture = Load_Ole(stream, size);
  stream->Release();
  return picture;
}

// A gif with transparent colours goes to the OLE loader, which keeps them transparent when it
// draws.
std::unique_ptr<Picture> Win32_Pictures::Load_Wic(IStream* stream, const Picture_Header& header,
                                                  const Picture_Want& want, bool& transparent) {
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
  // The cost was judged by the header's size: a decoder that finds more is not followed.
  if (!Picture_Decode_Allowed(stored.width, stored.height) ||
      std::int64_t{stored.width} * stored.height >
          std::int64_t{header.stored.width} * header.stored.height)
    return nullptr;
  const int orientation = header.orientation;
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
    const Pixel_Rect rect = Upright_Source_Rect(orientation, held, stored);
    from = {rect.x, rect.y, rect.width, rect.height};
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
