// The saver window: a borderless topmost window over the whole screen that shimmers the desktop
// (or the pictures of a folder, staged one at each ebb) until the user clicks, presses a key or
// moves the mouse diagonally.
#pragma once
#include <cstdint>
#include <memory>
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

class Plinvar_A final : public Form_Events {
 public:
  // `cd` may be null: the build then has no CD music.
  Plinvar_A(Plinvar_B& module, Platform& platform, Saver_Launch launch, Cd_Player* cd = nullptr);
  ~Plinvar_A() override;

  // Creates the window hidden and runs the load step, which runs the shimmer. Returns only when
  // the shimmer stops on an error; the window then stays and still ends on input.
  void Load();

  // Element numbers of the boxes, in the order of the layout table.
  enum Box : int { Pic_Orgn_Box = 1, Master_Box = 2, Display_Box = 3 };

  // Events.
  void Mouse_Down(int element) override;
  void Mouse_Move(int element, float x, float y) override;
  void Key_Down(int key_code) override;
  void Query_Unload() override;
  void Unload() override;
  void Timer_Tick(int timer) override;

  // Fields of the window.
  std::int32_t Screen_W = 0, Screen_H = 0;
  std::int16_t Last_Column = 0, Last_Row = 0;
  std::vector<Block_Info> Block_Grid;  // column-major: (c, r) at c * (Last_Row + 1) + r
  Handle Desk_Wnd = 0;
  Dc Desk_DC;
  std::int16_t Picture_Index = 0;
  Move_Mark Display_Mark, Form_Mark;

  Block_Info& Block(int column, int row) { return Block_Grid[column * (Last_Row + 1) + row]; }
  Form& Window() { return *form_; }
  Surface& Pic_Orgn() { return *pic_orgn_; }
  Surface& Master() { return *master_; }
  Surface& Display() { return *display_; }
  Timer& Timer2() { return *timer2_; }

  // One frame of blocks at the wave's amplitude, straight onto Display.
  void Draw_Frame(const Wave_State& wave);

  // Stages the next picture of the play order on Display, centred: fitted to the screen or at
  // its actual size. A file that cannot be loaded stages the previous picture again.
  void Picture_Next();

 private:
  void Create();
  void Wave_Loop();
  void Move_Rule(Move_Mark& mark, float x, float y);
  void Saver_End();

  Plinvar_B& module_;
  Platform& platform_;
  const Saver_Launch launch_;
  Cd_Player* cd_;
  std::unique_ptr<Form> form_;
  Surface* pic_orgn_ = nullptr;
  Picture_Size orgn_natural_;  // the whole size of the picture Pic_Orgn holds (all or part of)
  Surface* master_ = nullptr;
  Surface* display_ = nullptr;
  Timer* timer2_ = nullptr;
};

}  // namespace plinvar
