// gdk-pixbuf behind the picture seam: the file judged by the shared header reader before a byte
// is decoded, only the four kinds the saver lists taken, the photo's orientation applied;
// and the picture put onto a pixmap over a colour where it is transparent.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/picture_header.h"

#include "platform/x11/X11_Picture.h"
#include "platform/x11/X11_Pictures.h"
#include "platform/x11/X11_Session.h"

#include <X11/Xutil.h>

namespace plinvar::x11 {
namespace {

bool Kind_Taken(GdkPixbufFormat* format) {
  if (!format) return false;
  gchar* name = gdk_pixbuf_format_get_name(format);
  const std::string kind = name ? name : "";
  g_free(name);
  return kind == "bmp" || kind == "gif" || kind == "jpeg" || kind == "wmf";
}

std::unique_ptr<Picture> Finish(GdkPixbuf* decoded) {
  if (!decoded) return nullptr;
  GdkPixbuf* turned = gdk_pixbuf_apply_embedded_orientation(decoded);
  g_object_unref(decoded);
  if (!turned) return nullptr;
  if (!Picture_Size_Allowed(gdk_pixbuf_get_width(turned), gdk_pixbuf_get_height(turned)) ||
      gdk_pixbuf_get_colorspace(turned) != GDK_COLORSPACE_RGB ||
      gdk_pixbuf_get_bits_per_sample(turned) != 8) {
    g_object_unref(turned);
    return nullptr;
  }
  return std::make_unique<X11_Picture>(turned);
}

// The loader's header reading stops here: a picture too large is refused before it is decoded.
void Size_Prepared(GdkPixbufLoader*, gint width, gint height, gpointer refused) {
  if (!Picture_Size_Allowed(width, height)) *static_cast<bool*>(refused) = true;
}

// The shared header reader's judgement, before gdk-pixbuf reads a byte of the file. Every
// picture is held whole here, so it is judged as wanted whole.
bool Header_Allowed(const std::string& file, std::size_t size) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes(size, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(size));
  return in.gcount() == static_cast<std::streamsize>(size) &&
         Picture_Header_Allowed(Picture_Header_Read(bytes), {});
}

}  // namespace

std::string Posix_Path(std::string_view path) {
  std::string posix(path);
  std::replace(posix.begin(), posix.end(), '\\', '/');
  return posix;
}

std::unique_ptr<Picture> X11_Pictures::Load_Picture(std::string_view path, const Picture_Want&) {
  const std::string file = Posix_Path(path);
  struct stat status;
  if (stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
      status.st_size > Picture_File_Limit)
    return nullptr;
  if (!Header_Allowed(file, static_cast<std::size_t>(status.st_size))) return nullptr;
  GError* error = nullptr;
  GdkPixbuf* decoded = gdk_pixbuf_new_from_file(file.c_str(), &error);
  if (error) g_error_free(error);
  return Finish(decoded);
}

std::unique_ptr<Picture> X11_Pictures::Load_Picture_Bytes(std::string_view bytes) {
  if (static_cast<std::int64_t>(bytes.size()) > Picture_File_Limit ||
      !Picture_Header_Allowed(Picture_Header_Read(bytes), {}))
    return nullptr;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  bool refused = false;
  g_signal_connect(loader, "size-prepared", G_CALLBACK(Size_Prepared), &refused);
  GError* error = nullptr;
  // In pieces, so that a header beyond the limits stops the decoding early.
  constexpr std::size_t Piece = 64 * 1024;
  bool written = true;
  for (std::size_t at = 0; at < bytes.size() && written && !refused; at += Piece) {
    const std::size_t n = std::min(Piece, bytes.size() - at);
    written = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data() + at),
                                      n, &error);
  }
  const bool closed = gdk_pixbuf_loader_close(loader, written && !error ? &error : nullptr);
  if (error) g_error_free(error);
  GdkPixbuf* decoded = nullptr;
  if (written && closed && !refused && Kind_Taken(gdk_pixbuf_loader_get_format(loader))) {
    decoded = gdk_pixbuf_loader_get_pixbuf(loader);
    if (decoded) g_object_ref(decoded);
  }
  g_object_unref(loader);
  return Finish(decoded);
}

X11_Picture::X11_Picture(GdkPixbuf* pixbuf)
    : pixbuf_(pixbuf), width_(gdk_pixbuf_get_width(pixbuf)), height_(gdk_pixbuf_get_height(pixbuf)) {}

X11_Picture::~X11_Picture() { g_object_unref(pixbuf_); }

void X11_Picture::Put(X11_Session& session, unsigned long drawable, int x, int y, Rgb under) const {
  ::Display* display = session.display;
  const int channels = gdk_pixbuf_get_n_channels(pixbuf_);
  const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf_);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf_);
  const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf_);
  const unsigned under_r = under & 0xFF, under_g = (under >> 8) & 0xFF, under_b = (under >> 16) & 0xFF;
  // A band of rows at a time: the picture is put once per staging, never in the frame loop,
  // and a band keeps the client's copy small.
  const int band = std::max(1, std::min(height_, (4 << 20) / std::max(width_ * 4, 1)));
  XImage* image = XCreateImage(display, session.visual, static_cast<unsigned>(session.depth),
                               ZPixmap, 0, nullptr, static_cast<unsigned>(width_),
                               static_cast<unsigned>(band), 32, 0);
  image->data = static_cast<char*>(std::malloc(static_cast<std::size_t>(image->bytes_per_line) * band));
  for (int top = 0; top < height_; top += band) {
    const int rows = std::min(band, height_ - top);
    for (int row = 0; row < rows; ++row) {
      const guchar* p = pixels + static_cast<std::size_t>(top + row) * stride;
      for (int column = 0; column < width_; ++column, p += channels) {
        unsigned r = p[0], g = p[1], b = p[2];
        if (alpha && p[3] != 255) {
          const unsigned a = p[3];
          r = (r * a + under_r * (255 - a) + 127) / 255;
          g = (g * a + under_g * (255 - a) + 127) / 255;
          b = (b * a + under_b * (255 - a) + 127) / 255;
        }
        XPutPixel(image, column, row,
                  session.Pixel_Of(Rgb_Of(static_cast<int>(r), static_cast<int>(g),
                                          static_cast<int>(b))));
      }
    }
    XPutImage(display, drawable, session.draw_gc, image, 0, 0, x, y + top,
              static_cast<unsigned>(width_), static_cast<unsigned>(rows));
  }
  XDestroyImage(image);
}

}  // namespace plinvar::x11
