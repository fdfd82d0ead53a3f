// Loading registered pictures: the limits every loader keeps, the pixels painted on load, and
// a count of the pictures alive so that a test can see none is left behind.
#include <new>

#include "platform/memory/Memory_Pictures.h"

namespace plinvar::memory {
namespace {

std::string Path_Key(std::string_view path) {
  std::string key(path);
  for (char& c : key) {
    if (c == '/') c = '\\';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return key;
}

}  // namespace

Memory_Picture::Memory_Picture(Pixel_Buffer picture_pixels, long& live)
    : pixels(std::move(picture_pixels)), live_(live) {
  ++live_;
}

Memory_Picture::~Memory_Picture() { --live_; }

std::unique_ptr<Picture> Memory_Pictures::Load(const Entry* entry) {
  if (!entry) return nullptr;
  if (entry->exhausting) throw std::bad_alloc();
  if (!Picture_Size_Allowed(entry->width, entry->height)) return nullptr;
  Pixel_Buffer pixels;
  pixels.Reset(entry->width, entry->height, 0);
  for (std::int32_t y = 0; y < entry->height; ++y)
    for (std::int32_t x = 0; x < entry->width; ++x) pixels.Set(x, y, entry->paint(x, y));
  return std::make_unique<Memory_Picture>(std::move(pixels), live_pictures);
}

std::unique_ptr<Picture> Memory_Pictures::Load_Picture(std::string_view path) {
  const auto found = files_.find(Path_Key(path));
  auto picture = Load(found == files_.end() ? nullptr : &found->second);
  if (log_.on) log_.Add("LoadPicture", {}, {picture ? 1.0 : 0.0}, std::string(path));
  return picture;
}

std::unique_ptr<Picture> Memory_Pictures::Load_Picture_Bytes(std::string_view bytes) {
  const auto found = bytes_.find(std::string(bytes));
  const bool readable = static_cast<std::int64_t>(bytes.size()) <= Picture_File_Limit;
  auto picture = Load(found == bytes_.end() || !readable ? nullptr : &found->second);
  if (log_.on) log_.Add("LoadPictureBytes", {}, {picture ? 1.0 : 0.0, double(bytes.size())});
  return picture;
}

void Memory_Pictures::Picture_Add(std::string_view path, std::int32_t width, std::int32_t height,
                                  Paint paint) {
  files_[Path_Key(path)] = {width, height, std::move(paint), false};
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
