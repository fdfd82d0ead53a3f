// The window toolkit: top-level windows (forms), their picture boxes, controls and timers, the
// message pump, modal showing and message boxes, and the process-level facts the program asks
// of its host (command line, program folder, screen metrics, running copies, the cursor, ending
// the process).
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/controls.h"
#include "platform/pictures.h"
#include "platform/types.h"

namespace plinvar {

class Picture;
class Picture_Element;
struct Picture_Element_Spec;

// A picture box: a child surface placed in whole pixels from real coordinates.
// With its persistent image on, drawing goes into its own bitmap and repaints show that bitmap;
// with it off, drawing goes straight to the screen and repaints show the background picture.
class Surface : public Control {
 public:
  virtual ~Surface() = default;
  virtual void Move(float left, float top) = 0;
  virtual void Resize(float width, float height) = 0;
  virtual float Left() const = 0;
  virtual float Top() const = 0;
  virtual float Width() const = 0;
  virtual float Height() const = 0;
  // Clears the persistent bitmap to the colour.
  virtual void Set_Back_Color(Rgb color) = 0;
  virtual void Set_Border(Border border) = 0;
  virtual void Set_Persistent(bool on) = 0;
  virtual bool Persistent() const = 0;
  // The background picture becomes a copy of the source's persistent bitmap (its image).
  virtual void Set_Picture_From(Surface& source) = 0;
  // Repaints at once.
  virtual void Refresh() = 0;
  // Where drawing goes now: the bitmap while persistent, the screen otherwise.
  virtual Dc Drawing_Handle() = 0;
  // The drawing area inside the border, in pixels.
  virtual float Scale_Width() const = 0;
  virtual float Scale_Height() const = 0;
  // The box takes the picture's natural size (its drawing area is the picture, a border comes
  // around it) and keeps the picture as its background picture, drawn over the background
  // colour, until another takes its place; while persistent, its bitmap shows the picture too.
  // False when the box keeps what it had (no picture, or no memory for a bitmap of the new size).
  virtual bool Set_Picture_Sized(std::shared_ptr<const Picture> picture) = 0;
};

struct Picture_Box_Spec {
  std::string_view name;
  float left, top, width, height;
  Rgb back_color;
  Border border;
  bool persistent;
  bool visible;
  Surface* parent = nullptr;  // the picture box it sits in; none: the form itself
};

struct Form_Spec {
  std::string_view caption;
  Border border;  // None: no frame, no title bar, no control box
  bool show_in_taskbar;
  bool key_preview;  // keys reach the form's handler whichever child has the focus
  float left, top, width, height;
  // The form keeps its own off-screen copy of what it shows (its colour and its picture
  // elements) and repaints from it.
  bool kept_copy = false;
};

class Timer {
 public:
  virtual ~Timer() = default;
  virtual void Set_Interval(int milliseconds) = 0;
  virtual void Set_Enabled(bool on) = 0;
  virtual bool Enabled() const = 0;
};

// One monitor, its rectangle in screen pixels: the primary's top-left corner is (0, 0), and a
// monitor left of or above it has negative coordinates.
struct Monitor {
  Rect area;
  bool primary = false;
};

// Every monitor in the system's order, and the virtual screen: the rectangle that bounds them
// all. Parts of it may lie on no monitor.
struct Screen_Layout {
  Rect virtual_screen;
  std::vector<Monitor> monitors;
};

// Element numbers in events: 0 is the form itself, n is its n-th child (from 1; picture boxes
// and the other controls counted together, in the order they are added), or its n-th timer for
// ticks.
constexpr int Form_Element = 0;

// What a form tells its owner. Handlers run from a pump (or the idle loop) or from Close.
class Form_Events {
 public:
  virtual ~Form_Events() = default;
  virtual void Mouse_Down(int /*element*/) {}
  virtual void Mouse_Move(int /*element*/, float /*x*/, float /*y*/) {}
  virtual void Key_Down(int /*key_code*/) {}
  virtual void Query_Unload() {}
  virtual void Unload() {}
  virtual void Timer_Tick(int /*timer*/) {}
  virtual void Click(int /*element*/) {}
  // The window now lies on a monitor of another DPI; the system suggests the rectangle it should
  // take there, in screen pixels.
  virtual void Dpi_Changed(std::int32_t /*dpi*/, const Rect& /*suggested*/) {}
  // The window was given another size from outside (the host resized the window it lent):
  // what it lays out by its size (the toolkit's monitors) is to be laid out again.
  virtual void Resized() {}
  // A monitor came or went, or the screen's resolution changed (every top-level window hears it).
  virtual void Display_Changed() {}
};

class Form {
 public:
  virtual ~Form() = default;
  virtual Handle Window_Handle() const = 0;
  virtual void Move(float left, float top) = 0;
  virtual void Resize(float width, float height) = 0;
  virtual void Set_Back_Color(Rgb color) = 0;
  // Window state normal, then shown (not modal).
  virtual void Show() = 0;
  // SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE).
  virtual std::int32_t Set_Topmost() = 0;
  // Children are numbered from 1 in the order they are added.
  virtual Surface& Add_Picture_Box(const Picture_Box_Spec& spec) = 0;
  // Timers are numbered from 1 in the order they are added; they start disabled.
  virtual Timer& Add_Timer(int interval_ms) = 0;
  // Runs the close-request handler, then the unload handler, then destroys the window.
  virtual void Close() = 0;
  // Shows the window and serves it until it is closed.
  virtual void Show_Modal() = 0;
  // The dots per inch of the monitor the window lies on (96 at 100 %, 144 at 150 %): what it
  // was made on, then what the last Dpi_Changed told.
  virtual std::int32_t Dpi() const = 0;
  // What the frame adds to the client area: outer size minus client size, in pixels, under the
  // platform's present metrics for this form's border at its DPI.
  virtual float Frame_Width() const = 0;
  virtual float Frame_Height() const = 0;
  virtual Label& Add_Label(const Control_Spec& spec) = 0;
  virtual Button& Add_Button(const Control_Spec& spec) = 0;
  virtual List_Box& Add_List_Box(const Control_Spec& spec) = 0;
  virtual Combo_Box& Add_Combo_Box(const Control_Spec& spec) = 0;
  virtual Control& Add_Line(const Line_Spec& spec) = 0;
  // Picture elements are drawn by the form itself, over its colour, in the order they are added.
  virtual Picture_Element& Add_Picture_Element(const Picture_Element_Spec& spec) = 0;
  // The keyboard of a dialog, while it is shown modally. Tab and Shift+Tab move the focus
  // through `order` and round again, passing over what a user cannot reach (hidden or
  // disabled); the control with the focus shows a focus mark. Enter presses the focused button,
  // and `enter` anywhere else; Esc presses `escape`. Space on a focused button, picture box or
  // label is a click of it. The controls that one picture box holds stay together in `order`:
  // a backend may tie the focus order to the stacking of each box's children, and then stacks
  // the listed controls in this order above their unlisted siblings.
  virtual void Set_Dialog_Keys(std::span<Control* const> order, Button* enter, Button* escape) = 0;
};

class Toolkit {
 public:
  virtual ~Toolkit() = default;
  // Creates the window hidden.
  virtual std::unique_ptr<Form> Create_Form(const Form_Spec& spec, Form_Events& events) = 0;
  // Dispatches every pending message, then returns.
  virtual void Pump() = 0;
  // The idle message loop: runs until no window of the process is left.
  virtual void Run() = 0;
  // The arguments after the program name, as the host handed them over.
  virtual std::string Command_Line() = 0;
  // The folder that holds the program file, without a trailing separator.
  virtual std::string Program_Folder() = 0;
  virtual std::int32_t Screen_Width() = 0;
  virtual std::int32_t Screen_Height() = 0;
  // The monitors and the virtual screen. A toolkit that knows a single screen has one monitor,
  // the screen itself.
  virtual Screen_Layout Monitors() {
    const Rect screen{0, 0, Screen_Width(), Screen_Height()};
    return {screen, {{screen, true}}};
  }
  virtual double Twips_Per_Pixel_X() = 0;
  virtual double Twips_Per_Pixel_Y() = 0;
  // FindWindowA with no class name: nonzero when a top-level window has exactly this caption.
  virtual Handle Find_Window(std::string_view caption) = 0;
  // GetUserDefaultUILanguage: the language id of the user's interface (0x0411 Japanese, 0x0409
  // English (United States)).
  virtual std::uint16_t User_Ui_Language() = 0;
  // Raises (show) or lowers the cursor's display count and returns the new count.
  virtual std::int32_t Show_Cursor(bool show) = 0;
  // Stops the process here; nothing else runs.
  [[noreturn]] virtual void End_Process() = 0;
  virtual void Set_Screen_Pointer(Screen_Pointer pointer) = 0;
  // A modal box with the text, the caption and an OK button; returns when it is closed.
  virtual void Message_Box(Handle owner, std::string_view text, std::string_view caption) = 0;
  // GetCursorPos: nonzero on success, the pointer's place in screen pixels.
  virtual std::int32_t Cursor_Position(std::int32_t& x, std::int32_t& y) = 0;
  // DrawAnimatedRects: a caption (IDANI_CAPTION, 3) flies from one rectangle to the other.
  virtual std::int32_t Draw_Animated_Rects(Handle window, std::int32_t animation, const Rect& from,
                                           const Rect& to) = 0;

  // Windows by handle, this process's forms and other processes' windows alike (the preview
  // pane of the display settings is the host's). The form's Unload runs also when its window
  // goes with a parent that another process destroys.
  // GetWindowRect: the window's place on the screen in pixels; 0 (the rectangle left as it was)
  // when the handle names no window.
  virtual std::int32_t Get_Window_Rect(Handle window, Rect& rect) = 0;
  virtual std::int32_t Get_Window_Long(Handle window, std::int32_t index) = 0;
  // SetWindowLongA: the previous value.
  virtual std::int32_t Set_Window_Long(Handle window, std::int32_t index, std::int32_t value) = 0;
  // SetParent: the previous parent (the desktop window for a top-level window), 0 on failure.
  virtual Handle Set_Parent(Handle child, Handle parent) = 0;
  virtual Handle Get_Window(Handle window, std::uint32_t relation) = 0;
  // PostMessageA: nonzero when the message was queued.
  virtual std::int32_t Post_Message(Handle window, std::uint32_t message, std::uintptr_t wparam,
                                    std::intptr_t lparam) = 0;
  // The bytes of a resource of the program file, by name; empty when it has none of that name.
  // They stay where they are for the whole run.
  virtual std::string_view Resource(std::string_view name) = 0;
};

// The window-call values the core hands over, as the system defines them.
constexpr std::int32_t Gwl_Style = -16;
constexpr std::int32_t Ws_Child = 0x40000000;
constexpr std::int32_t Ws_Popup = static_cast<std::int32_t>(0x80000000u);
constexpr std::uint32_t Gw_Owner = 4;
constexpr std::uint32_t Wm_Close = 0x0010;

// A plain picture element: no window and no drawing handle of its own. It shows its picture
// stretched to its own size, proportions not kept.
struct Picture_Element_Spec {
  std::string_view name;
  float left, top, width, height;
};

class Picture_Element {
 public:
  virtual ~Picture_Element() = default;
  virtual void Move(float left, float top) = 0;
  virtual void Resize(float width, float height) = 0;
  virtual float Left() const = 0;
  virtual float Top() const = 0;
  virtual float Width() const = 0;
  virtual float Height() const = 0;
  // The element keeps its own copy of the picture.
  virtual void Set_Picture(const Picture& picture) = 0;
};

}  // namespace plinvar
