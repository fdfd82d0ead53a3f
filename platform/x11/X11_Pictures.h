// The picture loader on Linux: gdk-pixbuf, the loader XScreenSaver itself uses, for bmp, gif,
// jpg and (where libwmf's loader is installed) wmf, a photo turned as its orientation says.
// A picture is held only as far as it is shown, so that the X server holds no more of it than
// the screen: fitted, at its shown size (from a jpg photo of up to Picture_Decode_Limit pixels,
// any other kind up to Picture_Pixel_Limit); at its actual size, its top-left part (from a
// picture of up to Picture_Pixel_Limit pixels).
#pragma once
#include "platform/pictures.h"

namespace plinvar::x11 {

class X11_Pictures final : public Pictures {
 public:
  using Pictures::Load_Picture;
  std::unique_ptr<Picture> Load_Picture(std::string_view path, const Picture_Want& want) override;
  std::unique_ptr<Picture> Load_Picture_Bytes(std::string_view bytes) override;
};

// The program's paths separate folders with "\" (as the settings and the image list keep
// them); a POSIX path takes "/" in their place.
std::string Posix_Path(std::string_view path);

}  // namespace plinvar::x11
