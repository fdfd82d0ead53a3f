// The real hack as a process of its own, started with options, watched from outside, and ended
// by the test as the daemon ends it.
#pragma once
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace plinvar::test {

// What the user's ~/.xscreensaver says of showing the desktop (grabDesktopImages).
enum class Desktop_Setting { Allowed, Forbidden, Unset };

class Hack_Process {
 public:
  // Starts PLINVAR_HACK with the arguments; its standard error and output are kept. Its home is
  // a folder of its own, whose ~/.xscreensaver holds the setting given, so that the user's
  // own settings never reach a test.
  explicit Hack_Process(const std::vector<std::string>& arguments,
                        Desktop_Setting desktop = Desktop_Setting::Allowed);
  ~Hack_Process();
  Hack_Process(const Hack_Process&) = delete;
  Hack_Process& operator=(const Hack_Process&) = delete;

  // Its exit status once it has ended within the deadline (-1: ended by a signal); nothing
  // while it still runs.
  std::optional<int> Wait(double seconds);
  bool Running();
  void Signal(int number);
  // What it wrote on standard error and on standard output so far.
  std::string Errors() const;
  std::string Output() const;
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string errors_path_, output_path_, home_;
};

// Seconds on the monotonic clock.
double Clock_Now();

}  // namespace plinvar::test
