// Plain picture elements of the memory backend and what a form shows with them. The stretch
// is the scaled copy of StretchBlt in COLORONCOLOR mode, as the win32 elements draw theirs.
#include <algorithm>

#include "base/Numeric.h"
#include "platform/memory/Memory_Pictures.h"
#include "platform/memory/Memory_Toolkit.h"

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

// The cast is unchecked, so the source must be a Memory_Picture. The element keeps its own width
// and height whatever the size of the picture.
void Memory_Picture_Element::Set_Picture(const Picture& source) {
  log_.Add("Set_Picture", name,
           {static_cast<double>(source.Width()), static_cast<double>(source.Height())});
  picture = static_cast<const Memory_Picture&>(source).pixels;
}

// Scales the whole picture into the element's rectangle. Position and size are rounded separately:
// left 0.4 and width 10.4 become 0 and 10, though their sum is nearest to 11.
void Memory_Picture_Element::Draw_Into(Pixel_Buffer& form) const {
  form.stretch_mode = Coloroncolor;
  Stretch_Copy(form, Int32_Nearest(left_), Int32_Nearest(top_), Int32_Nearest(width_),
               Int32_Nearest(height_), picture, 0, 0, picture.width, picture.height);
}

// The element lives on the heap, so the returned reference stays good when later additions make
// the list grow.
Picture_Element& Memory_Form::Add_Picture_Element(const Picture_Element_Spec& spec) {
  elements.push_back(std::make_unique<Memory_Picture_Element>(spec, toolkit_.log()));
  return *elements.back();
}

// Returns the first element added under the name and throws when there is none.
Memory_Picture_Element& Memory_Form::Element(const std::string& name) const {
  for (const auto& element : elements)
    if (element->name == name) return *element;
  throw std::out_of_range("no picture element " + name);
}

// Paints a new buffer at each call, in the order of adding, so a later element covers an earlier
// one. A negative form size counts as 0.
Pixel_Buffer Memory_Form::Shown() const {
  Pixel_Buffer shown;
  shown.Reset(std::max(Int32_Nearest(width), 0), std::max(Int32_Nearest(height), 0), back_color);
  for (const auto& element : elements) element->Draw_Into(shown);
  return shown;
}

}  // namespace plinvar::memory
