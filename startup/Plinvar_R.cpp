// The preview window: its layout, the built-in picture, and what its unload asks of the system.
#include "startup/Plinvar_R.h"

namespace plinvar {
namespace {

constexpr Form_Spec Preview_Form = {.caption = "Preview Window",
                                    .border = Border::None,
                                    .show_in_taskbar = false,
                                    .key_preview = false,
                                    .left = 346,
                                    .top = 235,
                                    .width = 191,
                                    .height = 151,
                                    .kept_copy = true};

constexpr Picture_Element_Spec Img_Prev_Spec = {"Img_Prev", 0, 0, 193, 153};

constexpr Rgb White = Rgb_Of(255, 255, 255);

}  // namespace

Plinvar_R::Plinvar_R(Plinvar_B& module, Platform& platform)
    : module_(module), platform_(platform) {}

Plinvar_R::~Plinvar_R() = default;

void Plinvar_R::Load() {
  form_ = platform_.toolkit.Create_Form(Preview_Form, *this);
  form_->Set_Back_Color(White);
  img_prev_ = &form_->Add_Picture_Element(Img_Prev_Spec);
  // A module without its picture still covers the pane, in white.
  if (const auto picture =
          platform_.pictures.Load_Picture_Bytes(platform_.toolkit.Resource(Preview_Resource)))
    img_prev_->Set_Picture(*picture);
}

// The close request goes to the window itself: it is on its way out, so the request is dropped
// and nothing else is touched. The owner asked for is none (a child window has no owner), and
// the parent is the host's pane, which a close request would take from the display settings.
void Plinvar_R::Unload() {
  Toolkit& toolkit = platform_.toolkit;
  const Handle own = form_->Window_Handle();
  (void)toolkit.Get_Window(own, Gw_Owner);
  module_.Api_Result = toolkit.Post_Message(own, Wm_Close, 0, 0);
}

}  // namespace plinvar
