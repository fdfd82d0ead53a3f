// The refusals of the groups the Linux build leaves out.
#include "platform/x11/X11_Refused.h"
#include "platform/x11/X11_Session.h"

namespace plinvar::x11 {

// Each call for the settings file, the multimedia strings or the shell throws Not_On_Linux with
// the name of what was asked, so a caller meets an exception and not a default value or an error
// code; no argument is looked at and the calls need no order.
std::string X11_Profile::Get_String(std::string_view, std::string_view, std::string_view, int,
                                    std::string_view) {
  throw Not_On_Linux("the settings file");
}
std::int32_t X11_Profile::Write_String(std::string_view, std::string_view, std::string_view,
                                       std::string_view) {
  throw Not_On_Linux("the settings file");
}
Mci_Reply X11_Multimedia::Mci_Send_String(std::string_view, int) { throw Not_On_Linux("MCI"); }
bool X11_Multimedia::Mci_Get_Error_String(std::int32_t, std::string&, int) {
  throw Not_On_Linux("MCI");
}
std::int32_t X11_Shell::Shell_Execute(Handle, std::string_view, std::string_view, int) {
  throw Not_On_Linux("ShellExecute");
}
std::int32_t X11_Shell::Browse_For_Folder(const Browse_Record&, std::string&) {
  throw Not_On_Linux("the folder browser");
}

}  // namespace plinvar::x11
