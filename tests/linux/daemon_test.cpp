// The hack under the real XScreenSaver daemon, on an Xvfb screen of the test's own: the daemon
// is configured with this hack alone, runs as a user other than root (it refuses to start hacks
// as root), is activated and deactivated with xscreensaver-command. Activated, the screen shows
// the desktop as the user left it shimmering (not the daemon's black window); deactivated, the
// hack is gone within two seconds. PLINVAR_HACK names another hack to run in place of a copy of
// the build's, such as the one a package installed.
#include <gtest/gtest.h>

#include "tests/shared/saver_cases.h"

#include "support/hack_process.h"
#include "support/picture_files.h"
#include "support/x_world.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

extern char** environ;

namespace plinvar::test {
namespace {

constexpr const char* Daemon_User = "plinvar-test";
constexpr int Width = 1024, Height = 768;

// Its output is the daemon's log's and the test's business only: it goes nowhere.
pid_t Spawn(std::vector<std::string> words) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int Command_Run(std::vector<std::string> words) {
  const pid_t pid = Spawn(std::move(words));
  if (pid < 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Alive(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const auto close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

// Every process below the one given, by the parent each one names.
std::vector<pid_t> Descendants(pid_t top) {
  std::multimap<pid_t, pid_t> children;
  if (DIR* proc = opendir("/proc")) {
    while (const dirent* entry = readdir(proc)) {
      const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
      if (pid <= 0) continue;
      std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
      std::string line;
      if (!std::getline(stat, line)) continue;
      const auto close = line.rfind(')');
      if (close == std::string::npos) continue;
      int parent = 0;
      char state = 0;
      if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) == 2)
        children.emplace(parent, pid);
    }
    closedir(proc);
  }
  std::vector<pid_t> found, todo = {top};
  while (!todo.empty()) {
    const pid_t at = todo.back();
    todo.pop_back();
    for (auto [it, end] = children.equal_range(at); it != end; ++it) {
      found.push_back(it->second);
      todo.push_back(it->second);
    }
  }
  return found;
}

std::string First_Argument(pid_t pid) {
  std::ifstream cmdline("/proc/" + std::to_string(pid) + "/cmdline");
  std::string first;
  std::getline(cmdline, first, '\0');
  return first;
}

class Daemon_World {
 public:
  Daemon_World() {
    // The screen: Xvfb picks a free display number itself and tells it.
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) throw std::runtime_error("no pipe");
    xvfb_ = Spawn({"Xvfb", "-displayfd", std::to_string(pipe_fds[1]), "-screen", "0",
                   std::to_string(Width) + "x" + std::to_string(Height) + "x24", "-nolisten",
                   "tcp", "-noreset"});
    close(pipe_fds[1]);
    char number[16] = {};
    const ssize_t n = read(pipe_fds[0], number, sizeof number - 1);
    close(pipe_fds[0]);
    if (xvfb_ < 0 || n <= 0) throw std::runtime_error("Xvfb did not start");
    display_ = ":" + std::string(number, static_cast<std::size_t>(n - (number[n - 1] == '\n')));
    setenv("DISPLAY", display_.c_str(), 1);

    folder_ = (std::filesystem::temp_directory_path() / "plinvar-daemon-XXXXXX").string();
    if (!mkdtemp(folder_.data())) throw std::runtime_error("no folder");
    chmod(folder_.c_str(), 0755);
    // The daemon runs as another user: the build's hack goes where that user may run it.
    if (const char* installed = std::getenv("PLINVAR_HACK"); installed && *installed) {
      hack_ = installed;
    } else {
      hack_ = folder_ + "/plinvar";
      std::filesystem::copy_file(PLINVAR_HACK, hack_);
      chmod(hack_.c_str(), 0755);
    }
  }
  ~Daemon_World() {
    if (daemon_ > 0) {
      Command_Run({"xscreensaver-command", "-exit"});
      for (int i = 0; i < 200 && waitpid(daemon_, nullptr, WNOHANG) == 0; ++i) usleep(10000);
      if (waitpid(daemon_, nullptr, WNOHANG) == 0) {
        kill(daemon_, SIGTERM);
        waitpid(daemon_, nullptr, 0);
      }
    }
    kill(xvfb_, SIGTERM);
    waitpid(xvfb_, nullptr, 0);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // The daemon as the test user (root may not run hacks), configured with this hack alone,
  // started with -root and the options given, and the user's "Grab desktop images" setting.
  void Start_Daemon(const std::string& options = "", bool grab_desktop = true) {
    // The test's own folder is the daemon's home, so runs side by side never share settings.
    const std::string home = folder_;
    std::vector<std::string> as_user;
    if (geteuid() == 0) {
      const passwd* user = getpwnam(Daemon_User);
      ASSERT_TRUE(user) << "no user " << Daemon_User << ": scripts/setup.sh makes it";
      as_user = {"runuser", "-u", Daemon_User, "--"};
      // The daemon writes its log here.
      ASSERT_EQ(chown(folder_.c_str(), user->pw_uid, user->pw_gid), 0);
    }
    const std::string settings = home + "/.xscreensaver";
    {
      std::ofstream out(settings);
      out << "mode: one\nselected: 0\ntimeout: 0:30:00\nlock: False\nfade: False\n"
             "unfade: False\nsplash: False\ngrabDesktopImages: "
          << (grab_desktop ? "True" : "False") << "\n"
             // The daemon lowers its hacks' priority by 10 by default; on a loaded machine that
             // starves the hack for seconds, and the test would wait long for its ebbs.
             "nice: 0\n"
             "programs: " << hack_ << " -root " << options << " \\n\n";
    }
    if (geteuid() == 0) {
      const passwd* user = getpwnam(Daemon_User);
      ASSERT_EQ(chown(settings.c_str(), user->pw_uid, user->pw_gid), 0);
    }
    std::vector<std::string> words = as_user;
    for (const std::string& word :
         {std::string("env"), "DISPLAY=" + display_, "HOME=" + home, std::string("xscreensaver"),
          std::string("--no-splash"), std::string("--verbose"), std::string("--log"),
          folder_ + "/daemon.log"})
      words.push_back(word);
    daemon_ = Spawn(words);
    ASSERT_GT(daemon_, 0);
    const double end = Clock_Now() + 30;
    while (Command_Run({"xscreensaver-command", "-time"}) != 0) {
      ASSERT_LT(Clock_Now(), end) << "the daemon does not answer";
      usleep(50000);
    }
  }

  // The hack's process, once the daemon has started it.
  pid_t Hack(double seconds) {
    const double end = Clock_Now() + seconds;
    do {
      for (const pid_t pid : Descendants(daemon_))
        if (First_Argument(pid) == hack_ && Alive(pid)) return pid;
      usleep(20000);
    } while (Clock_Now() < end);
    return -1;
  }

  const std::string& Folder() const { return folder_; }

  std::string Log() const {
    std::ifstream in(folder_ + "/daemon.log");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  pid_t xvfb_ = -1, daemon_ = -1;
  std::string display_, folder_, hack_;
};

// Where a pixel of the shimmered desktop came from: the desktop's colours tell their places.
bool Near_Its_Place(Rgb color, int x, int y) {
  const int sx = static_cast<int>(color & 0xFF) + 256 * static_cast<int>((color >> 19) & 7);
  const int sy = static_cast<int>((color >> 8) & 0xFF) + 256 * static_cast<int>((color >> 16) & 7);
  return ((color >> 16) & 0x80) && std::abs(sx - x) <= 8 && std::abs(sy - y) <= 8;
}

void Ppm_Write(const std::string& path, const std::vector<Rgb>& pixels) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << Width << " " << Height << "\n255\n";
  for (const Rgb p : pixels)
    out << static_cast<char>(p & 0xFF) << static_cast<char>((p >> 8) & 0xFF)
        << static_cast<char>((p >> 16) & 0xFF);
}

// The desktop the user leaves: the root window's picture, every pixel telling its place.
Window Desktop_Leave(X_World& world) {
  const Window root = world.platform->session.root;
  const Pixmap desktop = world.platform->session.Create_Pixmap(Width, Height);
  world.Put(desktop, Width, Height, saver_cases::Desktop_Color);
  XSetWindowBackgroundPixmap(world.display, root, desktop);
  XClearWindow(world.display, root);
  XSync(world.display, False);
  return root;
}

TEST(Hack_Under_The_Daemon, Activated_Shimmers_The_Desktop_Deactivated_Ends_Within_Two_Seconds) {
  Daemon_World daemon;
  X_World world;
  const Window root = Desktop_Leave(world);
  ASSERT_EQ(Pixels_Unlike(world, root, Width, Height, saver_cases::Desktop_Color), 0);

  daemon.Start_Daemon();
  if (HasFatalFailure()) return;
  ASSERT_EQ(Command_Run({"xscreensaver-command", "-activate"}), 0);
  const pid_t hack = daemon.Hack(30);
  ASSERT_GT(hack, 0) << daemon.Log();

  long moved = 0, astray = Width * Height;
  std::vector<Rgb> frame;
  const double end = Clock_Now() + 30;
  while (Clock_Now() < end && (moved < Width * Height / 4 || astray > 0)) {
    frame = world.Pixels(root, 0, 0, Width, Height);
    moved = astray = 0;
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < Width; ++x) {
        const Rgb shown = frame[static_cast<std::size_t>(y) * Width + x];
        if (shown != saver_cases::Desktop_Color(x, y)) ++moved;
        if (!Near_Its_Place(shown, x, y)) ++astray;
      }
  }
  Ppm_Write("daemon-shimmer.ppm", frame);
  EXPECT_GE(moved, Width * Height / 4) << "the screen does not shimmer";
  EXPECT_EQ(astray, 0) << "pixels that are no piece of the desktop within 8 pixels\n"
                       << daemon.Log();

  ASSERT_EQ(Command_Run({"xscreensaver-command", "-deactivate"}), 0);
  const double asked = Clock_Now();
  while (Alive(hack) && Clock_Now() - asked < 5) usleep(5000);
  const double took = Clock_Now() - asked;
  EXPECT_FALSE(Alive(hack));
  EXPECT_LT(took, 2.0) << "seconds from -deactivate to the hack's end";
  std::printf("the hack ended %.3f s after -deactivate\n", took);
}

// "Grab desktop images" off, as users set it so that a locked screen does not show their
// desktop: the screen shimmers, but with the built-in picture, and no piece of the desktop shows.
TEST(Hack_Under_The_Daemon, With_Desktop_Grabbing_Off_Shows_No_Desktop) {
  Daemon_World daemon;
  X_World world;
  const Window root = Desktop_Leave(world);

  daemon.Start_Daemon("", /*grab_desktop=*/false);
  if (HasFatalFailure()) return;
  ASSERT_EQ(Command_Run({"xscreensaver-command", "-activate"}), 0);
  const pid_t hack = daemon.Hack(30);
  ASSERT_GT(hack, 0) << daemon.Log();
  // Shimmering: the screen's pixels change from look to look.
  std::vector<Rgb> before = world.Pixels(root, 0, 0, Width, Height), frame;
  long changed = 0, near = 0;
  const double end = Clock_Now() + 30;
  while (Clock_Now() < end && changed < Width * Height / 20) {
    frame = world.Pixels(root, 0, 0, Width, Height);
    changed = near = 0;
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < Width; ++x) {
        const std::size_t at = static_cast<std::size_t>(y) * Width + x;
        if (frame[at] != before[at]) ++changed;
        if (Near_Its_Place(frame[at], x, y)) ++near;
      }
    before = frame;
  }
  Ppm_Write("daemon-private.ppm", frame);
  EXPECT_GE(changed, Width * Height / 20) << "the screen does not shimmer\n" << daemon.Log();
  EXPECT_LT(near, Width * Height / 100) << "pixels of the desktop on the screen";
  EXPECT_TRUE(Alive(hack));
}

// Over a folder of good and broken pictures with -sequential: the good ones in name order,
// round and round (the first ebbs may pass before the first look: what is seen is a run of the
// cycle 1, 3, 5), and the hack stays alive.
TEST(Hack_Under_The_Daemon, Shows_A_Folder_In_Name_Order_Past_The_Bad_Pictures) {
  Daemon_World daemon;
  X_World world;
  const std::string pictures = daemon.Folder() + "/pictures";
  std::filesystem::create_directory(pictures);
  chmod(pictures.c_str(), 0755);
  const auto solid = [](int n) { return [n](int x, int y) { return saver_cases::Picture_Color(n, x, y); }; };
  Bmp_Write(pictures + "/1.bmp", 640, 480, solid(1));
  Bytes_Write(pictures + "/2.jpg", "no picture");
  Bmp_Write(pictures + "/3.bmp", 300, 400, solid(3));
  Bytes_Write(pictures + "/4.gif", "GIF89a broken");
  Bmp_Write(pictures + "/5.BMP", 500, 500, solid(5));
  daemon.Start_Daemon("-directory " + pictures + " -sequential -delay 0");
  if (HasFatalFailure()) return;
  ASSERT_EQ(Command_Run({"xscreensaver-command", "-activate"}), 0);
  const pid_t hack = daemon.Hack(30);
  ASSERT_GT(hack, 0) << daemon.Log();
  const Window root = world.platform->session.root;
  std::vector<int> shown;
  const double end = Clock_Now() + 120;
  while (Clock_Now() < end && shown.size() < 4) {
    const Rgb centre = world.Pixel(root, Width / 2, Height / 2);
    // A picture's blue is 40 times its number; the desktop's and black are none of those.
    const int blue = static_cast<int>((centre >> 16) & 0xFF);
    const int picture = blue % 40 == 0 ? blue / 40 : 0;
    if (picture && (shown.empty() || shown.back() != picture)) shown.push_back(picture);
  }
  ASSERT_EQ(shown.size(), 4u) << daemon.Log();
  const std::vector<int> cycle = {1, 3, 5};
  const auto at = std::find(cycle.begin(), cycle.end(), shown[0]);
  ASSERT_NE(at, cycle.end()) << shown[0];
  for (std::size_t i = 0; i < shown.size(); ++i)
    EXPECT_EQ(shown[i], cycle[(static_cast<std::size_t>(at - cycle.begin()) + i) % 3])
        << "look " << i;
  EXPECT_TRUE(Alive(hack));
}

}  // namespace
}  // namespace plinvar::test
