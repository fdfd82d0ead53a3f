// Pictures through OleLoadPicture: the file read through the wide calls (any name the file
// system holds), the header checked against the loader's limits before the loader sees it, the
// natural size in pixels (a bitmap's own, a metafile's from the size the loader reports at the
// screen's resolution), and drawing into a DC. Every picture counts with the GDI owner while
// it lives: it holds a bitmap or a metafile of the system's.
#include <ocidl.h>
#include <olectl.h>
#include <windows.h>

#include <cstring>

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

// A size a header claims; zero is the loader's to judge.
bool Claim_Fits(std::int64_t width, std::int64_t height) {
  return width >= 0 && height >= 0 && width * height <= Picture_Pixel_Limit;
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

// The first frame header's size; markers are walked up to the first scan.
bool Jpeg_Fits(const unsigned char* b, std::size_t size) {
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
    if (marker == 0xDA || marker == 0xD9) return true;
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (at + 9 > size) return true;
      return Claim_Fits(b[at + 7] << 8 | b[at + 8], b[at + 5] << 8 | b[at + 6]);
    }
    at += 2 + (b[at + 2] << 8 | b[at + 3]);
  }
  return true;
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

Win32_Picture::Win32_Picture(IPicture* picture, int width, int height)
    : picture_(picture), width_(width), height_(height) {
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

// ---- The loader ----

Win32_Pictures::~Win32_Pictures() {
  if (com_owned_) CoUninitialize();
}

std::unique_ptr<Picture> Win32_Pictures::Load_Picture(std::string_view path) {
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
  return Load_Global(memory, size);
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
  return Load_Global(memory, bytes.size());
}

std::unique_ptr<Picture> Win32_Pictures::Load_Global(void* memory, std::size_t size) {
  if (!com_tried_) {
    com_tried_ = true;
    com_owned_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  }
  const auto* bytes = static_cast<const unsigned char*>(GlobalLock(memory));
  const bool fits = bytes && Picture_Header_Fits(bytes, size);
  GlobalUnlock(memory);
  IStream* stream = nullptr;
  if (!fits || FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
    GlobalFree(memory);
    return nullptr;
  }
  IPicture* picture = nullptr;
  const HRESULT loaded = OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture,
                                        reinterpret_cast<void**>(&picture));
  stream->Release();  // frees the memory: the picture keeps what it needs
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
  return std::make_unique<Win32_Picture>(picture, static_cast<int>(width),
                                         static_cast<int>(height));
}

}  // namespace plinvar::win32
