// The window toolkit on X: a form is the window the hack was given (or one of its own), its
// picture boxes are places on that window with a server-side pixmap each for the persistent
// image and the background picture, timers tick from the pump. What a hack has no use for (the
// dialog's controls, modal showing, message boxes, other processes' windows) is refused.
#pragma once
#include <csignal>
#include <cstdint>
#include <vector>

#include "platform/window.h"
#include "platform/x11/X11_Session.h"

namespace plinvar::x11 {

class X11_Form;

class X11_Toolkit final : public Toolkit {
 public:
  explicit X11_Toolkit(X11_Session& session) : session_(session) {}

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

  // The frame rate drawn in the bottom left corner of every form, as other hacks do with -fps.
  bool show_fps = false;

  // Set from a signal handler (SIGTERM, SIGINT): the next pump ends the process.
  static volatile std::sig_atomic_t stop_requested;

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
  void Timers_Due();
  void Fps_Frame();
  X11_Session& session_;
  std::vector<X11_Form*> forms_;
  bool target_taken_ = false;
  std::int32_t cursor_count_ = 0;
  // The frame rate: pumps counted over the last whole second.
  long fps_frames_ = 0;
  double fps_since_ = -1, fps_shown_ = 0;
  XFontStruct* fps_font_ = nullptr;
  bool fps_clipped_ = false;
  Cursor blank_cursor_ = 0;
};

// The monotonic clock in seconds.
double Seconds_Now();

}  // namespace plinvar::x11
