// Forms, picture boxes, timers and the scripted pump of the memory backend. Places are reals
// and land on whole pixels by the nearest-integer rule; a bordered box draws inside its frame.
#include <algorithm>

#include "base/Numeric.h"
#include "platform/frame.h"
#include "platform/memory/Memory_Pictures.h"
#include "platform/memory/Memory_Toolkit.h"

namespace plinvar::memory {

// Fit_Buffers comes last because it reads the size, border and back colour set above. Nothing is
// logged for these first values.
Memory_Surface::Memory_Surface(const Picture_Box_Spec& spec, Call_Log& log)
    : left_(spec.left),
      top_(spec.top),
      width_(spec.width),
      height_(spec.height),
      back_(spec.back_color),
      border_(spec.border),
      persistent_(spec.persistent),
      log_(log) {
  name = spec.name;
  visible = spec.visible;
  call_log_ = &log;
  Fit_Buffers();
}

std::int32_t Memory_Surface::Pixel_Left() const { return Int32_Nearest(left_); }
std::int32_t Memory_Surface::Pixel_Top() const { return Int32_Nearest(top_); }
// Negative sizes become 0 here, so the buffer code never sees a negative width or height.
std::int32_t Memory_Surface::Pixel_Width() const { return std::max(Int32_Nearest(width_), 0); }
std::int32_t Memory_Surface::Pixel_Height() const { return std::max(Int32_Nearest(height_), 0); }

// The buffers cover only the area inside the frame: with a frame, twice Border_Pixels comes off
// each dimension, and a box smaller than its frame gets 0. The bitmap and the screen are resized
// together so that one can be copied to the other.
void Memory_Surface::Fit_Buffers() {
  const std::int32_t inset = border_ == Border::Fixed_Single ? 2 * Border_Pixels : 0;
  const std::int32_t w = std::max(Pixel_Width() - inset, 0);
  const std::int32_t h = std::max(Pixel_Height() - inset, 0);
  // The test for empty pixels keeps a bitmap that has no storage yet from passing as already
  // fitted.
  if (w == bitmap.width && h == bitmap.height && !bitmap.pixels.empty()) return;
  bitmap.Resize_Keep(w, h, back_);
  screen.Resize_Keep(w, h, back_);
}

void Memory_Surface::Move(float left, float top) {
  left_ = left;
  top_ = top;
  log_.Add("Move", name, {left, top});
}

void Memory_Surface::Resize(float width, float height) {
  width_ = width;
  height_ = height;
  log_.Add("Resize", name, {width, height});
  Fit_Buffers();
}

// Logged as two entries, a Move and then a Resize.
void Memory_Surface::Set_Place(float left, float top, float width, float height) {
  Move(left, top);
  Resize(width, height);
}

// The bitmap is filled whatever the mode, so anything drawn or copied into it is lost. In a box
// that is not persistent, Repaint still puts the picture back over the new colour.
void Memory_Surface::Set_Back_Color(Rgb color) {
  back_ = color;
  log_.Add("Set_Back_Color", name, {static_cast<double>(color)});
  bitmap.Fill(color);
  Repaint();
}

// The outer size stays the same, so adding or removing a frame shrinks or grows the drawing area.
void Memory_Surface::Set_Border(Border border) {
  border_ = border;
  log_.Add("Set_Border", name, {border == Border::Fixed_Single ? 1.0 : 0.0});
  Fit_Buffers();
}

void Memory_Surface::Set_Persistent(bool on) {
  persistent_ = on;
  log_.Add("Set_Persistent", name, {on ? 1.0 : 0.0});
}

// The source has to be one of this backend's surfaces, since it is cast without a check. What is
// taken is its bitmap, not what its screen shows, and loaded is dropped because the picture no
// longer comes from a Picture object.
void Memory_Surface::Set_Picture_From(Surface& source) {
  loaded.reset();
  picture = static_cast<Memory_Surface&>(source).bitmap;
  log_.Add("Set_Picture", name, {}, static_cast<Memory_Surface&>(source).name);
  if (persistent_) {
    bitmap.Fill(back_);
    bitmap.Copy_From(picture, 0, 0, picture.width, picture.height, 0, 0);
  }
  Repaint();
}

// The box takes the picture's size and keeps its left and top. A null source or a refused bitmap
// returns false before anything is changed or logged.
bool Memory_Surface::Set_Picture_Sized(std::shared_ptr<const Picture> source) {
  if (!source) return false;
  // This reference stays valid after source is moved from, because loaded then holds the same
  // object.
  const auto& pixels = static_cast<const Memory_Picture&>(*source).pixels;
  // As on the system: a bitmap of a new size that cannot be made leaves the box as it was.
  if (persistent_ && bitmap_refused &&
      (pixels.width != bitmap.width || pixels.height != bitmap.height))
    return false;
  loaded = std::move(source);
  // The frame is added to the outer size here and taken off again by Fit_Buffers, which leaves a
  // bitmap of exactly the picture's size.
  const std::int32_t inset = border_ == Border::Fixed_Single ? 2 * Border_Pixels : 0;
  width_ = static_cast<float>(pixels.width + inset);
  height_ = static_cast<float>(pixels.height + inset);
  if (log_.on) log_.Add("Set_Picture_Sized", name, {double(pixels.width), double(pixels.height)});
  Fit_Buffers();
  picture = pixels;
  if (persistent_) {
    bitmap.Fill(back_);
    bitmap.Copy_From(picture, 0, 0, picture.width, picture.height, 0, 0);
  }
  Repaint();
  return true;
}

// Builds the box as seen from outside, frame included. It reads screen, not bitmap, so drawing
// that has not been repainted to the screen does not appear.
Pixel_Buffer Memory_Surface::Shown() const {
  Pixel_Buffer shown;
  shown.Reset(Pixel_Width(), Pixel_Height(), back_);
  std::int32_t inset = 0;
  if (border_ == Border::Fixed_Single) {
    for (std::int32_t y = 0; y < shown.height; ++y)
      for (std::int32_t x = 0; x < shown.width; ++x) {
        // The distance to the nearest edge, which is also the number of the frame ring. In a 100
        // by 50 box, (1, 20) gives 1 and x equals it, so it takes the top-left colour of ring 1;
        // (98, 20) also gives 1 but matches neither coordinate, so it takes the bottom-right one.
        const std::int32_t line = std::min({x, y, shown.width - 1 - x, shown.height - 1 - y});
        if (line >= Border_Pixels) continue;
        shown.Set(x, y, x == line || y == line ? Sunken_Top_Left[line] : Sunken_Bottom_Right[line]);
      }
    inset = Border_Pixels;
  }
  shown.Copy_From(screen, inset, inset, screen.width, screen.height, 0, 0);
  return shown;
}

void Memory_Surface::Refresh() {
  log_.Add("Refresh", name);
  Repaint();
}

// In a persistent box the bitmap is the truth and is copied out whole. Otherwise the screen is
// rebuilt from the back colour and the picture, and anything drawn straight on it is lost.
void Memory_Surface::Repaint() {
  if (persistent_) {
    screen = bitmap;
    return;
  }
  screen.Fill(back_);
  screen.Copy_From(picture, 0, 0, picture.width, picture.height, 0, 0);
}

// Only a change from off to on starts the count: at clock 1000 with interval 50 the timer is due
// at 1050. Enabling a running timer leaves its due time alone.
void Memory_Timer::Set_Enabled(bool on) {
  if (log && log->on) log->Add("Set_Enabled", name, {on ? 1.0 : 0.0});
  if (on && !enabled && clock) due = *clock + interval;
  enabled = on;
}

void Memory_Timer::Set_Interval(int milliseconds) {
  if (log && log->on) log->Add("Set_Interval", name, {static_cast<double>(milliseconds)});
  interval = milliseconds;
  // A new interval starts the count again, as SetTimer does.
  if (enabled && clock) due = *clock + interval;
}

// The form registers its own address with the toolkit and the destructor removes it, so the
// toolkit has to outlive its forms.
Memory_Form::Memory_Form(const Form_Spec& form_spec, Form_Events& form_events, Handle handle,
                         Memory_Toolkit& toolkit)
    : caption(form_spec.caption),
      spec(form_spec),
      left(form_spec.left),
      top(form_spec.top),
      width(form_spec.width),
      height(form_spec.height),
      events(form_events),
      dpi(toolkit.dpi),
      handle_(handle),
      toolkit_(toolkit) {
  toolkit_.forms.push_back(this);
}

Memory_Form::~Memory_Form() { std::erase(toolkit_.forms, this); }

void Memory_Form::Move(float l, float t) {
  left = l;
  top = t;
  toolkit_.log().Add("Move", caption, {l, t});
}

void Memory_Form::Resize(float w, float h) {
  width = w;
  height = h;
  toolkit_.log().Add("Resize", caption, {w, h});
}

void Memory_Form::Set_Back_Color(Rgb color) {
  back_color = color;
  toolkit_.log().Add("Set_Back_Color", caption, {static_cast<double>(color)});
}

void Memory_Form::Show() {
  visible = true;
  toolkit_.log().Add("Show", caption);
}

std::int32_t Memory_Form::Set_Topmost() {
  topmost = true;
  toolkit_.log().Add("SetWindowPos", caption, {-1, 0, 0, 0, 0, 0x13});
  return 1;
}

// The element number is the one-based place in children, so it is taken before the push; Deliver
// subtracts 1 to find the child again. The form owns the box through boxes, while children only
// points to it.
Surface& Memory_Form::Add_Picture_Box(const Picture_Box_Spec& box_spec) {
  boxes.push_back(std::make_unique<Memory_Surface>(box_spec, toolkit_.log()));
  Memory_Surface& box = *boxes.back();
  box.form = this;
  box.element = static_cast<int>(children.size()) + 1;
  box.handle = toolkit_.New_Handle();
  box.parent = static_cast<Memory_Surface*>(box_spec.parent);
  children.push_back(&box);
  return box;
}

// The timer follows the toolkit's scripted clock, not real time. Its place in the list plus one is
// the number that Pump passes to Timer_Tick, and also ends its log name, as in "Main.Timer1".
Timer& Memory_Form::Add_Timer(int interval_ms) {
  timers.push_back(std::make_unique<Memory_Timer>());
  timers.back()->interval = interval_ms;
  timers.back()->clock = &toolkit_.clock_ms;
  timers.back()->name = caption + ".Timer" + std::to_string(timers.size());
  timers.back()->log = &toolkit_.log();
  return *timers.back();
}

// Closing is set before the handlers run, so a nested Close or Destroy does nothing. Nothing that
// Query_Unload returns is looked at here, so Unload follows unless a handler throws.
void Memory_Form::Close() {
  if (closed || closing) return;
  closing = true;
  toolkit_.log().Add("Close", caption);
  // The window is gone after its handlers, also when one of them ends the process.
  try {
    events.Query_Unload();
    events.Unload();
  } catch (...) {
    Gone();
    throw;
  }
  Gone();
}

// The object itself lives on with its owner. Setting closed hides it from the lookups by handle
// and caption, and the timers are switched off without log entries.
void Memory_Form::Gone() {
  closed = true;
  visible = false;
  for (auto& timer : timers) timer->enabled = false;
}

// Names need not be unique: the first box added under a name wins. An unknown name throws instead
// of returning null.
Memory_Surface& Memory_Form::Box(const std::string& name) const {
  for (const auto& box : boxes)
    if (box->name == name) return *box;
  throw std::out_of_range("no picture box " + name);
}

// The caller owns the form; the toolkit keeps only the plain pointer that the form's constructor
// adds to its list.
std::unique_ptr<Form> Memory_Toolkit::Create_Form(const Form_Spec& spec, Form_Events& events) {
  log_.Add("Create_Form", std::string(spec.caption));
  return std::make_unique<Memory_Form>(spec, events, next_handle_++, *this);
}

std::string Memory_Toolkit::Command_Line() {
  log_.Add("Command_Line");
  return command_line;
}

std::string Memory_Toolkit::Program_Folder() {
  log_.Add("Program_Folder");
  return program_folder;
}

void Memory_Toolkit::Set_Screen(std::int32_t width, std::int32_t height, Rgb fill) {
  Set_Monitors({{{0, 0, width, height}, true}}, fill);
}

// Throws before anything is changed when no monitor is primary, which also rules out an empty
// list. The virtual screen is the union of all areas: a primary from 0 to 1920 with a second from
// -1280 to 0 on its left gives a desktop 3200 wide.
void Memory_Toolkit::Set_Monitors(std::vector<Monitor> monitors, Rgb fill) {
  if (std::none_of(monitors.begin(), monitors.end(), [](const Monitor& m) { return m.primary; }))
    throw std::invalid_argument("a layout needs a primary monitor");
  Rect bounds = monitors.front().area;
  for (const Monitor& m : monitors)
    bounds = {std::min(bounds.left, m.area.left), std::min(bounds.top, m.area.top),
              std::max(bounds.right, m.area.right), std::max(bounds.bottom, m.area.bottom)};
  layout = {bounds, std::move(monitors)};
  desktop.Reset(bounds.right - bounds.left, bounds.bottom - bounds.top, fill);
}

namespace {
// The fallback serves a layout in which no monitor is marked primary.
const Rect& Primary_Area(const Screen_Layout& layout) {
  for (const Monitor& m : layout.monitors)
    if (m.primary) return m.area;
  return layout.virtual_screen;
}
}  // namespace

// The primary monitor alone counts, not the whole virtual screen.
std::int32_t Memory_Toolkit::Screen_Width() {
  const Rect& primary = Primary_Area(layout);
  return primary.right - primary.left;
}

std::int32_t Memory_Toolkit::Screen_Height() {
  const Rect& primary = Primary_Area(layout);
  return primary.bottom - primary.top;
}

void Memory_Toolkit::Display_Change() {
  log_.Add("WM_DISPLAYCHANGE");
  // Handlers may create forms, which would upset a loop over the live list. A form created during
  // the round is not notified.
  const std::vector<Memory_Form*> open = forms;
  for (Memory_Form* form : open)
    if (!form->closed) form->events.Display_Changed();
}

// The exception from End_Process leaves through Deliver and Pump, so nothing later in that pump
// runs.
void Memory_Toolkit::End_At_Pump(long pump) {
  Queue({.kind = Scripted_Event::Call, .call = [this] { End_Process(); }, .at_pump = pump});
}

Memory_Form* Memory_Toolkit::Find_Form(const std::string& caption) const {
  for (auto* form : forms)
    if (!form->closed && form->caption == caption) return form;
  return nullptr;
}

// This process's open forms are searched before the foreign captions. All foreign windows share
// one handle, so the answer tells that such a window exists but not which one.
Handle Memory_Toolkit::Find_Window(std::string_view caption) {
  log_.Add("FindWindowA", {}, {}, std::string(caption));
  if (auto* form = Find_Form(std::string(caption))) return form->Window_Handle();
  for (const auto& foreign : foreign_windows)
    if (foreign == caption) return 0x7000;
  return 0;
}

// The count returned is the one after the change, so nested hides need as many shows to undo them.
std::int32_t Memory_Toolkit::Show_Cursor(bool show) {
  cursor_count += show ? 1 : -1;
  log_.Add("ShowCursor", {}, {show ? 1.0 : 0.0});
  return cursor_count;
}

// Does not return: the exception unwinds through whichever handler called it, and ended tells
// afterwards that this happened.
void Memory_Toolkit::End_Process() {
  log_.Add("End_Process");
  ended = true;
  throw Process_Ended{};
}

void Memory_Toolkit::Deliver(const Scripted_Event& event) {
  if (event.kind == Scripted_Event::Call) {
    event.call();
    return;
  }
  // A window handle takes precedence over a caption. An event for a form that has closed or was
  // never made is dropped silently.
  Memory_Form* form = event.window ? Form_Of(event.window) : Find_Form(event.caption);
  if (!form) return;
  int element = event.element;
  float x = event.x, y = event.y;
  // The pointer over a hidden or disabled child (or one inside a hidden or disabled box) is over
  // what lies beneath it, the picture box that holds it or the form, at the same place on
  // screen.
  while (element > 0 && static_cast<std::size_t>(element) <= form->children.size()) {
    const Memory_Element& child = *form->children[static_cast<std::size_t>(element) - 1];
    bool takes_input = true;
    // The walk includes the child itself, so one hidden or disabled ancestor is enough to make it
    // miss the pointer.
    for (const Memory_Element* e = &child; e; e = e->parent)
      takes_input = takes_input && e->visible && e->enabled;
    if (takes_input) break;
    if (const auto* box = dynamic_cast<const Memory_Surface*>(&child)) {
      // The event's place is relative to the inside of the box, so the frame and the box's own
      // position are added to express it in the parent's terms: x 5 in a frameless box at left 40
      // becomes 45.
      const float inset = box->Border_Style() == Border::Fixed_Single ? Border_Pixels : 0;
      x += static_cast<float>(box->Pixel_Left()) + inset;
      y += static_cast<float>(box->Pixel_Top()) + inset;
    } else if (const auto* look = dynamic_cast<const Memory_Control_Look*>(&child)) {
      x += look->left;
      y += look->top;
    }
    element = child.parent ? child.parent->element : Form_Element;
  }
  switch (event.kind) {
    case Scripted_Event::Mouse_Down:
      form->events.Mouse_Down(element);
      break;
    case Scripted_Event::Mouse_Move:
      form->events.Mouse_Move(element, x, y);
      break;
    // The test uses the element as scripted, not the one the climb above ended on, so a key for a
    // hidden box does not turn into the form's own key.
    case Scripted_Event::Key_Down:
      // The key goes to the element that holds the focus; a box has no key handler, so the
      // form sees a box's key only with key preview on.
      if (event.element == Form_Element || form->spec.key_preview) form->events.Key_Down(event.key);
      break;
    case Scripted_Event::Close_Request: form->Close(); break;
    case Scripted_Event::Call: break;
  }
}

// The clock moves first, then due script events run, then timers, so an event can stop a timer
// before it ticks in the same pump.
void Memory_Toolkit::Pump() {
  ++pumps;
  clock_ms += pump_step_ms;
  if (log_.on) log_.Add("Pump", {}, {static_cast<double>(pumps)});
  // Deliver what is due, in the order the test queued it; a handler may queue more.
  for (std::size_t i = 0; i < script.size();) {
    // An event is due by pump number, by clock time, or at once when it names neither. Given both,
    // the earlier one decides.
    const bool due = (script[i].at_pump > 0 && script[i].at_pump <= pumps) ||
                     (script[i].at_ms >= 0 && script[i].at_ms <= clock_ms) ||
                     (script[i].at_pump <= 0 && script[i].at_ms < 0);
    if (!due) {
      ++i;
      continue;
    }
    // Taken out of the script before delivery, so that a handler that throws or pumps again cannot
    // run it twice. The index stays put because the next event slides into this slot.
    Scripted_Event event = std::move(script[i]);
    script.erase(script.begin() + static_cast<long>(i));
    Deliver(event);
  }
  // By position, without a copy of the list: a pump makes no allocation of its own. A tick
  // handler that destroys its form ends that form's turn.
  for (std::size_t f = 0; f < forms.size(); ++f) {
    Memory_Form* form = forms[f];
    for (std::size_t t = 0; !form->closed && t < form->timers.size(); ++t) {
      Memory_Timer& timer = *form->timers[t];
      // An interval of 0 or less must be skipped, or the catch-up loop below would not end. With
      // due 100, interval 50 and clock 260, due moves on to 300 and there is one tick, not four.
      if (!timer.enabled || timer.interval <= 0 || timer.due > clock_ms) continue;
      // One tick however long it was since the last, the next one a whole interval later, as
      // the system's timers do when the queue is not served in time.
      while (timer.due <= clock_ms) timer.due += timer.interval;
      form->events.Timer_Tick(static_cast<int>(t) + 1);
      // Checked before form is touched again: if the handler destroyed it, its slot is gone or
      // holds another form, and the loop condition would read a dead object.
      if (f >= forms.size() || forms[f] != form) break;
    }
  }
}

// Running timers do not keep the loop alive: once the script is empty it returns, even with forms
// open.
void Memory_Toolkit::Run() {
  // The idle loop lives while a window is open and the test has something left to say.
  while (!script.empty() && Find_Open_Form()) Pump();
}

bool Memory_Toolkit::Find_Open_Form() const {
  return std::any_of(forms.begin(), forms.end(), [](auto* f) { return !f->closed; });
}

}  // namespace plinvar::memory
