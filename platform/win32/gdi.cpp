// The counting owner of the backend's GDI objects: each call makes or frees the object and
// moves the count only when the system did.
#include "platform/win32/gdi.h"

namespace plinvar::win32 {

HDC Gdi_Owner::Create_Dc(HDC like) {
  HDC dc = CreateCompatibleDC(like);
  if (dc) ++live_;
  return dc;
}

void Gdi_Owner::Delete_Dc(HDC dc) {
  if (dc && DeleteDC(dc)) --live_;
}

HBITMAP Gdi_Owner::Create_Bitmap(HDC like, int width, int height) {
  if (refused_ > 0) {
    --refused_;
    return nullptr;
  }
  HBITMAP bitmap = CreateCompatibleBitmap(like, width, height);
  if (bitmap) ++live_;
  return bitmap;
}

void Gdi_Owner::Delete_Bitmap(HBITMAP bitmap) {
  if (bitmap && DeleteObject(bitmap)) --live_;
}

HDC Gdi_Owner::Get_Dc(HWND window) {
  HDC dc = GetDC(window);
  if (dc) ++live_;
  return dc;
}

int Gdi_Owner::Release_Dc(HWND window, HDC dc) {
  if (!dc) return 0;
  // The DC of a window of a CS_OWNDC class stays with its window and is never given back:
  // ReleaseDC answers 0 for it. It is no longer ours all the same.
  --live_;
  return ReleaseDC(window, dc);
}

void Fill_Solid(HDC dc, const RECT& area, COLORREF color) {
  if (area.right <= area.left || area.bottom <= area.top) return;
  const COLORREF old = SetBkColor(dc, color);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &area, nullptr, 0, nullptr);
  SetBkColor(dc, old);
}

Gdi_Owner& Gdi() {
  static Gdi_Owner owner;
  return owner;
}

}  // namespace plinvar::win32
