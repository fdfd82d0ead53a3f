// The groups a hack has no use for: no settings file (its settings are its options), no CD
// music (there is no MCI), no shell. Each call is refused with Not_On_Linux.
#pragma once
#include "platform/multimedia.h"
#include "platform/profile.h"
#include "platform/shell.h"

namespace plinvar::x11 {

class X11_Profile final : public Profile {
 public:
  std::string Get_String(std::string_view, std::string_view, std::string_view, int,
                         std::string_view) override;
  std::int32_t Write_String(std::string_view, std::string_view, std::string_view,
                            std::string_view) override;
};

class X11_Multimedia final : public Multimedia {
 public:
  Mci_Reply Mci_Send_String(std::string_view, int) override;
  bool Mci_Get_Error_String(std::int32_t, std::string&, int) override;
};

class X11_Shell final : public Shell {
 public:
  std::int32_t Shell_Execute(Handle, std::string_view, std::string_view, int) override;
  std::int32_t Browse_For_Folder(const Browse_Record&, std::string&) override;
};

}  // namespace plinvar::x11
