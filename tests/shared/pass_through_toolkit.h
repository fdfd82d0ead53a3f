// The real toolkit behind one that a test or a benchmark changes in a few calls: every call is
// handed on unless the subclass overrides it, but for the monitors: a subclass that tells a
// screen size of its own has one monitor of that size.
#pragma once
#include <cstdlib>

#include "platform/window.h"

namespace plinvar::testing {

class Pass_Through_Toolkit : public Toolkit {
 public:
  explicit Pass_Through_Toolkit(Toolkit& real) : real_(real) {}
  std::unique_ptr<Form> Create_Form(const Form_Spec& spec, Form_Events& events) override {
    return real_.Create_Form(spec, events);
  }
  void Pump() override { real_.Pump(); }
  void Run() override { real_.Run(); }
  std::string Command_Line() override { return real_.Command_Line(); }
  std::string Program_Folder() override { return real_.Program_Folder(); }
  std::int32_t Screen_Width() override { return real_.Screen_Width(); }
  std::int32_t Screen_Height() override { return real_.Screen_Height(); }
  double Twips_Per_Pixel_X() override { return real_.Twips_Per_Pixel_X(); }
  double Twips_Per_Pixel_Y() override { return real_.Twips_Per_Pixel_Y(); }
  Handle Find_Window(std::string_view caption) override { return real_.Find_Window(caption); }
  std::uint16_t User_Ui_Language() override { return real_.User_Ui_Language(); }
  std::int32_t Show_Cursor(bool show) override { return real_.Show_Cursor(show); }
  [[noreturn]] void End_Process() override {
    real_.End_Process();
    std::abort();  // the compiler cannot see that the virtual call never returns
  }
  void Set_Screen_Pointer(Screen_Pointer pointer) override { real_.Set_Screen_Pointer(pointer); }
  void Message_Box(Handle owner, std::string_view text, std::string_view caption) override {
    real_.Message_Box(owner, text, caption);
  }
  std::int32_t Cursor_Position(std::int32_t& x, std::int32_t& y) override {
    return real_.Cursor_Position(x, y);
  }
  std::int32_t Draw_Animated_Rects(Handle window, std::int32_t animation, const Rect& from,
                                   const Rect& to) override {
    return real_.Draw_Animated_Rects(window, animation, from, to);
  }
  std::int32_t Get_Window_Rect(Handle window, Rect& rect) override {
    return real_.Get_Window_Rect(window, rect);
  }
  std::int32_t Get_Window_Long(Handle window, std::int32_t index) override {
    return real_.Get_Window_Long(window, index);
  }
  std::int32_t Set_Window_Long(Handle window, std::int32_t index, std::int32_t value) override {
    return real_.Set_Window_Long(window, index, value);
  }
  Handle Set_Parent(Handle child, Handle parent) override { return real_.Set_Parent(child, parent); }
  Handle Get_Window(Handle window, std::uint32_t relation) override {
    return real_.Get_Window(window, relation);
  }
  std::int32_t Post_Message(Handle window, std::uint32_t message, std::uintptr_t wparam,
                            std::intptr_t lparam) override {
    return real_.Post_Message(window, message, wparam, lparam);
  }
  std::string_view Resource(std::string_view name) override { return real_.Resource(name); }

 protected:
  Toolkit& real_;
};

}  // namespace plinvar::testing
