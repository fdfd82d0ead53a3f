// The memory backend's window toolkit: forms with picture boxes and timers over real pixel
// buffers, a scripted message pump on a virtual clock, and the process-level facts a test sets.
// Leaves out everything the program does not use: no layout, no focus, no z-order. Input for a
// hidden box falls through to its form, as the pointer does on screen; a key meant for a box
// reaches the form only with key preview on.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/memory/Call_Log.h"
#include "platform/memory/Pixel_Buffer.h"
#include "platform/window.h"

namespace plinvar::memory {

// Thrown by End_Process; only the test catches it.
struct Process_Ended {};

class Memory_Toolkit;

class Memory_Surface final : public Surface {
 public:
  Memory_Surface(const Picture_Box_Spec& spec, Call_Log& log);
  void Move(float left, float top) override;
  void Resize(float width, float height) override;
  float Left() const override { return left_; }
  float Top() const override { return top_; }
  float Width() const override { return width_; }
  float Height() const override { return height_; }
  void Set_Back_Color(Rgb color) override;
  void Set_Border(Border border) override;
  void Set_Persistent(bool on) override;
  bool Persistent() const override { return persistent_; }
  void Set_Picture_From(Surface& source) override;
  void Refresh() override;
  Dc Drawing_Handle() override { return Dc_Of(persistent_ ? bitmap : screen); }
  void Set_Picture_Sized(std::shared_ptr<const Picture> picture) override;

  // What the test reads: the box's own bitmap, what it shows, and its background picture.
  // Buffers measure the drawing area: inside the border when it has one.
  Pixel_Buffer bitmap, screen, picture;
  // The loaded picture kept as the background picture, while it is one.
  std::shared_ptr<const Picture> loaded;
  const std::string name;
  Rgb Back_Color() const { return back_; }
  Border Border_Style() const { return border_; }
  bool visible;
  // The whole-pixel place and size the box takes on screen.
  std::int32_t Pixel_Left() const;
  std::int32_t Pixel_Top() const;
  std::int32_t Pixel_Width() const;
  std::int32_t Pixel_Height() const;
  // What the box shows over its whole place: the sunken frame of a border, and inside it the
  // drawing area as the screen shows it.
  Pixel_Buffer Shown() const;

 private:
  void Fit_Buffers();
  void Repaint();
  float left_, top_, width_, height_;
  Rgb back_;
  Border border_;
  bool persistent_;
  Call_Log& log_;
};

class Memory_Timer final : public Timer {
 public:
  void Set_Interval(int milliseconds) override;
  void Set_Enabled(bool on) override;
  bool Enabled() const override { return enabled; }
  int interval = 0;
  bool enabled = false;
  std::int64_t due = 0;
  const std::int64_t* clock = nullptr;
  // "Set_Enabled" and "Set_Interval" are logged under this name: the form's caption, ".Timer"
  // and the timer's number.
  std::string name;
  Call_Log* log = nullptr;
};

class Memory_Form final : public Form {
 public:
  Memory_Form(const Form_Spec& spec, Form_Events& events, Handle handle, Memory_Toolkit& toolkit);
  ~Memory_Form() override;
  Handle Window_Handle() const override { return handle_; }
  void Move(float left, float top) override;
  void Resize(float width, float height) override;
  void Set_Back_Color(Rgb color) override;
  void Show() override;
  std::int32_t Set_Topmost() override;
  Surface& Add_Picture_Box(const Picture_Box_Spec& spec) override;
  Timer& Add_Timer(int interval_ms) override;
  void Close() override;

  const std::string caption;
  const Form_Spec spec;
  float left, top, width, height;
  Rgb back_color = 0;
  bool visible = false, topmost = false, closed = false;
  std::vector<std::unique_ptr<Memory_Surface>> boxes;
  std::vector<std::unique_ptr<Memory_Timer>> timers;
  Form_Events& events;
  Memory_Surface& Box(const std::string& name) const;
  bool closing = false;  // its close step is running

 private:
  Handle handle_;
  Memory_Toolkit& toolkit_;
};

// One scripted input: delivered by the pump numbered `at_pump` (counted from 1), or by the first
// pump whose virtual time reaches `at_ms`.
struct Scripted_Event {
  enum Kind { Mouse_Down, Mouse_Move, Key_Down, Close_Request, Call } kind;
  std::string caption;  // the form it goes to
  int element = Form_Element;
  float x = 0, y = 0;
  int key = 0;
  std::function<void()> call;  // for Call: any action of the test, run inside the pump
  long at_pump = 0;
  std::int64_t at_ms = -1;
};

class Memory_Toolkit final : public Toolkit {
 public:
  explicit Memory_Toolkit(Call_Log& log) : log_(log) {}

  std::unique_ptr<Form> Create_Form(const Form_Spec& spec, Form_Events& events) override;
  void Pump() override;
  void Run() override;
  std::string Command_Line() override;
  std::string Program_Folder() override;
  std::int32_t Screen_Width() override { return desktop.width; }
  std::int32_t Screen_Height() override { return desktop.height; }
  double Twips_Per_Pixel_X() override { return twips_x; }
  double Twips_Per_Pixel_Y() override { return twips_y; }
  Handle Find_Window(std::string_view caption) override;
  std::int32_t Show_Cursor(bool show) override;
  [[noreturn]] void End_Process() override;

  // Test set-up.
  void Set_Command_Line(std::string text) { command_line = std::move(text); }
  void Set_Program_Folder(std::string folder) { program_folder = std::move(folder); }
  void Set_Screen(std::int32_t width, std::int32_t height, Rgb fill = 0);
  // A top-level window of another process, found by its caption.
  void Add_Foreign_Window(std::string caption) { foreign_windows.push_back(std::move(caption)); }
  void Queue(Scripted_Event event) { script.push_back(std::move(event)); }
  // Ends the process from inside the pump numbered `pump`: how a test stops the endless loop.
  void End_At_Pump(long pump);

  // The open form with this caption, or nullptr.
  Memory_Form* Find_Form(const std::string& caption) const;

  std::string command_line, program_folder = "C:\\Plinvar";
  double twips_x = 15, twips_y = 15;
  // The screen's present content: what a desktop capture copies.
  Pixel_Buffer desktop;
  std::vector<std::string> foreign_windows;
  std::int32_t cursor_count = 0;
  long pumps = 0;
  std::int64_t clock_ms = 0;
  int pump_step_ms = 10;
  std::deque<Scripted_Event> script;
  std::vector<Memory_Form*> forms;  // every form alive, open or closed
  Call_Log& log() { return log_; }
  bool Find_Open_Form() const;
  bool ended = false;

 private:
  void Deliver(const Scripted_Event& event);
  Call_Log& log_;
  Handle next_handle_ = 0x10000;
};

}  // namespace plinvar::memory
