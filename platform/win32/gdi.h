// The one owner of every GDI object the win32 backend makes or borrows: memory DCs, bitmaps,
// window DCs and the loader's pictures (each holds a bitmap or metafile of its own). It counts
// the live ones, so that a saver left over a folder all night can be shown to leave nothing
// behind; the system's own count, GetGuiResources, answers 0 under Wine.
#pragma once
#include <windows.h>

namespace plinvar::win32 {

class Gdi_Owner {
 public:
  HDC Create_Dc(HDC like);
  void Delete_Dc(HDC dc);
  // A bitmap of the format of `like`.
  HBITMAP Create_Bitmap(HDC like, int width, int height);
  void Delete_Bitmap(HBITMAP bitmap);
  HDC Get_Dc(HWND window);
  int Release_Dc(HWND window, HDC dc);
  void Picture_Taken() { ++live_; }
  void Picture_Released() { --live_; }

  long Live() const { return live_; }
  // The next `count` bitmaps are refused, as when the system's GDI memory is used up: how a
  // test meets that state.
  void Refuse_Bitmaps(int count) { refused_ = count; }

 private:
  long live_ = 0;
  int refused_ = 0;
};

// GDI objects belong to the process, and so does their owner.
Gdi_Owner& Gdi();

// Fills the rectangle with the colour without making a brush: an opaque empty text output.
void Fill_Solid(HDC dc, const RECT& area, COLORREF color);

}  // namespace plinvar::win32
