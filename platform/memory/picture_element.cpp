// Plain picture elements of the memory backend and what a form shows with them. The stretch
// takes whole rows and columns of the picture, as COLORONCOLOR does: nothing is blended.
#include <algorithm>

#include "base/Numeric.h"
#include "platform/memory/Memory_Toolkit.h"
#include "platform/pictures.h"

namespace plinvar::memory {

Memory_Picture_Element::Memory_Picture_Element(const Picture_Element_Spec& spec, Call_Log& log)
    : name(spec.name),
      left_(spec.left),
      top_(spec.top),
      width_(spec.width),
      height_(spec.height),
      log_(log) {}

void Memory_Picture_Element::Move(float left, float top) {
  left_ = left;
  top_ = top;
  log_.Add("Move", name, {left, top});
}

void Memory_Picture_Element::Resize(float width, float height) {
  width_ = width;
  height_ = height;
  log_.Add("Resize", name, {width, height});
}

void Memory_Picture_Element::Set_Picture(const Picture& source) {
  log_.Add("Set_Picture", name,
           {static_cast<double>(source.Width()), static_cast<double>(source.Height())});
  picture.Reset(source.Width(), source.Height(), 0);
}

void Memory_Picture_Element::Draw_Into(Pixel_Buffer& form) const {
  const std::int32_t x0 = Int32_Nearest(left_), y0 = Int32_Nearest(top_);
  const std::int32_t w = std::max(Int32_Nearest(width_), 0);
  const std::int32_t h = std::max(Int32_Nearest(height_), 0);
  if (picture.width == 0 || picture.height == 0) return;
  for (std::int32_t y = std::max(y0, 0); y < std::min(y0 + h, form.height); ++y) {
    const auto sy = static_cast<std::int32_t>(std::int64_t{y - y0} * picture.height / h);
    for (std::int32_t x = std::max(x0, 0); x < std::min(x0 + w, form.width); ++x) {
      const auto sx = static_cast<std::int32_t>(std::int64_t{x - x0} * picture.width / w);
      form.Set(x, y, picture.At(sx, sy));
    }
  }
}

Picture_Element& Memory_Form::Add_Picture_Element(const Picture_Element_Spec& spec) {
  elements.push_back(std::make_unique<Memory_Picture_Element>(spec, toolkit_.log()));
  return *elements.back();
}

Memory_Picture_Element& Memory_Form::Element(const std::string& name) const {
  for (const auto& element : elements)
    if (element->name == name) return *element;
  throw std::out_of_range("no picture element " + name);
}

Pixel_Buffer Memory_Form::Shown() const {
  Pixel_Buffer shown;
  shown.Reset(std::max(Int32_Nearest(width), 0), std::max(Int32_Nearest(height), 0), back_color);
  for (const auto& element : elements) element->Draw_Into(shown);
  return shown;
}

}  // namespace plinvar::memory
