// Labels, buttons, list and combo boxes and lines of the memory backend, a form's modal show
// and its user actions, and the toolkit's cursor, message box and window-rectangle calls.
// Nothing is drawn for the controls; their state is what a test reads.
#include <algorithm>
#include <cmath>

#include "base/Numeric.h"
#include "base/Text.h"
#include "platform/memory/Memory_Toolkit.h"

namespace plinvar::memory {
namespace {

// The sunken frame of a bordered control takes this many pixels on each side.
constexpr float Border_Pixels = 2;

Memory_Font Font_Of(const Font_Spec& spec) {
  return {std::string(spec.face), spec.points, spec.charset, spec.underline};
}

// The text and the font's face are copied into strings of the control's own, so the spec's views
// need not outlive the call.
void Look_From(Memory_Control_Look& look, const Control_Spec& spec) {
  look.left = spec.left;
  look.top = spec.top;
  look.width = spec.width;
  look.height = spec.height;
  look.text = std::string(spec.text);
  look.font = Font_Of(spec.font);
  look.transparent = spec.transparent;
  look.back_color = spec.back_color;
  look.border = spec.border;
  look.align = spec.align;
  look.auto_size = spec.auto_size;
  look.path_ellipsis = spec.path_ellipsis;
}

// Everything a control takes from its row of the layout: its look, whether it shows, its pointer.
template <class Control>
void Control_From(Control& control, const Control_Spec& spec) {
  Look_From(control, spec);
  control.visible = spec.visible;
  control.pointer = spec.pointer;
}

// Case folded as the list's comparison sees it: ASCII and full-width Latin letters.
char16_t Folded(char16_t unit) {
  // The shift keeps the letter's place in its alphabet: 'C' is 2 past 'A' and becomes 'c'. Any
  // other unit, an accented letter included, comes back unchanged and sorts by its code unit.
  if (unit >= u'A' && unit <= u'Z') return unit - u'A' + u'a';
  if (unit >= u'\uFF21' && unit <= u'\uFF3A') return unit - u'\uFF21' + u'\uFF41';
  return unit;
}

}  // namespace

// ---- Shared state ----

bool Memory_Element::Reachable() const {
  // The form is null until Adopt sets it, so an element that no form has taken can't be reached.
  if (!form || form->closed || !form->visible) return false;
  // Starts at the element itself and climbs through its parents: one disabled or hidden box puts
  // everything inside it out of the user's reach, whatever the child's own flags say.
  for (const Memory_Element* e = this; e; e = e->parent)
    if (!e->enabled || !e->visible) return false;
  return true;
}

// The log pointer is null until Adopt sets it, so a call made on an element before then leaves no
// entry.
void Memory_Element::Log(const char* call, std::vector<double> args, std::string text) const {
  if (call_log_) call_log_->Add(call, name, std::move(args), std::move(text));
}

// ---- Text ----

float Line_Height(const Memory_Font& font) {
  // Points are 1/72 inch and the screen counts 96 pixels to the inch: 9 points give 12 pixels, 8
  // points give 10.67, rounded to 11.
  return static_cast<float>(Round_Even(font.points * 96.0 / 72.0));
}

// A fixed-pitch estimate. At 9 points a full cell is 12 pixels and a half cell 6, so "AB" is 12
// wide. Half cells go to ASCII and the half-width katakana range; all else takes a full cell, and
// a character outside the 16-bit range takes two, one per surrogate.
float Text_Width(const Memory_Font& font, std::string_view text) {
  const float full = Line_Height(font);
  const float half = std::ceil(full / 2);
  float width = 0;
  for (const char16_t unit : Utf16_Of(text)) {
    const bool half_width = unit < 0x80 || (unit >= 0xFF61 && unit <= 0xFF9F);
    width += half_width ? half : full;
  }
  return width;
}

// A strict order, as the binary search in the sorted list needs: "a" and "A" are equal, so neither
// comes before the other, and a text comes before any longer one that starts with it.
bool Sorted_Before(std::string_view a, std::string_view b) {
  const std::u16string x = Utf16_Of(a), y = Utf16_Of(b);
  return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                      [](char16_t p, char16_t q) { return Folded(p) < Folded(q); });
}

// ---- Labels, buttons, lists ----

void Memory_Label::Set_Text(std::string_view new_text) {
  text = std::string(new_text);
  Log("Set_Text", {}, text);
  Fit();
}

// Runs when the label is made and after each change of text. With a border, 2 pixels on each side
// are added: "AB" at 9 points gives 16 by 16. Without auto_size the size from the layout stays.
void Memory_Label::Fit() {
  if (!auto_size) return;
  const float inset = border == Border::Fixed_Single ? 2 * Border_Pixels : 0;
  width = Text_Width(font, text) + inset;
  height = Line_Height(font) + inset;
}

// Keeps the last separator and what follows, and cuts the folders before it. At 9 points
// "C:\abc\def.txt" is 84 pixels wide; with room for 80, the tail "...\def.txt" takes 66, two more
// characters fit, and "C:...\def.txt" is shown at 78. The tail is never cut, even when it alone is
// wider than the room.
std::string Memory_Label::Shown_Text() const {
  const float room = width - (border == Border::Fixed_Single ? 2 * Border_Pixels : 0);
  if (!path_ellipsis || Text_Width(font, text) <= room) return text;
  const std::size_t last = text.find_last_of("\\/");
  const std::string_view head(text.data(), last == std::string::npos ? 0 : last);
  const std::string tail = "..." + text.substr(last == std::string::npos ? 0 : last);
  // The longest start, whole characters only, that leaves room for the rest.
  std::size_t kept = 0;
  for (std::size_t at = 0; at < head.size();) {
    const std::size_t next = at + Utf8_Next(head, at).bytes;
    if (Text_Width(font, std::string(head.substr(0, next)) + tail) > room) break;
    kept = at = next;
  }
  return std::string(head.substr(0, kept)) + tail;
}

void Memory_List_Box::Clear() {
  rows.clear();
  // -1 stands for no selection. The change comes from the program, so no Click is raised.
  selected = -1;
  Log("Clear");
}

// In a sorted list the search relies on the rows being in order already, so rows should enter only
// through here. upper_bound puts an item after its equals: "b" added after "B" stands below it.
// Unsorted, the item goes to the end.
void Memory_List_Box::Add_Item(std::string_view item) {
  auto at = rows.end();
  if (sorted)
    at = std::upper_bound(
        rows.begin(), rows.end(), item,
        [](std::string_view a, const std::string& b) { return Sorted_Before(a, b); });
  rows.insert(at, std::string(item));
  Log("Add_Item", {}, std::string(item));
}

// A row outside the list, such as the -1 of an empty selection, gives an empty string instead of
// an error.
std::string Memory_List_Box::Item(int row) const {
  return row >= 0 && row < Count() ? rows[static_cast<std::size_t>(row)] : std::string();
}

std::int32_t Memory_List_Box::Set_Horizontal_Extent(std::int32_t pixels) {
  horizontal_extent = pixels;
  Log("LB_SETHORIZONTALEXTENT", {static_cast<double>(pixels)});
  return 0;
}

// How far the list can scroll sideways: with an extent of 300 and a bordered width of 204, 200
// pixels are inside and the range is 100. An extent that fits inside gives 0.
std::int32_t Memory_List_Box::Scroll_Range() const {
  const float inside = width - (border == Border::Fixed_Single ? 2 * Border_Pixels : 0);
  return std::max<std::int32_t>(horizontal_extent - Int32_Nearest(inside), 0);
}

// Only the rows go; the text in the edit field stays.
void Memory_Combo_Box::Clear() {
  rows.clear();
  Log("Clear");
}

void Memory_Combo_Box::Add_Item(std::string_view item) {
  rows.emplace_back(item);
  Log("Add_Item", {}, std::string(item));
}

std::string Memory_Combo_Box::Item(int row) const {
  return row >= 0 && row < Count() ? rows[static_cast<std::size_t>(row)] : std::string();
}

// The text need not match a row, and no Click is raised, unlike when a user chooses one.
void Memory_Combo_Box::Set_Text(std::string_view new_text) {
  text = std::string(new_text);
  Log("Set_Text", {}, text);
}

// ---- Forms ----

template <class Kind>
Kind& Memory_Form::Adopt(std::unique_ptr<Kind> child, std::string_view child_name,
                         Surface* parent) {
  // Taken before the pointer is moved into the list below; the object itself stays where it is, so
  // the reference remains good.
  Kind& made = *child;
  made.name = std::string(child_name);
  made.form = this;
  // Counted before the child is added, so the first child gets 1. Handlers receive this number, so
  // children must not be reordered or removed.
  made.element = static_cast<int>(children.size()) + 1;
  made.handle = toolkit_.New_Handle();
  // An unchecked cast: a parent must be a picture box of this backend, or null for a child that
  // sits on the form itself.
  made.parent = static_cast<Memory_Surface*>(parent);
  made.call_log_ = &toolkit_.log();
  children.push_back(&made);
  controls.push_back(std::move(child));
  toolkit_.log().Add("Add_Control", made.name, {static_cast<double>(made.element)});
  return made;
}

Label& Memory_Form::Add_Label(const Control_Spec& spec) {
  auto label = std::make_unique<Memory_Label>();
  Control_From(*label, spec);
  // Measures the text, font and border, so it must follow Control_From.
  label->Fit();
  return Adopt(std::move(label), spec.name, spec.parent);
}

Button& Memory_Form::Add_Button(const Control_Spec& spec) {
  auto button = std::make_unique<Memory_Button>();
  Control_From(*button, spec);
  return Adopt(std::move(button), spec.name, spec.parent);
}

List_Box& Memory_Form::Add_List_Box(const Control_Spec& spec) {
  auto list = std::make_unique<Memory_List_Box>();
  Control_From(*list, spec);
  list->sorted = spec.sorted;
  return Adopt(std::move(list), spec.name, spec.parent);
}

Combo_Box& Memory_Form::Add_Combo_Box(const Control_Spec& spec) {
  auto combo = std::make_unique<Memory_Combo_Box>();
  Control_From(*combo, spec);
  return Adopt(std::move(combo), spec.name, spec.parent);
}

Control& Memory_Form::Add_Line(const Line_Spec& spec) {
  auto line = std::make_unique<Memory_Line>();
  line->x1 = spec.x1;
  line->y1 = spec.y1;
  line->x2 = spec.x2;
  line->y2 = spec.y2;
  line->color = spec.color;
  return Adopt(std::move(line), spec.name, spec.parent);
}

// May return with the form still open, once the script is empty; a caller that needs to know has
// to look at closed. A form closed already is not pumped at all.
void Memory_Form::Show_Modal() {
  visible = true;
  toolkit_.log().Add("Show_Modal", caption);
  // The modal loop serves the script; with nothing left to say the test takes over, acting as
  // the user through the User_ calls while the form stays open.
  while (!closed && !toolkit_.script.empty()) toolkit_.Pump();
}

// A border style without an entry in the toolkit's table throws std::out_of_range.
float Memory_Form::Frame_Width() const { return toolkit_.frames.at(spec.border).width; }
float Memory_Form::Frame_Height() const { return toolkit_.frames.at(spec.border).height; }

// The first child with the name wins. An unknown name throws, so a misspelt name in a test can't
// pass for a control that is merely out of reach, which gives false.
Memory_Element& Memory_Form::Child(const std::string& element_name) const {
  for (auto* e : children)
    if (e->name == element_name) return *e;
  throw std::out_of_range("no control " + element_name);
}

// True once the press was delivered, even if the Click was then dropped. A handler may close the
// form but must not free it, because the target is read again after the press.
bool Memory_Form::User_Click(const std::string& element_name) {
  Memory_Element& target = Child(element_name);
  if (!target.Reachable()) return false;
  events.Mouse_Down(target.element);
  // The press may have closed the form or disabled the control.
  if (target.Reachable()) events.Click(target.element);
  return true;
}

bool Memory_Form::User_Mouse_Down(const std::string& element_name) {
  Memory_Element& target = Child(element_name);
  if (!target.Reachable()) return false;
  events.Mouse_Down(target.element);
  return true;
}

bool Memory_Form::User_Select(const std::string& element_name, int row) {
  auto& list = Get<Memory_List_Box>(element_name);
  if (!list.Reachable() || row < 0 || row >= list.Count()) return false;
  // Set before the Click so that the handler reads the new row. Picking the row already selected
  // raises Click again, which User_Arrow does not do.
  list.selected = row;
  events.Click(list.element);
  return true;
}

// Replaces the text without raising an event or adding a log entry; the program sees it when it
// next reads the field.
bool Memory_Form::User_Type(const std::string& element_name, std::string_view typed) {
  auto& combo = Get<Memory_Combo_Box>(element_name);
  if (!combo.Reachable()) return false;
  combo.text = std::string(typed);
  return true;
}

bool Memory_Form::User_Choose(const std::string& element_name, int row) {
  auto& combo = Get<Memory_Combo_Box>(element_name);
  if (!combo.Reachable() || row < 0 || row >= combo.Count()) return false;
  combo.text = combo.rows[static_cast<std::size_t>(row)];
  events.Click(combo.element);
  return true;
}

// True means the close box could be used and Close was called; whether the form has gone is told
// by closed.
bool Memory_Form::User_Close() {
  if (closed || !visible) return false;
  Close();
  return true;
}

bool Memory_Form::User_Arrow(const std::string& element_name, int rows) {
  auto& list = Get<Memory_List_Box>(element_name);
  // An empty list must stop here, as the clamp below would get an upper bound of -1, under its
  // lower bound.
  if (!list.Reachable() || list.Count() == 0) return false;
  const int to =
      list.selected < 0 ? 0 : std::clamp(list.selected + rows, 0, list.Count() - 1);
  // At the edge the key counts as used but raises nothing: Down on the last of five rows leaves
  // the selection at 4.
  if (to == list.selected) return true;
  list.selected = to;
  events.Click(list.element);
  return true;
}

void Memory_Form::Set_Dialog_Keys(std::span<Control* const> order, Button* enter,
                                  Button* escape) {
  focus_order.clear();
  // The cast goes across from the public interface to this backend's element. Each control must
  // come from this backend: any other would leave a null that the Tab search dereferences.
  for (Control* control : order) focus_order.push_back(dynamic_cast<Memory_Element*>(control));
  // A null button stays null, and its key then does nothing and returns false.
  enter_button = dynamic_cast<Memory_Element*>(enter);
  escape_button = dynamic_cast<Memory_Element*>(escape);
}

bool Memory_Form::User_Key(Dialog_Key key) {
  if (closed || !visible) return false;
  Memory_Element* const focused = Focused();
  // A press of a button reaches its Click alone; a picture box or a label is clicked as the
  // mouse clicks it.
  const auto press = [this](Memory_Element* target) {
    // Covers both a key with no button set and a target that is hidden or disabled.
    if (!target || !target->Reachable()) return false;
    if (!dynamic_cast<Memory_Button*>(target)) events.Mouse_Down(target->element);
    if (target->Reachable()) events.Click(target->element);
    return true;
  };
  switch (key) {
    case Dialog_Key::Tab:
    case Dialog_Key::Shift_Tab: {
      const int n = static_cast<int>(focus_order.size());
      // Going back is n - 1 steps forward around the ring, which keeps the remainder from turning
      // negative: with 4 controls, from 0 it reaches (0 + 3) % 4 = 3.
      const int step = key == Dialog_Key::Tab ? 1 : n - 1;
      const auto at = std::find(focus_order.begin(), focus_order.end(), focused);
      // From none, Tab starts at the first and Shift+Tab at the last.
      int from = at == focus_order.end() ? (key == Dialog_Key::Tab ? n - 1 : 0)
                                         : static_cast<int>(at - focus_order.begin());
      // At most one full round, skipping controls out of reach; the last try is the starting place
      // itself. With an empty order the loop never runs, so there is no division by zero.
      for (int tried = 0; tried < n; ++tried) {
        from = (from + step) % n;
        if (focus_order[static_cast<std::size_t>(from)]->Reachable()) {
          focus = focus_order[static_cast<std::size_t>(from)];
          return true;
        }
      }
      return false;
    }
    case Dialog_Key::Enter:
      // A focused button takes Enter for itself, ahead of the form's Enter button.
      if (dynamic_cast<Memory_Button*>(focused)) return press(focused);
      return press(enter_button);
    case Dialog_Key::Escape:
      return press(escape_button);
    case Dialog_Key::Space:
      if (dynamic_cast<Memory_Button*>(focused) || dynamic_cast<Memory_Surface*>(focused) ||
          dynamic_cast<Memory_Label*>(focused))
        return press(focused);
      // With the focus on a list or combo box, or on nothing, Space has no effect here.
      return false;
  }
  return false;
}

// ---- The toolkit ----

void Memory_Toolkit::Set_Screen_Pointer(Screen_Pointer pointer) {
  screen_pointer = pointer;
  log_.Add("Set_Screen_Pointer", {}, {pointer == Screen_Pointer::Wait ? 11.0 : 0.0});
}

// Returns at once instead of waiting for the user; a test finds the caption in messages only, as
// the log entry carries just the text and owner.
void Memory_Toolkit::Message_Box(Handle owner, std::string_view text, std::string_view caption) {
  log_.Add("MessageBox", {}, {static_cast<double>(owner)}, std::string(text));
  messages.push_back({owner, std::string(text), std::string(caption)});
}

std::int32_t Memory_Toolkit::Cursor_Position(std::int32_t& x, std::int32_t& y) {
  log_.Add("GetCursorPos");
  // On failure x and y keep the caller's values; the call is in the log either way.
  if (!cursor_readable) return 0;
  x = cursor_x;
  y = cursor_y;
  return 1;
}

std::int32_t Memory_Toolkit::Draw_Animated_Rects(Handle window, std::int32_t animation,
                                                 const Rect& from, const Rect& to) {
  // Logs ten numbers: the window, the animation, then left, top, right and bottom of the start and
  // of the end rectangle. Nothing is animated, and the answer is always success.
  log_.Add("DrawAnimatedRects", {},
           {static_cast<double>(window), static_cast<double>(animation), double(from.left),
            double(from.top), double(from.right), double(from.bottom), double(to.left),
            double(to.top), double(to.right), double(to.bottom)});
  return 1;
}

}  // namespace plinvar::memory
