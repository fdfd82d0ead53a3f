// The settings dialog on the memory backend, as its tests open it: a 1024 x 768 screen, a tile
// whose every pixel tells where in the tile it is, the pointer at 700, 500, the program's folder,
// and the settings Setting_Load gives without a file; the window's controls by name and the
// settings file's keys read back.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialog/Plinvar_P.h"
#include "platform/memory/Memory_Platform.h"

namespace plinvar::dialog_testing {

using memory::Cp932_Of_Utf8;
using memory::Memory_Form;
using memory::Memory_Platform;
using memory::Memory_Surface;
using memory::Process_Ended;
using memory::Utf8_Of_Cp932;

inline const std::string Ini_File = "C:\\Plinvar\\Plinvar.ini";

// A tile whose every pixel tells where in the tile it is, built in as the bytes of a picture.
inline Rgb Tile_Color(int x, int y) { return Rgb_Of(x & 0xFF, y, 0x80 | (x >> 8)); }
inline const std::string Tile_Bytes = "the tile's bmp file";

// The memory backend's 3-D colours (Memory_Graphics::system_colors).
constexpr Rgb Shadow = Rgb_Of(128, 128, 128), Highlight = Rgb_Of(255, 255, 255),
              Dark = Rgb_Of(64, 64, 64), Light = Rgb_Of(212, 208, 200);

struct Dialog_World {
  Memory_Platform memory;
  Plinvar_B module;
  Platform platform = memory.Seam();
  std::unique_ptr<Plinvar_P> dialog;
  Memory_Form* form = nullptr;

  explicit Dialog_World(std::int32_t width = 1024, std::int32_t height = 768) {
    memory.toolkit.Set_Screen(width, height);
    memory.toolkit.resources["PIC_MBL"] = Tile_Bytes;
    memory.pictures.Bytes_Add(Tile_Bytes, 556, 20, Tile_Color);
    memory.toolkit.cursor_x = 700;
    memory.toolkit.cursor_y = 500;
    memory.files.Folder_Add("C:\\Plinvar");
    // What Setting_Load gives without a file.
    module.Kind_On = {1, 1, 1, 1};
    module.Size_Mode = 1;
    module.Bgm_Mode = 1;
  }
  void Ini(const std::vector<std::string>& lines) {
    std::string text = "[Section]\r\n";
    for (const auto& line : lines) text += line + "\r\n";
    memory.profile.Set_File_Bytes(Ini_File, Cp932_Of_Utf8(text));
  }
  void Open() {
    dialog = std::make_unique<Plinvar_P>(module, platform);
    dialog->Show_Modal();
    form = memory.toolkit.Find_Form(std::string(dialog->Texts().caption));
    ASSERT_NE(form, nullptr);
  }
  // True when the action ended the process.
  bool Ends(const std::function<void()>& action) {
    try {
      action();
    } catch (const Process_Ended&) {
      return true;
    }
    return false;
  }
  Memory_Surface& Box(const std::string& name) const { return form->Box(name); }
  template <class Kind>
  Kind& Get(const std::string& name) const {
    return form->Get<Kind>(name);
  }
  std::optional<std::string> Ini_Text() const {
    const auto bytes = memory.profile.File_Bytes(Ini_File);
    if (!bytes) return std::nullopt;
    return Utf8_Of_Cp932(*bytes);
  }
  // The value the file holds for the key, as text; nothing when the key is missing.
  std::optional<std::string> Ini_Value(const std::string& key) const {
    const auto text = Ini_Text();
    if (!text) return std::nullopt;
    const std::size_t at = text->find("\r\n" + key + "=");
    if (at == std::string::npos) return std::nullopt;
    const std::size_t from = at + key.size() + 3;
    return text->substr(from, text->find("\r\n", from) - from);
  }
};

}  // namespace plinvar::dialog_testing
