// Loading registered pictures: the limits every loader keeps, the pixels painted upright on
// load, a picture too large to hold whole painted only for what is wanted of it, and a count of
// the pictures alive so that a test can see none is left behind.
#include <new>

#include "platform/memory/Memory_Pictures.h"

namespace plinvar::memory {
namespace {

// As the platform reads a path: without regard to case, "/" for "\\", and a run of separators
// after the first character as one (a drive root's C:\\name.jpg is C:\name.jpg).
std::string Path_Key(std::string_view path) {
  std::string key;
  key.reserve(path.size());
  for (char c : path) {
    if (c == '/') c = '\\';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c == '\\' && key.size() > 1 && key.back() == '\\') continue;
    key += c;
  }
  return key;
}

}  // namespace

Memory_Picture::Memory_Picture(Pixel_Buffer picture_pixels, Picture_Size natural, long& live)
    : pixels(std::move(picture_pixels)), natural_(natural), live_(live) {
  ++live_;
}

Memory_Picture::~Memory_Picture() { --live_; }

std::unique_ptr<Picture> Memory_Pictures::Load(const Entry* entry, const Picture_Want& want) {
  if (!entry) return nullptr;
  if (entry->exhausting) throw std::bad_alloc();
  const Picture_Size stored = {entry->width, entry->height};
  const int orientation = Picture_Orientation(entry->orientation_tag);
  const Picture_Size natural = Orientation_Turns(orientation)
                                   ? Picture_Size{stored.height, stored.width}
                                   : stored;
  Picture_Size held = natural;
  bool top_left = false;
  if (!Picture_Size_Allowed(natural.width, natural.height)) {
    if (!Picture_Decode_Allowed(stored.width, stored.height)) return nullptr;
    held = Picture_Wanted_Size(natural, want);
    top_left = want.kind == Picture_Want::Kind::Top_Left;
    if (entry->decoder == Decoder::Scaled_Decode && !top_left) {
      // The smallest of the decoder's scales that still gives every pixel wanted.
      for (const std::int32_t scale : {8, 4, 2}) {
        const Picture_Size scaled = {(natural.width + scale - 1) / scale,
                                     (natural.height + scale - 1) / scale};
        if (scaled.width >= held.width && scaled.height >= held.height &&
            Picture_Size_Allowed(scaled.width, scaled.height)) {
          held = scaled;
          break;
        }
      }
    }
    if (!Picture_Size_Allowed(held.width, held.height)) return nullptr;
  }
  // A smaller picture takes the nearest of the upright picture's pixels.
  Pixel_Buffer pixels;
  pixels.Reset(held.width, held.height, 0);
  for (std::int32_t y = 0; y < held.height; ++y)
    for (std::int32_t x = 0; x < held.width; ++x) {
      const Pixel_Place upright =
          top_left ? Pixel_Place{x, y}
                   : Pixel_Place{static_cast<std::int32_t>(std::int64_t{x} * natural.width /
                                                           held.width),
                                 static_cast<std::int32_t>(std::int64_t{y} * natural.height /
                                                           held.height)};
      const Pixel_Place from = Stored_Place(orientation, upright, stored);
      pixels.Set(x, y, entry->paint(from.x, from.y));
    }
  return std::make_unique<Memory_Picture>(std::move(pixels), natural, live_pictures);
}

std::unique_ptr<Picture> Memory_Pictures::Load_Picture(std::string_view path,
                                                       const Picture_Want& want) {
  const auto found = files_.find(Path_Key(path));
  auto picture = Load(found == files_.end() ? nullptr : &found->second, want);
  if (log_.on)
    log_.Add("LoadPicture", {},
             {picture ? 1.0 : 0.0, double(want.kind), double(want.width), double(want.height)},
             std::string(path));
  return picture;
}

std::unique_ptr<Picture> Memory_Pictures::Load_Picture_Bytes(std::string_view bytes) {
  const auto found = bytes_.find(std::string(bytes));
  const bool readable = static_cast<std::int64_t>(bytes.size()) <= Picture_File_Limit;
  auto picture = Load(found == bytes_.end() || !readable ? nullptr : &found->second, {});
  if (log_.on) log_.Add("LoadPictureBytes", {}, {picture ? 1.0 : 0.0, double(bytes.size())});
  return picture;
}

void Memory_Pictures::Picture_Add(std::string_view path, std::int32_t width, std::int32_t height,
                                  Paint paint) {
  files_[Path_Key(path)] = {width, height, std::move(paint), false};
}

void Memory_Pictures::Photo_Add(std::string_view path, std::int32_t width, std::int32_t height,
                                Paint paint, std::int64_t orientation_tag, Decoder decoder) {
  files_[Path_Key(path)] = {width, height, std::move(paint), false, orientation_tag, decoder};
}

void Memory_Pictures::Picture_Add(std::string_view path, std::int32_t width, std::int32_t height,
                                  Rgb fill) {
  Picture_Add(path, width, height, [fill](std::int32_t, std::int32_t) { return fill; });
}

void Memory_Pictures::Bytes_Add(std::string bytes, std::int32_t width, std::int32_t height,
                                Paint paint) {
  bytes_[std::move(bytes)] = {width, height, std::move(paint), false};
}

void Memory_Pictures::Picture_Remove(std::string_view path) { files_.erase(Path_Key(path)); }

void Memory_Pictures::Exhausting_Add(std::string_view path) {
  files_[Path_Key(path)] = {1, 1, {}, true};
}

}  // namespace plinvar::memory
