// The real toolkit for staging by hand: the shimmer stops at its first pump (Stop_Loop), on a
// screen of the size it is told.
#pragma once
#include <cstdint>
#include <string>

#include "tests/shared/pass_through_toolkit.h"

namespace plinvar::testing {

struct Stop_Loop {};

class Staging_Toolkit final : public Pass_Through_Toolkit {
 public:
  Staging_Toolkit(Toolkit& real, std::int32_t width, std::int32_t height)
      : Pass_Through_Toolkit(real), width_(width), height_(height) {}
  void Pump() override {
    real_.Pump();
    throw Stop_Loop{};
  }
  std::string Command_Line() override { return "/s"; }
  std::int32_t Screen_Width() override { return width_; }
  std::int32_t Screen_Height() override { return height_; }

 private:
  std::int32_t width_, height_;
};

}  // namespace plinvar::testing
