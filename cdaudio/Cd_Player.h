// The CD player: background music from the audio CD while the saver runs. The saver starts it
// as it loads, drives it from its Timer2 and its arrow keys, and stops it as it closes. Timer2's
// enabled flag is the player's only running flag: a failed tick disables it.
#pragma once
#include <string>
#include <string_view>

#include "cdaudio/Mci.h"
#include "module/Plinvar_B.h"
#include "platform/multimedia.h"
#include "platform/window.h"

namespace plinvar {

class Cd_Player {
 public:
  Cd_Player(Plinvar_B& module, Multimedia& multimedia);

  // Opens the device and sets its time format; failures show at the first tick.
  void Cd_Start();
  // Restarts a stopped disc, or brings the player back to the repeat track. Disables the timer
  // when the device cannot tell its track.
  void Cd_Tick(Timer& timer2);
  // One track back (-1) or forward (+1), whether the timer runs or not.
  void Cd_Skip(int step);
  // Stops and closes the device.
  void Cd_Stop();

  // The reply of the last mode query, kept between ticks.
  std::string Cd_Mode;
  Mci mci;

 private:
  enum Command : int;
  // Sends a command of the player's table, with `tail` appended, the way the table says.
  std::string Send(Command command, std::string_view tail = {});

  Plinvar_B& module_;
  Multimedia& multimedia_;
};

}  // namespace plinvar
