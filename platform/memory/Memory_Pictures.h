// The memory backend's picture loader. Placeholder until test pictures can be registered:
// no file loads.
#pragma once
#include "platform/memory/Call_Log.h"
#include "platform/pictures.h"

namespace plinvar::memory {

class Memory_Pictures final : public Pictures {
 public:
  explicit Memory_Pictures(Call_Log& log) : log_(log) {}
  std::unique_ptr<Picture> Load_Picture(std::string_view path) override {
    log_.Add("LoadPicture", {}, {}, std::string(path));
    return nullptr;
  }

 private:
  Call_Log& log_;
};

}  // namespace plinvar::memory
