// posix_spawn and waitpid around the hack's process.
#include "support/hack_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <stdexcept>

// Starts one child with its standard error sent to a temporary file, then polls for its end. Wait
// reaps the child and keeps the result in status_; Running, Signal and the destructor go through
// Wait, so a pid already reaped is neither waited for nor signalled again.
extern char** environ;

namespace plinvar::test {

double Clock_Now() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

Hack_Process::Hack_Process(const std::vector<std::string>& arguments) {
  char name[] = "/tmp/plinvar-hack-errors-XXXXXX";
  const int errors = mkstemp(name);
  if (errors < 0) throw std::runtime_error("no file for the hack's errors");
  errors_path_ = name;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, errors, 2);
  std::vector<std::string> words = {PLINVAR_HACK};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers lead into words, so words must be complete before this loop and must outlive the
  // spawn.
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // A failure is only noted here, so that the file actions and the descriptor are released before
  // the throw.
  if (posix_spawn(&pid_, PLINVAR_HACK, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(errors);
  if (pid_ < 0) throw std::runtime_error("cannot start " PLINVAR_HACK);
}

Hack_Process::~Hack_Process() {
  if (Running()) {
    kill(pid_, SIGKILL);
    Wait(10);
  }
  std::remove(errors_path_.c_str());
}

std::optional<int> Hack_Process::Wait(double seconds) {
  const double end = Clock_Now() + seconds;
  while (!status_) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      break;
    }
    // Checked after waitpid, so Wait(0) still polls once, which is what Running relies on.
    if (Clock_Now() >= end) break;
    usleep(5000);
  }
  return status_;
}

bool Hack_Process::Running() { return !Wait(0); }

void Hack_Process::Signal(int number) {
  if (Running()) kill(pid_, number);
}

std::string Hack_Process::Errors() const {
  std::ifstream in(errors_path_);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace plinvar::test
