// The memory backend's plain picture elements: a place, a size and a copy of their picture,
// which the form stretches over its colour when a test reads what it shows.
#pragma once
#include <string>

#include "platform/memory/Call_Log.h"
#include "platform/memory/Pixel_Buffer.h"
#include "platform/window.h"

namespace plinvar::memory {

class Memory_Picture_Element final : public Picture_Element {
 public:
  Memory_Picture_Element(const Picture_Element_Spec& spec, Call_Log& log);
  void Move(float left, float top) override;
  void Resize(float width, float height) override;
  float Left() const override { return left_; }
  float Top() const override { return top_; }
  float Width() const override { return width_; }
  float Height() const override { return height_; }
  void Set_Picture(const Picture& picture) override;

  const std::string name;
  // The element's copy of its picture, at the picture's own size.
  Pixel_Buffer picture;
  // Stretches the picture over the element's whole-pixel place in the form's buffer.
  void Draw_Into(Pixel_Buffer& form) const;

 private:
  float left_, top_, width_, height_;
  Call_Log& log_;
};

}  // namespace plinvar::memory
