// The real hack as a process of its own, started with options, watched from outside, and ended
// by the test as the daemon ends it.
#pragma once
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace plinvar::test {

class Hack_Process {
 public:
  // Starts PLINVAR_HACK with the arguments; its standard error is kept.
  explicit Hack_Process(const std::vector<std::string>& arguments);
  ~Hack_Process();
  Hack_Process(const Hack_Process&) = delete;
  Hack_Process& operator=(const Hack_Process&) = delete;

  // Its exit status once it has ended within the deadline (-1: ended by a signal); nothing
  // while it still runs.
  std::optional<int> Wait(double seconds);
  bool Running();
  void Signal(int number);
  // What it wrote on standard error (after it ended).
  std::string Errors() const;
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string errors_path_;
};

// Seconds on the monotonic clock.
double Clock_Now();

}  // namespace plinvar::test
