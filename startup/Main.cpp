// Start-up: the single-instance test, the mode letter and the dispatch to the chosen window.
#include "startup/Main.h"

#include "base/Text.h"
#include "catalogue/Play_Order.h"
#include "startup/Settings.h"

namespace plinvar {
namespace {

constexpr std::string_view Saver_Caption = "Plinvar";
constexpr std::string_view Dialog_Caption = "Plinvarの設定";

}  // namespace

char32_t Mode_Letter(std::string_view command_line) {
  if (command_line.empty()) return 0;
  const std::size_t second = Utf8_Next(command_line, 0).bytes;
  if (second >= command_line.size()) return 0;
  const auto lead = static_cast<unsigned char>(command_line[second]);
  if (lead >= 0x80) return U'\uFFFD';  // no switch letter is outside ASCII
  return (lead >= 'a' && lead <= 'z') ? lead - 'a' + 'A' : lead;
}

void Main(Platform& platform, Plinvar_B& module, Live_Windows& windows) {
  Toolkit& toolkit = platform.toolkit;

  const bool saver_open = toolkit.Find_Window(Saver_Caption) != 0;
  const bool dialog_open = toolkit.Find_Window(Dialog_Caption) != 0;
  if (saver_open || dialog_open) toolkit.End_Process();

  const std::string command_line = toolkit.Command_Line();
  const char32_t mode = Mode_Letter(command_line);

  // The preview window is not built yet: the preview request shows nothing and reads nothing.
  if (mode == U'P') return;

  Setting_Load(module, platform);

  // The settings dialog is not built yet: the request ends as the dialog's way out does.
  if (mode == U'C') toolkit.End_Process();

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

}  // namespace plinvar
