// gdk-pixbuf behind the picture seam: the file read once and judged by the shared header reader
// is decoded, only the four kinds the saver lists taken, the picture decoded at the size it
// is shown (the jpg decoder scaling as it decodes) and turned as the photo's orientation says;
// and the picture put onto a pixmap over a colour where it is transparent.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

struct Unref {
  void operator()(void* object) const { g_object_unref(object); }
};
using Pixbuf = std::unique_ptr<GdkPixbuf, Unref>;

// The stored size to decode at so that, turned either way, the picture still has a pixel for
// every pixel shown: the orientation is known only once the decoder has read past the size.
Picture_Size Decoding_Size(Picture_Size stored, const Picture_Want& want) {
  if (want.kind != Picture_Want::Kind::Fit) return {};
  const Picture_Size flat = Picture_Wanted_Size(stored, want);
  const Picture_Size turned = Picture_Wanted_Size({stored.height, stored.width}, want);
  return {std::max(flat.width, turned.height), std::max(flat.height, turned.width)};
}

// What the decoder is to do: refuse a size beyond the limits, and give the picture at a size
// of its own choosing (the jpg decoder then scales while it decodes, by a half, a quarter or an
// eighth, and the rest is scaled from that).
struct Decoding {
  bool fit = false;     // the limits of a picture decoded only for its shown size
  Picture_Want want;    // what is shown of it
  Picture_Size stored;  // as the decoder reads it from the header
  bool refused = false;
};

void Size_Prepared(GdkPixbufLoader* loader, gint width, gint height, gpointer data) {
  auto& decoding = *static_cast<Decoding*>(data);
  decoding.stored = {width, height};
  if (!(decoding.fit ? Picture_Decode_Allowed(width, height) : Picture_Size_Allowed(width, height))) {
    decoding.refused = true;
    return;
  }
  const Picture_Size size = Decoding_Size(decoding.stored, decoding.want);
  if (size.width > 0 && (size.width < width || size.height < height))
    gdk_pixbuf_loader_set_size(loader, size.width, size.height);
}

// The bytes through a loader in pieces, so that a header beyond the limits stops it early.
Pixbuf Decode(std::string_view bytes, Decoding& decoding) {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  g_signal_connect(loader, "size-prepared", G_CALLBACK(Size_Prepared), &decoding);
  GError* error = nullptr;
  constexpr std::size_t Piece = 64 * 1024;
  bool written = true;
  for (std::size_t at = 0; at < bytes.size() && written && !decoding.refused; at += Piece) {
    const std::size_t n = std::min(Piece, bytes.size() - at);
    written = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data() + at),
                                      n, &error);
  }
  const bool closed = gdk_pixbuf_loader_close(loader, written && !error ? &error : nullptr);
  if (error) g_error_free(error);
  Pixbuf decoded;
  if (written && closed && !decoding.refused && Kind_Taken(gdk_pixbuf_loader_get_format(loader)))
    if (GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader))
      decoded.reset(GDK_PIXBUF(g_object_ref(pixbuf)));
  g_object_unref(loader);
  return decoded;
}

int Orientation_Of(GdkPixbuf* pixbuf) {
  const gchar* tag = gdk_pixbuf_get_option(pixbuf, "orientation");
  return Picture_Orientation(tag ? std::atoi(tag) : 1);
}

// The picture upright and at the size it is held: the whole of it, or what is wanted of it
// (Picture_Wanted_Size) from its whole upright size `natural`.
std::unique_ptr<Picture> Finish(Pixbuf decoded, Picture_Size natural, const Picture_Want& want) {
  if (!decoded || gdk_pixbuf_get_colorspace(decoded.get()) != GDK_COLORSPACE_RGB ||
      gdk_pixbuf_get_bits_per_sample(decoded.get()) != 8)
    return nullptr;
  const int orientation = Orientation_Of(decoded.get());
  const Picture_Size held = want.kind == Picture_Want::Kind::Whole || natural == Picture_Size{}
                                ? natural
                                : Picture_Wanted_Size(natural, want);
  Pixbuf upright;
  if (want.kind == Picture_Want::Kind::Top_Left && !(held == natural)) {
    // Only the stored part that shows at the top left is turned: the rest is left behind.
    const Picture_Size stored = {gdk_pixbuf_get_width(decoded.get()),
                                 gdk_pixbuf_get_height(decoded.get())};
    const Pixel_Place a = Stored_Place(orientation, {0, 0}, stored);
    const Pixel_Place b = Stored_Place(orientation, {held.width - 1, held.height - 1}, stored);
    Pixbuf part(gdk_pixbuf_new(GDK_COLORSPACE_RGB, gdk_pixbuf_get_has_alpha(decoded.get()), 8,
                               std::abs(a.x - b.x) + 1, std::abs(a.y - b.y) + 1));
    if (!part) return nullptr;
    gdk_pixbuf_copy_area(decoded.get(), std::min(a.x, b.x), std::min(a.y, b.y),
                         gdk_pixbuf_get_width(part.get()), gdk_pixbuf_get_height(part.get()),
                         part.get(), 0, 0);
    decoded.reset();
    gdk_pixbuf_set_option(part.get(), "orientation", std::to_string(orientation).c_str());
    upright.reset(gdk_pixbuf_apply_embedded_orientation(part.get()));
  } else {
    upright.reset(gdk_pixbuf_apply_embedded_orientation(decoded.get()));
    decoded.reset();
  }
  if (!upright) return nullptr;
  if (gdk_pixbuf_get_width(upright.get()) != held.width ||
      gdk_pixbuf_get_height(upright.get()) != held.height) {
    upright.reset(gdk_pixbuf_scale_simple(upright.get(), held.width, held.height,
                                          GDK_INTERP_BILINEAR));
    if (!upright) return nullptr;
  }
  return std::make_unique<X11_Picture>(upright.release(), natural);
}

// The bytes of a picture judged by the shared header reader at `want` before gdk-pixbuf reads
// one of them, then decoded at the size they are shown.
std::unique_ptr<Picture> Load(std::string_view bytes, const Picture_Want& want) {
  if (static_cast<std::int64_t>(bytes.size()) > Picture_File_Limit) return nullptr;
  const Picture_Header header = Picture_Header_Read(bytes);
  if (!Picture_Header_Allowed(header, want)) return nullptr;
  // Only the jpg decoder scales as it decodes: any other kind is decoded whole before it is
  // scaled, so it must be one that may be held whole.
  Decoding decoding{want.kind == Picture_Want::Kind::Fit && header.kind == Picture_Kind::Jpg, want};
  // Judged by the stored size before the decoder starts: it makes its whole bitmap as soon as
  // it has read the size, before it gives way. (A metafile's size is the decoder's to tell.)
  const Picture_Size stored = header.stored;
  if (stored.width > 0 && !(decoding.fit ? Picture_Decode_Allowed(stored.width, stored.height)
                                         : Picture_Size_Allowed(stored.width, stored.height)))
    return nullptr;
  Pixbuf decoded = Decode(bytes, decoding);
  if (!decoded) return nullptr;
  const Picture_Size size = decoding.stored;
  const bool turns = Orientation_Turns(Orientation_Of(decoded.get()));
  return Finish(std::move(decoded), turns ? Picture_Size{size.height, size.width} : size, want);
}

}  // namespace

std::string Posix_Path(std::string_view path) {
  std::string posix(path);
  std::replace(posix.begin(), posix.end(), '\\', '/');
  return posix;
}

std::unique_ptr<Picture> X11_Pictures::Load_Picture(std::string_view path, const Picture_Want& want) {
  const std::string file = Posix_Path(path);
  struct stat status;
  if (stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
      status.st_size > Picture_File_Limit)
    return nullptr;
  // Read once: the header reader needs all of it (a gif's frames, a bmp's runs), and the
  // decoder takes it from there.
  std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) return nullptr;
  const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), in);
  std::fclose(in);
  if (got != bytes.size()) return nullptr;
  return Load(bytes, want);
}

std::unique_ptr<Picture> X11_Pictures::Load_Picture_Bytes(std::string_view bytes) {
  return Load(bytes, {});
}

X11_Picture::X11_Picture(GdkPixbuf* pixbuf, Picture_Size natural)
    : pixbuf_(pixbuf),
      width_(gdk_pixbuf_get_width(pixbuf)),
      height_(gdk_pixbuf_get_height(pixbuf)),
      natural_(natural) {}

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
