// The memory backend's picture loader: pictures registered by path (or by the bytes that stand
// for a file's content) with their stored size and pixels, and for a photo its orientation tag
// and whether its decoder offers a scaled decode. Anything not registered cannot be loaded, nor
// a registered picture beyond the loader's limits; a picture can be made to exhaust memory.
// Pixels are painted only when the picture is loaded, and only those held, so a picture that
// claims an enormous size costs no more than what is shown of it.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "platform/memory/Call_Log.h"
#include "platform/memory/Pixel_Buffer.h"
#include "platform/pictures.h"

namespace plinvar::memory {

class Memory_Picture final : public Picture {
 public:
  Memory_Picture(Pixel_Buffer pixels, Picture_Size natural, long& live);
  ~Memory_Picture() override;
  Memory_Picture(const Memory_Picture&) = delete;
  Memory_Picture& operator=(const Memory_Picture&) = delete;
  std::int32_t Width() const override { return pixels.width; }
  std::int32_t Height() const override { return pixels.height; }
  Picture_Size Natural() const override { return natural_; }
  const Pixel_Buffer pixels;

 private:
  Picture_Size natural_;
  long& live_;
};

class Memory_Pictures final : public Pictures, Log_Holder {
 public:
  Memory_Pictures() = default;
  explicit Memory_Pictures(Call_Log& log) : Log_Holder(log) {}
  using Pictures::Load_Picture;
  std::unique_ptr<Picture> Load_Picture(std::string_view path, const Picture_Want& want) override;
  std::unique_ptr<Picture> Load_Picture_Bytes(std::string_view bytes) override;

  // Test API. Paths are matched without regard to case, "/" standing for "\".
  using Paint = std::function<Rgb(std::int32_t x, std::int32_t y)>;
  void Picture_Add(std::string_view path, std::int32_t width, std::int32_t height, Paint paint);
  void Picture_Add(std::string_view path, std::int32_t width, std::int32_t height, Rgb fill);
  void Bytes_Add(std::string bytes, std::int32_t width, std::int32_t height, Paint paint);
  // How a photo's decoder makes a picture smaller than the stored one: only through a scaler
  // to any size, or by a scaled decode at 1/2, 1/4 or 1/8 of the stored size.
  enum class Decoder : std::uint8_t { Scaler, Scaled_Decode };
  // A photo: its stored size and pixels, as the camera wrote them, and its orientation tag
  // (any number; one outside 1 to 8 stands for a missing or broken tag).
  void Photo_Add(std::string_view path, std::int32_t width, std::int32_t height, Paint paint,
                 std::int64_t orientation_tag, Decoder decoder = Decoder::Scaler);
  // The file is gone: it no longer loads.
  void Picture_Remove(std::string_view path);
  // Loading this file runs out of memory inside the loader (std::bad_alloc).
  void Exhausting_Add(std::string_view path);

  // Pictures loaded and not yet destroyed: the bitmaps the loader has handed out.
  long live_pictures = 0;

 private:
  struct Entry {
    std::int32_t width = 0, height = 0;
    Paint paint;
    bool exhausting = false;
    std::int64_t orientation_tag = 1;
    Decoder decoder = Decoder::Scaler;
  };
  std::unique_ptr<Picture> Load(const Entry* entry, const Picture_Want& want);
  std::map<std::string, Entry> files_;  // by folded path
  std::map<std::string, Entry> bytes_;
};

}  // namespace plinvar::memory
