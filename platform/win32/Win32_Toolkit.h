// The window toolkit on Win32: forms are top-level windows, picture boxes are child windows
// that keep a memory DC, timers are window timers. The forms, boxes and timers themselves live
// in window.cpp; callers see them only through the seam.
#pragma once
#include "platform/window.h"

namespace plinvar::win32 {

class Win32_Toolkit final : public Toolkit {
 public:
  std::unique_ptr<Form> Create_Form(const Form_Spec& spec, Form_Events& events) override;
  void Pump() override;
  void Run() override;
  std::string Command_Line() override;
  std::string Program_Folder() override;
  std::int32_t Screen_Width() override;
  std::int32_t Screen_Height() override;
  Screen_Layout Monitors() override;
  double Twips_Per_Pixel_X() override;
  double Twips_Per_Pixel_Y() override;
  Handle Find_Window(std::string_view caption) override;
  std::uint16_t User_Ui_Language() override;
  std::int32_t Show_Cursor(bool show) override;
  [[noreturn]] void End_Process() override;

  // Kept by the forms: the idle loop ends when the last one's window is gone.
  void Form_Created() { ++live_forms_; }
  void Form_Destroyed();

  void Set_Screen_Pointer(Screen_Pointer pointer) override;
  void Message_Box(Handle owner, std::string_view text, std::string_view caption) override;
  std::int32_t Cursor_Position(std::int32_t& x, std::int32_t& y) override;
  std::int32_t Draw_Animated_Rects(Handle window, std::int32_t animation, const Rect& from,
                                   const Rect& to) override;
  // The application-wide wait cursor is set.
  bool Waiting() const { return waiting_; }

 private:
  int live_forms_ = 0;
  // A pump may take the quit message that was meant for the idle loop.
  bool quit_seen_ = false;
  bool waiting_ = false;

 public:
  std::int32_t Get_Window_Rect(Handle window, Rect& rect) override;
  std::int32_t Get_Window_Long(Handle window, std::int32_t index) override;
  std::int32_t Set_Window_Long(Handle window, std::int32_t index, std::int32_t value) override;
  Handle Set_Parent(Handle child, Handle parent) override;
  Handle Get_Window(Handle window, std::uint32_t relation) override;
  std::int32_t Post_Message(Handle window, std::uint32_t message, std::uintptr_t wparam,
                            std::intptr_t lparam) override;
  std::string_view Resource(std::string_view name) override;

  // The module whose resources Resource reads (an HMODULE); null: the program file itself.
  // A test that runs the program's windows in its own process points it at Plinvar.scr.
  void* resource_module = nullptr;
};

// The window id of a form's child by its element number. The dialog keys send Enter and Esc as
// the commands IDOK (1) and IDCANCEL (2) of the form's child of that id: the ids start above
// them, so that Esc never reaches the form's second child as its click.
constexpr int Child_Id(int element) { return 100 + element; }

// The text after the program name in a Windows command line: the name may be quoted, and the
// blanks that separate it from the arguments are not part of them.
std::wstring_view Arguments_Of(std::wstring_view command_line);

}  // namespace plinvar::win32
