// The module: every value the program keeps at module level, one object per process.
// Lists carry a position 0 that is never used; their entries start at 1.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace plinvar {

struct Plinvar_B {
  // Settings, filled by Setting_Load, changed by the dialog, written by its save button.
  std::int16_t Image_On = 0;
  std::array<std::int16_t, 4> Kind_On{};  // bmp, gif, jpg, wmf
  std::string Image_Folder;
  std::int16_t Order_Mode = 0;
  std::int16_t Size_Mode = 0;
  std::int16_t Bgm_Mode = 0;
  std::int16_t Repeat_Track = 0;

  // Image list: full paths at 1..File_Count, sorted by path.
  std::int16_t File_Count = 0;
  std::vector<std::string> File_Name = std::vector<std::string>(1);

  // Play order: image-list indexes at 1..File_Count.
  std::vector<std::int16_t> Play_Order = std::vector<std::int16_t>(1);

  // The cursor's display count last returned by ShowCursor.
  std::int32_t Cursor_Count = 0;
  // Receives the result of the platform calls; nothing decides on it.
  std::int32_t Api_Result = 0;

  // Preview placement in twips.
  std::int16_t Preview_Left = 0, Preview_Top = 0, Preview_Width = 0, Preview_Height = 0;

  // The pointer's place in screen pixels when the settings dialog opened: where its zoom
  // animations start and end.
  std::int16_t Zoom_X = 0, Zoom_Y = 0;
};

}  // namespace plinvar
