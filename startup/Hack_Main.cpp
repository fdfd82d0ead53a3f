/*
 * Turns the parsed options into a running saver: they are copied into the module, the picture
 * folder is listed, the play order is drawn, and control passes to a saver window. The module
 * carries the state between these steps. The settings go in first, because the listing and the
 * ordering are not given the options themselves.
 */
#include "startup/Hack_Main.h"

#include <string>

#include "catalogue/File_List.h"
#include "catalogue/Play_Order.h"
#include "saver/Plinvar_A.h"

namespace plinvar {

void Hack_Main(Platform& platform, Plinvar_B& module, const Hack_Options& options,
               bool own_window, std::FILE* errors) {
  // No CD music on Linux: there is no MCI.
  module.Bgm_Mode = 1;
  module.Order_Mode = options.sequential ? 0 : 1;
  module.Size_Mode = options.fit ? 1 : 0;
  for (std::size_t i = 0; i < module.Kind_On.size(); ++i)
    module.Kind_On[i] = options.kinds[i] ? 1 : 0;
  if (options.directory) {
    module.Image_On = 1;
    module.Image_Folder = *options.directory;
    const bool found = Folder_Check(platform.files, module.Image_Folder) != 0;
    if (found) File_List_Make(module, platform.files, module.Image_Folder);
    // A missing folder is never listed and a listed one may yield nothing; both end here with a
    // message, and the saver still starts.
    if (module.File_Count == 0) {
      std::string kinds;
      for (std::size_t i = 0; i < options.kinds.size(); ++i)
        if (options.kinds[i]) kinds.append(kinds.empty() ? "" : ", ").append(Hack_Kind_Names[i]);
      std::fprintf(errors,
                   "plinvar: -directory \"%s\" %s; the desktop is shown where grabDesktopImages "
                   "allows it, else the built-in picture\n",
                   module.Image_Folder.c_str(),
                   found ? ("holds no picture of the kinds " + kinds + " that can be read").c_str()
                         : "is missing or is no folder");
    }
  }
  if (module.File_Count != 0) {
    module.Play_Order.assign(static_cast<std::size_t>(module.File_Count) + 1, 0);
    Order_Make(module, platform.random);
  }

  if (own_window) module.Cursor_Count = platform.toolkit.Show_Cursor(false);
  // The saver's own window ends on input as on Windows; the daemon's takes no input from it.
  Plinvar_A saver(module, platform, Saver_Launch{.mode_letter = U'S', .command_line_empty = false});
  // The saver is a local object, so it is destroyed if Load returns.
  saver.Load();
}

}  // namespace plinvar
