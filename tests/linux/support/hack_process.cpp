// posix_spawn and waitpid around the hack's process.
#include "support/hack_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <iterator>
#include <stdexcept>

// POSIX leaves the declaration of this to the program. The constructor copies its entries, all but
// HOME, into the child's environment.
extern char** environ;

namespace plinvar::test {

double Clock_Now() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

namespace {
// mkstemp writes the real name over the X's, so path is set only after the call. The caller owns
// the descriptor and must close it.
int Temp_File(std::string& path) {
  char name[] = "/tmp/plinvar-hack-XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) throw std::runtime_error("no file for the hack's output");
  path = name;
  return fd;
}
}  // namespace

Hack_Process::Hack_Process(const std::vector<std::string>& arguments, Desktop_Setting desktop) {
  const int errors = Temp_File(errors_path_);
  const int output = Temp_File(output_path_);
  char home[] = "/tmp/plinvar-hack-home-XXXXXX";
  if (!mkdtemp(home)) throw std::runtime_error("no home for the hack");
  home_ = home;
  if (desktop != Desktop_Setting::Unset) {
    std::ofstream settings(home_ + "/.xscreensaver");
    settings << "# As xscreensaver-settings writes it.\nmode:\t\tone\ngrabDesktopImages:\t"
             << (desktop == Desktop_Setting::Allowed ? "True" : "False") << "\n";
  }
  // The inherited HOME is dropped, so the child finds just this one and looks for its settings
  // there.
  std::vector<std::string> environment = {"HOME=" + home_};
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).substr(0, 5) != "HOME=") environment.push_back(*e);
  // envp and argv hold pointers into the strings of environment and words, so neither vector may
  // change between here and the spawn. Both lists need the null at the end.
  std::vector<char*> envp;
  for (auto& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, errors, 2);
  posix_spawn_file_actions_adddup2(&actions, output, 1);
  std::vector<std::string> words = {PLINVAR_HACK};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // posix_spawn returns an error number and may leave the pid unspecified on failure, hence the
  // reset to -1. The throw comes last so that the actions and both descriptors are released first.
  if (posix_spawn(&pid_, PLINVAR_HACK, &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(errors);
  close(output);
  if (pid_ < 0) throw std::runtime_error("cannot start " PLINVAR_HACK);
}

Hack_Process::~Hack_Process() {
  if (Running()) {
    kill(pid_, SIGKILL);
    // Reaps the killed child so that no zombie stays behind, and before its home is removed.
    Wait(10);
  }
  std::remove(errors_path_.c_str());
  std::remove(output_path_.c_str());
  std::error_code ignored;
  std::filesystem::remove_all(home_, ignored);
}

// Polls every 5 ms without blocking. A child can be reaped only once, so the result is kept in
// status_ and later calls return it at once. With 0 seconds it checks exactly once. An exit with 3
// gives 3, an end by SIGKILL gives -1.
std::optional<int> Hack_Process::Wait(double seconds) {
  const double end = Clock_Now() + seconds;
  while (!status_) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      break;
    }
    if (Clock_Now() >= end) break;
    usleep(5000);
  }
  return status_;
}

bool Hack_Process::Running() { return !Wait(0); }

void Hack_Process::Signal(int number) {
  // Running() reaps a child that has ended, so the signal never goes to a pid the system may have
  // given to another process.
  if (Running()) kill(pid_, number);
}

std::string Hack_Process::Errors() const {
  std::ifstream in(errors_path_);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Hack_Process::Output() const {
  std::ifstream in(output_path_);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace plinvar::test
