// A generator that hands out the draws a test chose, over and over, and counts reseeds.
#pragma once
#include <utility>
#include <vector>

#include "platform/random.h"

namespace plinvar {

class Scripted_Random final : public Random {
 public:
  explicit Scripted_Random(std::vector<float> draws) : draws_(std::move(draws)) {}
  float Next() override {
    const float r = draws_[next_ % draws_.size()];
    ++next_;
    return r;
  }
  void Reseed_From_Clock() override { ++reseeds; }
  std::size_t draws_taken() const { return next_; }
  long reseeds = 0;

 private:
  std::vector<float> draws_;
  std::size_t next_ = 0;
};

}  // namespace plinvar
