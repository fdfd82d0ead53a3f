// Start-up: the single-instance test, the mode letter and the dispatch to the chosen window.
#include "startup/Main.h"

#include "base/Numeric.h"
#include "base/Text.h"
#include "catalogue/Play_Order.h"
#include "startup/Settings.h"

namespace plinvar {
namespace {

constexpr std::string_view Saver_Caption = "Plinvar";

// Where the character after the first `count` characters starts; the text's end when it is
// shorter.
std::size_t Offset_After(std::string_view text, int count) {
  std::size_t at = 0;
  for (int i = 0; i < count && at < text.size(); ++i) at += Utf8_Next(text, at).bytes;
  return at;
}

}  // namespace

char32_t Mode_Letter(std::string_view command_line) {
  const std::size_t second = Offset_After(command_line, 1);
  if (second >= command_line.size()) return 0;
  const auto lead = static_cast<unsigned char>(command_line[second]);
  if (lead >= 0x80) return U'\uFFFD';  // no switch letter is outside ASCII
  return (lead >= 'a' && lead <= 'z') ? lead - 'a' + 'A' : lead;
}

void Main(Platform& platform, Plinvar_B& module, Live_Windows& windows) {
  Toolkit& toolkit = platform.toolkit;

  const bool saver_open = toolkit.Find_Window(Saver_Caption) != 0;
  // A dialog open in any language the dialog speaks: the user's language may have changed
  // since it opened, and the Japanese caption is the one every earlier version showed.
  bool dialog_open = false;
  for (const Dialog_Texts* texts : Dialog_Languages)
    if (toolkit.Find_Window(texts->caption) != 0) dialog_open = true;
  if (saver_open || dialog_open) toolkit.End_Process();

  const std::string command_line = toolkit.Command_Line();
  const char32_t mode = Mode_Letter(command_line);

  if (mode == U'P') {
    Preview_Show(platform, module, windows, command_line);
    return;
  }

  Setting_Load(module, platform);

  // Every way out of the dialog ends the process; the close box comes back here.
  if (mode == U'C') {
    windows.dialog = std::make_unique<Plinvar_P>(module, platform);
    windows.dialog->Show_Modal();
    toolkit.End_Process();
  }

  if (!command_line.empty() && mode != U'S') toolkit.End_Process();

  if (module.File_Count != 0) {
    module.Play_Order.assign(static_cast<std::size_t>(module.File_Count) + 1, 0);
    Order_Make(module, platform.random);
  }
  if (mode == U'S') module.Cursor_Count = toolkit.Show_Cursor(false);

  windows.cd = std::make_unique<Cd_Player>(module, platform.multimedia);
  windows.saver = std::make_unique<Plinvar_A>(
      module, platform,
      Saver_Launch{.mode_letter = mode, .command_line_empty = command_line.empty()},
      windows.cd.get());
  windows.saver->Load();
}

Handle Preview_Handle(std::string_view command_line) {
  const double value = Round_Even(Number_Lead(command_line.substr(Offset_After(command_line, 3))));
  if (!(value >= INT32_MIN && value <= INT32_MAX)) return 0;
  return static_cast<Handle>(static_cast<std::intptr_t>(static_cast<std::int32_t>(value)));
}

void Preview_Show(Platform& platform, Plinvar_B& module, Live_Windows& windows,
                  std::string_view command_line) {
  Toolkit& toolkit = platform.toolkit;
  const Handle pane = Preview_Handle(command_line);
  Rect rect;
  // No pane to show in (handle 0 or a window already gone): a 0 x 0 window nobody destroys
  // would keep the process alive for good.
  if (toolkit.Get_Window_Rect(pane, rect) == 0) toolkit.End_Process();

  windows.preview = std::make_unique<Plinvar_R>(module, platform);
  Plinvar_R& preview = *windows.preview;
  preview.Load();

  Form& form = preview.Window();
  const Handle window = form.Window_Handle();
  const std::int32_t style = toolkit.Get_Window_Long(window, Gwl_Style);
  // The pop-up style goes: a window that keeps it is no child to the system wherever it sits
  // (GetParent gives it no parent, a click activates it as a top-level window).
  module.Api_Result = toolkit.Set_Window_Long(window, Gwl_Style, (style & ~Ws_Popup) | Ws_Child);
  module.Api_Result = static_cast<std::int32_t>(toolkit.Set_Parent(window, pane));

  // The pane is measured as the preview's parent: a host of another DPI awareness has the
  // system scale the child it takes in, and the pane's size read before that is the size in
  // the other scale. A pane gone in between keeps the first reading.
  module.Api_Result = toolkit.Get_Window_Rect(pane, rect);
  const double twips_x = toolkit.Twips_Per_Pixel_X();
  const double twips_y = toolkit.Twips_Per_Pixel_Y();
  module.Preview_Left = 0;
  module.Preview_Top = 0;
  // A pane beyond 32767 twips is given the largest size the placement holds.
  module.Preview_Width =
      Int16_Clamped(Round_Even((static_cast<double>(rect.right) - rect.left) * twips_x));
  module.Preview_Height =
      Int16_Clamped(Round_Even((static_cast<double>(rect.bottom) - rect.top) * twips_y));

  const float width = Single(module.Preview_Width / twips_x);
  const float height = Single(module.Preview_Height / twips_y);
  form.Move(Single(module.Preview_Left / twips_x), Single(module.Preview_Top / twips_y));
  form.Resize(width, height);
  preview.Img_Prev().Move(0, 0);
  preview.Img_Prev().Resize(width, height);

  form.Show();
}

}  // namespace plinvar
