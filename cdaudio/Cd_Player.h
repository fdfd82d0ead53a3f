// What the saver asks of the CD player: start with the saver, a tick of its timer, a skip by one
// track, and the stop when the saver ends.
#pragma once

namespace plinvar {

class Cd_Player {
 public:
  virtual ~Cd_Player() = default;
  virtual void Cd_Start() = 0;
  virtual void Cd_Tick() = 0;
  virtual void Cd_Skip(int step) = 0;
  virtual void Cd_Stop() = 0;
};

}  // namespace plinvar
