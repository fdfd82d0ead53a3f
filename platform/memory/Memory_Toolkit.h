// The memory backend's window toolkit: forms with picture boxes, controls and timers over real
// pixel buffers, a scripted message pump on a virtual clock, a user's actions that reach the
// handlers only where a user could make them, and the process-level facts a test sets.
// Leaves out everything the program does not use: no layout, no z-order; the focus only as a
// dialog's keys move it. Input for a hidden box falls through to its form, as the pointer does
// on screen; a key meant for a box reaches the form only with key preview on.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/memory/Call_Log.h"
#include "platform/memory/Memory_Controls.h"
#include "platform/memory/Memory_Element.h"
#include "platform/memory/Memory_Picture_Element.h"
#include "platform/memory/Pixel_Buffer.h"
#include "platform/window.h"

namespace plinvar::memory {

// Thrown by End_Process; only the test catches it.
struct Process_Ended {};

// The style words the system gives windows, as far as the program reads or sets them.
namespace window_style {
constexpr std::uint32_t Child = 0x40000000, Popup = 0x80000000, Visible = 0x10000000,
                        Clip_Children = 0x02000000, Caption = 0x00C00000, System_Menu = 0x00080000;
constexpr std::uint32_t Ex_Tool_Window = 0x80, Ex_App_Window = 0x40000;
}  // namespace window_style

// A form's window style as the win32 toolkit creates it.
constexpr std::uint32_t Style_Of(const Form_Spec& spec) {
  using namespace window_style;
  return Clip_Children | (spec.border == Border::None ? Popup : Caption | System_Menu);
}
constexpr std::uint32_t Ex_Style_Of(const Form_Spec& spec) {
  return spec.show_in_taskbar ? window_style::Ex_App_Window : window_style::Ex_Tool_Window;
}

class Memory_Toolkit;

// The keys of a dialog's keyboard (Form::Set_Dialog_Keys).
enum class Dialog_Key { Tab, Shift_Tab, Enter, Escape, Space };

class Memory_Surface final : public Memory_Child<Surface> {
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
  bool Set_Picture_Sized(std::shared_ptr<const Picture> picture) override;
  // Move and Resize at once; a box shows no text.
  void Set_Place(float left, float top, float width, float height) override;
  void Set_Font(const Font_Spec&) override {}

  // What the test reads: the box's own bitmap, what it shows, and its background picture.
  // Buffers measure the drawing area: inside the border when it has one.
  Pixel_Buffer bitmap, screen, picture;
  // The loaded picture kept as the background picture, while it is one.
  std::shared_ptr<const Picture> loaded;
  // The system has no memory left for a bitmap of a new size for this box.
  bool bitmap_refused = false;
  Rgb Back_Color() const { return back_; }
  Border Border_Style() const { return border_; }
  // The whole-pixel place and size the box takes on screen.
  std::int32_t Pixel_Left() const;
  std::int32_t Pixel_Top() const;
  std::int32_t Pixel_Width() const;
  std::int32_t Pixel_Height() const;
  // What the box shows over its whole place: the sunken frame of a border, and inside it the
  // drawing area as the screen shows it.
  Pixel_Buffer Shown() const;

  float Scale_Width() const override { return static_cast<float>(bitmap.width); }
  float Scale_Height() const override { return static_cast<float>(bitmap.height); }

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

  void Show_Modal() override;
  std::int32_t Dpi() const override { return dpi; }
  // Made on the toolkit's screen DPI; the system moves it to a monitor of another DPI: the form
  // takes it and tells its owner, suggesting the rectangle.
  std::int32_t dpi;
  void Dpi_Change(std::int32_t new_dpi, const Rect& suggested);
  float Frame_Width() const override;
  float Frame_Height() const override;
  Label& Add_Label(const Control_Spec& spec) override;
  Button& Add_Button(const Control_Spec& spec) override;
  List_Box& Add_List_Box(const Control_Spec& spec) override;
  Combo_Box& Add_Combo_Box(const Control_Spec& spec) override;
  Control& Add_Line(const Line_Spec& spec) override;

  // Every child, picture boxes included, at its element number - 1.
  std::vector<Memory_Element*> children;
  std::vector<std::unique_ptr<Memory_Element>> controls;  // the children that are no boxes
  Memory_Element& Child(const std::string& name) const;
  template <class Kind>
  Kind& Get(const std::string& name) const {
    return dynamic_cast<Kind&>(Child(name));
  }

  // A user's actions. Each reaches the handlers only as a user's would: on a shown and enabled
  // control of an open form, never on a disabled one. True when it happened.
  // A click: the button goes down over the control (MouseDown), then up (Click).
  bool User_Click(const std::string& name);
  bool User_Mouse_Down(const std::string& name);
  // Picks a row of a list box (Click); a place below the last row selects nothing.
  bool User_Select(const std::string& name, int row);
  // Types into a combo box's edit field, replacing its text.
  bool User_Type(const std::string& name, std::string_view text);
  // Chooses a row of a combo box's list: its text becomes the row's (Click).
  bool User_Choose(const std::string& name, int row);
  // The close box of the caption bar.
  bool User_Close();
  // The Up (rows -1) or Down (rows +1) arrow key in a list box: the selection moves by one row
  // and stays within the rows; with none selected, the first row is selected. A selection that
  // changes is a Click.
  bool User_Arrow(const std::string& name, int rows);
  // A key of the dialog's keyboard, as the form's Set_Dialog_Keys made it: true when it moved
  // the focus or reached a handler.
  bool User_Key(Dialog_Key key);
  void Set_Dialog_Keys(std::span<Control* const> order, Button* enter, Button* escape) override;
  // The control with the focus, the one that shows the focus mark; none while the form itself
  // has it. A control that a user can no longer reach has lost it.
  Memory_Element* Focused() const { return focus && focus->Reachable() ? focus : nullptr; }
  std::vector<Memory_Element*> focus_order;
  Memory_Element* focus = nullptr;
  Memory_Element *enter_button = nullptr, *escape_button = nullptr;

 private:
  template <class Kind>
  Kind& Adopt(std::unique_ptr<Kind> child, std::string_view name, Surface* parent);
  Handle handle_;
  Memory_Toolkit& toolkit_;

 public:
  Picture_Element& Add_Picture_Element(const Picture_Element_Spec& spec) override;
  // The window by handle: its parent (0: top level, on the desktop) and its style words.
  Handle parent = 0;
  std::uint32_t style = Style_Of(spec), ex_style = Ex_Style_Of(spec);
  std::vector<std::unique_ptr<Memory_Picture_Element>> elements;
  Memory_Picture_Element& Element(const std::string& name) const;
  // What the form shows, at its whole-pixel size: its colour with its picture elements over it.
  Pixel_Buffer Shown() const;
  // The window goes with its parent: Unload runs (no close request before it) and the form is
  // closed for good.
  void Destroy();
  // What the end of its window leaves behind, however it went.
  void Gone();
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
  Handle window = 0;  // the form it goes to by handle, when several share the caption
};

class Memory_Toolkit final : public Toolkit {
 public:
  explicit Memory_Toolkit(Call_Log& log) : log_(log) {}

  std::unique_ptr<Form> Create_Form(const Form_Spec& spec, Form_Events& events) override;
  void Pump() override;
  void Run() override;
  std::string Command_Line() override;
  std::string Program_Folder() override;
  std::int32_t Screen_Width() override;
  std::int32_t Screen_Height() override;
  Screen_Layout Monitors() override { return layout; }
  double Twips_Per_Pixel_X() override { return twips_x; }
  double Twips_Per_Pixel_Y() override { return twips_y; }
  Handle Find_Window(std::string_view caption) override;
  std::uint16_t User_Ui_Language() override { return ui_language; }
  std::int32_t Show_Cursor(bool show) override;
  [[noreturn]] void End_Process() override;

  // Test set-up.
  void Set_Command_Line(std::string text) { command_line = std::move(text); }
  void Set_Program_Folder(std::string folder) { program_folder = std::move(folder); }
  // One monitor of this size.
  void Set_Screen(std::int32_t width, std::int32_t height, Rgb fill = 0);
  // Monitors in the system's order, one of them the primary; the virtual screen bounds them and
  // the desktop covers it.
  void Set_Monitors(std::vector<Monitor> monitors, Rgb fill = 0);
  // A top-level window of another process, found by its caption.
  void Add_Foreign_Window(std::string caption) { foreign_windows.push_back(std::move(caption)); }
  void Queue(Scripted_Event event) { script.push_back(std::move(event)); }
  // A monitor comes or goes, or the resolution changes: every open form hears it, in the order
  // they were made. Give the monitors first (Set_Monitors) for what the system reports after.
  void Display_Change();
  // Ends the process from inside the pump numbered `pump`: how a test stops the endless loop.
  void End_At_Pump(long pump);

  // The open form with this caption, or nullptr.
  Memory_Form* Find_Form(const std::string& caption) const;

  std::string command_line, program_folder = "C:\\Plinvar";
  double twips_x = 15, twips_y = 15;
  // The dots per inch of the screen the forms are made on.
  std::int32_t dpi = 96;
  Screen_Layout layout;
  // The present content of the virtual screen: what a desktop capture copies. Its pixel (0, 0)
  // is the virtual screen's top-left corner, which lies left of or above the primary's when a
  // monitor does.
  Pixel_Buffer desktop;
  std::vector<std::string> foreign_windows;
  std::int32_t cursor_count = 0;
  // The user's UI language: Japanese unless a test says otherwise.
  std::uint16_t ui_language = 0x0411;
  long pumps = 0;
  std::int64_t clock_ms = 0;
  int pump_step_ms = 10;
  std::deque<Scripted_Event> script;
  std::vector<Memory_Form*> forms;  // every form alive, open or closed
  Call_Log& log() { return log_; }
  bool Find_Open_Form() const;
  bool ended = false;

  void Set_Screen_Pointer(Screen_Pointer pointer) override;
  void Message_Box(Handle owner, std::string_view text, std::string_view caption) override;
  std::int32_t Cursor_Position(std::int32_t& x, std::int32_t& y) override;
  std::int32_t Draw_Animated_Rects(Handle window, std::int32_t animation, const Rect& from,
                                   const Rect& to) override;

  Handle New_Handle() { return next_handle_++; }

  Screen_Pointer screen_pointer = Screen_Pointer::Default;
  struct Message {
    Handle owner;
    std::string text, caption;
  };
  std::vector<Message> messages;  // every message box shown, in order
  // What GetCursorPos answers; readable false makes it fail.
  std::int32_t cursor_x = 0, cursor_y = 0;
  bool cursor_readable = true;
  // What a frame adds to the client area, per border style of a form: classic metrics at 96
  // dpi, scaled to a form's DPI.
  struct Frame_Extra {
    float width, height;
  };
  std::map<Border, Frame_Extra> frames = {
      {Border::None, {0, 0}}, {Border::Fixed_Single, {6, 25}}, {Border::Sizable, {8, 27}}};

 private:
  void Deliver(const Scripted_Event& event);
  Call_Log& log_;
  Handle next_handle_ = 0x10000;

 public:
  std::int32_t Get_Window_Rect(Handle window, Rect& rect) override;
  std::int32_t Get_Window_Long(Handle window, std::int32_t index) override;
  std::int32_t Set_Window_Long(Handle window, std::int32_t index, std::int32_t value) override;
  Handle Set_Parent(Handle child, Handle parent) override;
  Handle Get_Window(Handle window, std::uint32_t relation) override;
  std::int32_t Post_Message(Handle window, std::uint32_t message, std::uintptr_t wparam,
                            std::intptr_t lparam) override;
  std::string_view Resource(std::string_view name) override;

  // Windows of another process: the test plays the host. Places are on the screen in pixels,
  // a child's too; its parent's client area is its whole rectangle.
  struct Host_Window {
    Handle handle, parent;
    Rect rect;
    std::uint32_t style;
    bool alive = true;
    // A host of another DPI awareness: once a window of this process is its child, the system
    // answers for it in this process's scale, this rectangle.
    std::optional<Rect> rect_as_parent;
  };
  Handle Add_Host_Window(Rect screen_rect, Handle parent = 0);
  // The host destroys a window: its child windows go with it, this process's forms among them.
  void Destroy_Host_Window(Handle window);
  // The live window of either kind by handle, or nullptr.
  Memory_Form* Form_Of(Handle window) const;
  Host_Window* Host_Of(Handle window);
  std::vector<Host_Window> host_windows;

  struct Posted_Message {
    Handle window;
    std::uint32_t message;
    std::uintptr_t wparam;
    std::intptr_t lparam;
  };
  // Every message queued by Post_Message; a close request reaches its form at the next pump.
  std::vector<Posted_Message> posted;

  // The program file's resources by name: their bytes.
  std::map<std::string, std::string, std::less<>> resources;

 private:
  // Screen place of the top left corner of a window's client area.
  bool Origin_Of(Handle window, std::int32_t& x, std::int32_t& y);
  Handle next_host_handle_ = 0x20000;
};

}  // namespace plinvar::memory
