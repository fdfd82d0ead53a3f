#include "startup/Hack_Main.h"

#include "catalogue/File_List.h"
#include "catalogue/Play_Order.h"
#include "saver/Plinvar_A.h"

namespace plinvar {

void Hack_Main(Platform& platform, Plinvar_B& module, const Hack_Options& options,
               bool own_window) {
  // No CD music on Linux: there is no MCI.
  module.Bgm_Mode = 1;
  module.Order_Mode = options.sequential ? 0 : 1;
  module.Size_Mode = options.fit ? 1 : 0;
  for (std::size_t i = 0; i < module.Kind_On.size(); ++i)
    module.Kind_On[i] = options.kinds[i] ? 1 : 0;
  if (options.directory) {
    module.Image_On = 1;
    module.Image_Folder = *options.directory;
    if (Folder_Check(platform.files, module.Image_Folder) != 0)
      File_List_Make(module, platform.files, module.Image_Folder);
  }
  if (module.File_Count != 0) {
    module.Play_Order.assign(static_cast<std::size_t>(module.File_Count) + 1, 0);
    Order_Make(module, platform.random);
  }

  if (own_window) module.Cursor_Count = platform.toolkit.Show_Cursor(false);
  // The saver's own window ends on input as on Windows; the daemon's takes no input from it.
  Plinvar_A saver(module, platform, Saver_Launch{.mode_letter = U'S', .command_line_empty = false});
  saver.Load();
}

}  // namespace plinvar
