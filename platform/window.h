// The window toolkit: top-level windows (forms), their picture boxes and timers, the message
// pump, and the process-level facts the program asks of its host (command line, program folder,
// screen metrics, running copies, the cursor, ending the process).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/pictures.h"
#include "platform/types.h"

namespace plinvar {

enum class Border { None, Fixed_Single };

// A picture box: a child surface placed in whole pixels from real coordinates.
// With its persistent image on, drawing goes into its own bitmap and repaints show that bitmap;
// with it off, drawing goes straight to the screen and repaints show the background picture.
class Surface {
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
  // The box takes the picture's natural size (its drawing area is the picture, a border comes
  // around it) and keeps the picture as its background picture, drawn over the background
  // colour, until another takes its place; while persistent, its bitmap shows the picture too.
  virtual void Set_Picture_Sized(std::shared_ptr<const Picture> picture) = 0;
};

struct Picture_Box_Spec {
  std::string_view name;
  float left, top, width, height;
  Rgb back_color;
  Border border;
  bool persistent;
  bool visible;
};

struct Form_Spec {
  std::string_view caption;
  Border border;  // None: no frame, no title bar, no control box
  bool show_in_taskbar;
  bool key_preview;  // keys reach the form's handler whichever child has the focus
  float left, top, width, height;
};

class Timer {
 public:
  virtual ~Timer() = default;
  virtual void Set_Interval(int milliseconds) = 0;
  virtual void Set_Enabled(bool on) = 0;
  virtual bool Enabled() const = 0;
};

// Element numbers in events: 0 is the form itself, n is its n-th picture box (from 1), or its
// n-th timer for ticks.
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
  // Boxes are numbered from 1 in the order they are added.
  virtual Surface& Add_Picture_Box(const Picture_Box_Spec& spec) = 0;
  // Timers are numbered from 1 in the order they are added; they start disabled.
  virtual Timer& Add_Timer(int interval_ms) = 0;
  // Runs the close-request handler, then the unload handler, then destroys the window.
  virtual void Close() = 0;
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
  virtual double Twips_Per_Pixel_X() = 0;
  virtual double Twips_Per_Pixel_Y() = 0;
  // FindWindowA with no class name: nonzero when a top-level window has exactly this caption.
  virtual Handle Find_Window(std::string_view caption) = 0;
  // Raises (show) or lowers the cursor's display count and returns the new count.
  virtual std::int32_t Show_Cursor(bool show) = 0;
  // Stops the process here; nothing else runs.
  [[noreturn]] virtual void End_Process() = 0;
};

}  // namespace plinvar
