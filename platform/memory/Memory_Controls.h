// The memory backend's labels, buttons, list boxes, combo boxes and lines: every piece of their
// state readable by a test. Text is measured by a fixed model (see Text_Width), since there are
// no real fonts here; nothing is drawn for them.
#pragma once
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/memory/Memory_Element.h"

namespace plinvar::memory {

// A font as it was asked for.
struct Memory_Font {
  std::string face;
  float points = 0;
  int charset = 0;
  bool underline = false;
};

// The text's width in pixels in the font: every half-width character (ASCII and half-width
// katakana) takes half the line height rounded up, every other character the line height.
float Text_Width(const Memory_Font& font, std::string_view text);
// The height of a line of text: the font's size in pixels at 96 dpi, rounded.
float Line_Height(const Memory_Font& font);

// Place, size, text and look as the spec gave them, and as the program changed them since.
struct Memory_Control_Look {
  float left = 0, top = 0, width = 0, height = 0;
  std::string text;
  Memory_Font font;
  bool transparent = false;
  Rgb back_color = 0;
  Border border = Border::None;
  Align align = Align::Left;
  bool auto_size = false;
  bool path_ellipsis = false;
};

class Memory_Label final : public Memory_Child<Label>, public Memory_Control_Look {
 public:
  void Set_Text(std::string_view text) override;
  std::string Text() const override { return text; }
  float Width() const override { return width; }
  float Height() const override { return height; }
  // Sizes an auto-sized label to its text.
  void Fit();
  // The text as the label shows it: a path too wide for the drawing area with "..." in its
  // middle, as the system's path ellipsis does it (as much of the start as fits, then "...",
  // then everything from the last \ or /, or the whole text when it has neither); any other
  // text as it is.
  std::string Shown_Text() const;
};

class Memory_Button final : public Memory_Child<Button>, public Memory_Control_Look {
 public:
  std::string Text() const override { return text; }
};

class Memory_List_Box final : public Memory_Child<List_Box>, public Memory_Control_Look {
 public:
  void Clear() override;
  void Add_Item(std::string_view text) override;
  int Count() const override { return static_cast<int>(rows.size()); }
  std::string Item(int row) const override;
  int Selected() const override { return selected; }
  std::int32_t Set_Horizontal_Extent(std::int32_t pixels) override;

  bool sorted = false;
  std::vector<std::string> rows;
  int selected = -1;
  std::int32_t horizontal_extent = 0;
  // How far the rows can be scrolled sideways: the extent beyond the drawing area.
  std::int32_t Scroll_Range() const;
};

class Memory_Combo_Box final : public Memory_Child<Combo_Box>, public Memory_Control_Look {
 public:
  void Clear() override;
  void Add_Item(std::string_view text) override;
  int Count() const override { return static_cast<int>(rows.size()); }
  std::string Item(int row) const override;
  void Set_Text(std::string_view text) override;
  std::string Text() const override { return text; }

  std::vector<std::string> rows;
};

class Memory_Line final : public Memory_Child<Control> {
 public:
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Rgb color = 0;
};

// Rows of a sorted list, in the platform's order: alphabetical without regard to case (letters
// folded to lower case, then compared by UTF-16 code units); a row equal to others goes after
// them.
bool Sorted_Before(std::string_view a, std::string_view b);

}  // namespace plinvar::memory
