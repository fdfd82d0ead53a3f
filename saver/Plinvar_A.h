// The saver window: a borderless topmost window over the whole screen that shimmers the desktop
// (or the pictures of a folder, staged one at each ebb) until the user clicks, presses a key or
// moves the mouse diagonally.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cdaudio/Cd_Player.h"
#include "platform/Platform.h"
#include "saver/Shimmer.h"
#include "module/Plinvar_B.h"

namespace plinvar {

struct Block_Info {
  float X = 0, Y = 0, DX = 0, DY = 0;
};

// The first pointer position seen over one surface.
struct Move_Mark {
  float X = 0, Y = 0;
  bool Marked = false;
};

// What the saver needs of the command line it was started with.
struct Saver_Launch {
  char32_t mode_letter = 0;         // the start-up's mode letter: U'S' hides the cursor
  bool command_line_empty = true;   // opened directly: mouse movement does not end the saver
};

// One monitor's share of the saver: the window over it, the surfaces its shimmer draws with,
// and its grid of blocks, sized to the monitor. Home coordinates count from the monitor's own
// top-left corner, so its blocks are clipped at its edges as they are at a single screen's.
struct Stage {
  Rect Monitor_Area;  // in screen coordinates
  std::int32_t Screen_W = 0, Screen_H = 0;
  std::int16_t Last_Column = 0, Last_Row = 0;
  std::vector<Block_Info> Block_Grid;  // column-major: (c, r) at c * (Last_Row + 1) + r
  Form* window = nullptr;
  Surface* master = nullptr;
  Surface* display = nullptr;

  Block_Info& Block(int column, int row) { return Block_Grid[column * (Last_Row + 1) + row]; }
};

// The saver window is the primary monitor's stage: with one monitor it is the whole saver.
// Every other monitor has a stage with a window of its own.
class Plinvar_A final : public Form_Events, public Stage {
 public:
  // `cd` may be null: the build then has no CD music.
  Plinvar_A(Plinvar_B& module, Platform& platform, Saver_Launch launch, Cd_Player* cd = nullptr);
  ~Plinvar_A() override;

  // Creates the windows hidden and runs the load step, which runs the shimmer. Returns only
  // when the shimmer stops on an error; the windows then stay and still end on input.
  void Load();

  // Element numbers of the boxes, in the order of the layout table.
  enum Box : int { Pic_Orgn_Box = 1, Master_Box = 2, Display_Box = 3 };
  // On the window of any other monitor.
  enum Other_Box : int { Other_Master_Box = 1, Other_Display_Box = 2 };

  // Events.
  void Mouse_Down(int element) override;
  void Mouse_Move(int element, float x, float y) override;
  void Key_Down(int key_code) override;
  void Query_Unload() override;
  void Unload() override;
  void Timer_Tick(int timer) override;
  // The window took another size: the next frame is drawn at the new one.
  void Resized() override { layout_stale_ = true; }
  void Display_Changed() override;

  // Fields of the window; the primary's stage holds the rest.
  Handle Desk_Wnd = 0;
  Dc Desk_DC;
  std::int16_t Picture_Index = 0;
  Move_Mark Display_Mark, Form_Mark;

  Form& Window() { return *form_; }
  Surface& Pic_Orgn() { return *pic_orgn_; }
  Surface& Master() { return *master; }
  Surface& Display() { return *display; }
  Timer& Timer2() { return *timer2_; }
  // Every stage, the primary's first, then the others in the system's order of the monitors.
  const std::vector<Stage*>& Stages() const { return stages_; }

  // One frame of blocks at the wave's amplitude, straight onto every stage's Display.
  void Draw_Frame(const Wave_State& wave);

  // Stages the next picture of the play order on every Display, centred on its monitor:
  // fitted to that monitor or at its actual size. A file that cannot be loaded stages the
  // previous picture again.
  void Picture_Next();

 private:
  class Other_Stage;
  void Create(const Screen_Layout& layout);
  // The window and the block grid of one stage sized to its monitor.
  void Stage_Size(Stage& stage);
  // Every stage's Display shows the desktop under its monitor.
  void Desktop_Take();
  // Pic_Orgn takes the picture of the file (none: it keeps what it holds), and every stage
  // shows it as it is sized.
  void Picture_Show(const std::string* file);
  // After a change of the window's size: the primary stage at its new size, its picture taken
  // or fitted again.
  void Layout_Again();
  void Wave_Loop();
  // The bounds by value: a copy of its own stays in registers across the frame's calls.
  void Draw_Stage(Stage& stage, Rnd_Bounds displacement);
  void Stage_Picture(Stage& stage);
  // The move rules in one space: a place over any Display counts in the primary Display's own
  // coordinates, a place over any window's own area in the primary window's.
  void Display_Moved(const Stage& stage, float x, float y);
  void Window_Moved(const Stage& stage, float x, float y);
  void Move_Rule(Move_Mark& mark, float x, float y);
  void Saver_End();
  // The close step: the cursor back, the CD stopped. Once, however the window went.
  void Close_Step();
  bool close_step_run_ = false;

  Plinvar_B& module_;
  Platform& platform_;
  const Saver_Launch launch_;
  Cd_Player* cd_;
  std::unique_ptr<Form> form_;
  Surface* pic_orgn_ = nullptr;
  Picture_Size orgn_natural_;  // the whole size of the picture Pic_Orgn holds (all or part of)
  std::string orgn_file_;      // the file it came from: taken again at another size
  bool image_mode_ = false;
  bool layout_stale_ = false;
  Timer* timer2_ = nullptr;
  std::vector<std::unique_ptr<Other_Stage>> others_;
  std::vector<Stage*> stages_;
};

}  // namespace plinvar
