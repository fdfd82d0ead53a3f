// The real toolkit behind one that a test or a benchmark changes in a few calls: every call is
// handed on unless the subclass overrides it.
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
  std::int32_t Show_Cursor(bool show) override { return real_.Show_Cursor(show); }
  [[noreturn]] void End_Process() override {
    real_.End_Process();
    std::abort();  // the compiler cannot see that the virtual call never returns
  }

 protected:
  Toolkit& real_;
};

}  // namespace plinvar::testing
