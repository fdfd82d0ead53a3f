// The window toolkit on X: a form is the window the hack was given (or one of its own), its
// picture boxes are places on that window with a server-side pixmap each for the persistent
// image and the background picture, timers tick from the pump. What a hack has no use for (the
// dialog's controls, modal showing, message boxes, other processes' windows) is refused.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/window.h"
#include "platform/x11/X11_Session.h"

namespace plinvar::x11 {

class X11_Form;

class X11_Toolkit final : public Toolkit {
 public:
  explicit X11_Toolkit(X11_Session& session)
      : own_area{0, 0, DisplayWidth(session.display, session.screen),
                 DisplayHeight(session.display, session.screen)},
        session_(session) {}

  std::unique_ptr<Form> Create_Form(const Form_Spec& spec, Form_Events& events) override;
  void Pump() override;
  void Run() override;
  std::string Command_Line() override { return {}; }
  std::string Program_Folder() override;
  std::int32_t Screen_Width() override;
  std::int32_t Screen_Height() override;
  double Twips_Per_Pixel_X() override { return 15; }
  double Twips_Per_Pixel_Y() override { return 15; }
  Handle Find_Window(std::string_view caption) override;
  // The hack shows no texts of the dialog's: any language serves, English is the one of X.
  std::uint16_t User_Ui_Language() override { return 0x0409; }
  std::int32_t Show_Cursor(bool show) override;
  [[noreturn]] void End_Process() override;
  void Set_Screen_Pointer(Screen_Pointer pointer) override;
  void Message_Box(Handle owner, std::string_view text, std::string_view caption) override;
  std::int32_t Cursor_Position(std::int32_t& x, std::int32_t& y) override;
  std::int32_t Draw_Animated_Rects(Handle window, std::int32_t animation, const Rect& from,
                                   const Rect& to) override;
  std::int32_t Get_Window_Rect(Handle window, Rect& rect) override;
  std::int32_t Get_Window_Long(Handle window, std::int32_t index) override;
  std::int32_t Set_Window_Long(Handle window, std::int32_t index, std::int32_t value) override;
  Handle Set_Parent(Handle child, Handle parent) override;
  Handle Get_Window(Handle window, std::uint32_t relation) override;
  std::int32_t Post_Message(Handle window, std::uint32_t message, std::uintptr_t wparam,
                            std::intptr_t lparam) override;
  std::string_view Resource(std::string_view name) override;

  // The frame rate and the load drawn in the bottom left corner of every form, as other hacks
  // do with -fps.
  bool show_fps = false;
  // The least time from the start of one frame (a pump) to the start of the next, in
  // microseconds, as -delay gives it: the pump waits out what the frame's drawing left of it,
  // serving events meanwhile. 0: no wait, the pump returns at once.
  long frame_delay_us = 0;
  // Where a window of the program's own lies on the screen: the whole screen unless -geometry
  // says otherwise.
  Rect own_area;
  // A window of its own was resized from outside (by a window manager).
  void Own_Resized(int width, int height) {
    own_area.right = own_area.left + width;
    own_area.bottom = own_area.top + height;
  }
  Screen_Layout Monitors() override;
  // The corner the frame rate is written in is measured again for a new size.
  void Corner_Stale() { fps_clipped_ = false; }

  // Kept by the forms. The window the hack was given goes to one form at a time.
  void Form_Opened(X11_Form* form) { forms_.push_back(form); }
  void Form_Gone(X11_Form* form);
  bool Target_Taken() const { return target_taken_; }
  void Take_Target() { target_taken_ = true; }
  X11_Session& Session() { return session_; }
  // The window shows the pointer while the count is 0 or more, and none below.
  void Cursor_Apply(Window window, bool own);

 private:
  void Dispatch(XEvent& event);
  // Every pending event dispatched, the timers served, stale windows painted.
  void Serve();
  // Waits until the next frame is due, serving what arrives meanwhile.
  void Pace();
  void Timers_Due();
  void Fps_Frame();
  X11_Session& session_;
  std::vector<X11_Form*> forms_;
  bool target_taken_ = false;
  std::int32_t cursor_count_ = 0;
  double frame_start_ = 0;  // when the frame now drawn began: the end of the pump before it
  // The frame rate: pumps counted over the last whole second, and the time waited in them.
  long fps_frames_ = 0;
  double fps_since_ = -1, fps_shown_ = 0, fps_waited_ = 0, fps_load_ = 0;
  XFontStruct* fps_font_ = nullptr;
  bool fps_clipped_ = false;
  Cursor blank_cursor_ = 0;
};

// The monotonic clock in seconds.
double Seconds_Now();

// The bytes the program carries by resource name; empty for a name it has none of. It has the
// preview's picture alone ("IMG_PREV"): the hack shows it where the desktop may not be shown.
std::string_view Builtin_Resource(std::string_view name);

}  // namespace plinvar::x11
