// The preview window: the built-in picture stretched over the host's preview pane. The start-up
// loads it, makes it a child of the pane and shows it; the process lives as long as it does.
#pragma once
#include <memory>

#include "module/Plinvar_B.h"
#include "platform/Platform.h"

namespace plinvar {

// The name under which the program file carries the built-in picture.
constexpr std::string_view Preview_Resource = "IMG_PREV";

class Plinvar_R final : public Form_Events {
 public:
  Plinvar_R(Plinvar_B& module, Platform& platform);
  ~Plinvar_R() override;

  // Creates the window hidden, with its picture.
  void Load();

  void Unload() override;

  Form& Window() { return *form_; }
  Picture_Element& Img_Prev() { return *img_prev_; }

 private:
  Plinvar_B& module_;
  Platform& platform_;
  std::unique_ptr<Form> form_;
  Picture_Element* img_prev_ = nullptr;
};

}  // namespace plinvar
