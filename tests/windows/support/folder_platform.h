// The real platform with the program's folder of a test's choosing, which would otherwise be the
// build folder: the settings file is read and written there through the real profile calls.
#pragma once
#include <string>

#include "platform/win32/Win32_Platform.h"
#include "tests/shared/pass_through_toolkit.h"

namespace plinvar::testing {

// The real toolkit in everything but the program's folder.
class Folder_Toolkit final : public Pass_Through_Toolkit {
 public:
  Folder_Toolkit(Toolkit& real, std::string folder)
      : Pass_Through_Toolkit(real), folder_(std::move(folder)) {}
  std::string Program_Folder() override { return folder_; }

 private:
  std::string folder_;
};

// A platform whose program folder is `program_folder`.
struct Folder_Platform {
  win32::Win32_Platform real;
  Folder_Toolkit toolkit;
  Platform platform;
  explicit Folder_Platform(const std::string& program_folder)
      : toolkit(real.toolkit, program_folder), platform{toolkit,    real.graphics, real.profile,
                                                        real.files, real.random,   real.multimedia,
                                                        real.shell, real.pictures} {}
};

}  // namespace plinvar::testing
