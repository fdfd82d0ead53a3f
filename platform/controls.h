// The child controls of a form beside its picture boxes: labels, buttons, a sorted list box, a
// drop-down combo box with an edit field, and lines; what they share (enabled, shown, a mouse
// pointer of their own); and the built-in cursors a control can show.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace plinvar {

// A built-in cursor of the program by its resource number; 0 is none.
using Resource_Id = int;

// A frame: for child controls the fixed single one is the sunken 3-D border drawn inside their
// area; a form's sizable frame is one the user can drag.
enum class Border { None, Fixed_Single, Sizable };

enum class Align { Left, Right };

struct Font_Spec {
  std::string_view face;  // where it is missing, a backend takes a font of the same kind
  float points = 9.75f;
  int charset = 0;
  bool underline = false;
};

// What every child control of a form shares. Element numbers in events are given in the order
// the form's children are added, picture boxes and the other controls counted together.
class Control {
 public:
  virtual ~Control() = default;
  virtual Handle Window_Handle() const = 0;
  // A disabled control ignores the mouse and the keyboard.
  virtual void Set_Enabled(bool on) = 0;
  virtual bool Enabled() const = 0;
  virtual void Set_Visible(bool on) = 0;
  virtual bool Visible() const = 0;
  // The cursor shown while the pointer is over the control; 0 the default.
  virtual void Set_Pointer(Resource_Id cursor) = 0;
};

class Surface;

// How a label, button, list or combo box is made. Sizes are outer sizes in pixels.
struct Control_Spec {
  std::string_view name;
  Surface* parent = nullptr;  // the picture box it sits in; none: the form itself
  float left = 0, top = 0, width = 0, height = 0;
  std::string_view text;
  Font_Spec font;
  bool transparent = false;  // labels: the parent's picture shows through the background
  Rgb back_color = Rgb_Of(255, 255, 255);
  Border border = Border::None;
  Align align = Align::Left;
  bool auto_size = false;  // labels: take the size of the text in the font
  // Labels: a text wider than the label shows with "..." in its middle, as much of its start as
  // fits before and its last part (from the last \ or /) after; its text stays whole.
  bool path_ellipsis = false;
  bool sorted = false;     // list boxes: rows kept in the platform's sorted order
  bool visible = true;
  Resource_Id pointer = 0;
};

struct Line_Spec {
  std::string_view name;
  Surface* parent = nullptr;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // from (x1, y1) up to, not including, (x2, y2)
  Rgb color = Rgb_Of(0, 0, 0);
};

// Click: a press and release of the left button over it.
class Label : public Control {
 public:
  virtual void Set_Text(std::string_view text) = 0;
  virtual std::string Text() const = 0;
  virtual float Width() const = 0;
  virtual float Height() const = 0;
};

// Click: pressed by the mouse or the keyboard.
class Button : public Control {
 public:
  virtual std::string Text() const = 0;
};

// Click: the selected row changes, by the mouse or the keyboard.
class List_Box : public Control {
 public:
  virtual void Clear() = 0;
  // A sorted list puts the row in its place; the others add it at the end.
  virtual void Add_Item(std::string_view text) = 0;
  virtual int Count() const = 0;
  virtual std::string Item(int row) const = 0;
  // The selected row, -1 when none is.
  virtual int Selected() const = 0;
  // LB_SETHORIZONTALEXTENT: the width in pixels the list can scroll sideways over; its result.
  virtual std::int32_t Set_Horizontal_Extent(std::int32_t pixels) = 0;
};

// Click: a row of the list is chosen. The edit field can also be typed into.
class Combo_Box : public Control {
 public:
  virtual void Clear() = 0;
  virtual void Add_Item(std::string_view text) = 0;
  virtual int Count() const = 0;
  virtual std::string Item(int row) const = 0;
  virtual void Set_Text(std::string_view text) = 0;
  virtual std::string Text() const = 0;
};

// The application-wide cursor, shown over every window of the process while it is set.
enum class Screen_Pointer { Default, Wait };

}  // namespace plinvar
