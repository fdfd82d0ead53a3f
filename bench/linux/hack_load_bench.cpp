// The real hack on the screen of DISPLAY as the daemon runs it, measured from outside through
// /proc: the processor time of the hack and of the X server (PLINVAR_XVFB_PID) over 20 s at the
// default delay, against XScreenSaver's own paced `distort -root` on the same screen (goal:
// at most 0.15 of a core for both together); another client's round trip beside it; how long a
// picture of a folder stays before the next (goal: 15 s or more); and the peak memory of the
// hack and the growth of the server while a photo of 16000 x 12000 (192 megapixels) is fitted
// (goals: 200 MB and 64 MB).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/x11/X11_Toolkit.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace {

using plinvar::x11::Seconds_Now;

pid_t Start(std::vector<std::string> words, const std::string& home) {
  std::vector<std::string> environment = {"HOME=" + home};
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("HOME=", 0) != 0) environment.push_back(*e);
  std::vector<char*> argv, envp;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  for (auto& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

void Stop(pid_t pid) {
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

// utime + stime, in seconds.
double Cpu_Seconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  const auto close = line.rfind(')');
  if (close == std::string::npos) return 0;
  std::vector<std::string> fields;
  std::string field;
  for (std::size_t i = close + 2; i <= line.size(); ++i)
    if (i == line.size() || line[i] == ' ') {
      fields.push_back(field);
      field.clear();
    } else {
      field += line[i];
    }
  // Fields from the state on: utime is the 14th field of the line, the 12th here.
  return (std::atof(fields[11].c_str()) + std::atof(fields[12].c_str())) / sysconf(_SC_CLK_TCK);
}

long Status_Kb(pid_t pid, const char* key) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::string(key).size());
  return 0;
}

void Sleep_Until(double when) {
  for (double now = Seconds_Now(); now < when; now = Seconds_Now())
    usleep(static_cast<useconds_t>(std::min(0.1, when - now) * 1e6));
}

// Cores taken by a program and the server together over `seconds`, after a second to start.
double Cores(const std::vector<std::string>& program, pid_t server, const std::string& home,
             double seconds) {
  const pid_t pid = Start(program, home);
  Sleep_Until(Seconds_Now() + 1);
  const double start = Seconds_Now(), own = Cpu_Seconds(pid), served = Cpu_Seconds(server);
  Sleep_Until(start + seconds);
  const double took = Cpu_Seconds(pid) - own, serving = Cpu_Seconds(server) - served;
  const double elapsed = Seconds_Now() - start;
  Stop(pid);
  std::printf("    %-40s %.3f cores (program %.3f, X server %.3f)\n", program[0].c_str(),
              (took + serving) / elapsed, took / elapsed, serving / elapsed);
  return (took + serving) / elapsed;
}

// Another client's round trip to the server while the hack runs at the default delay: how long
// the unlock dialog waits for an answer.
void Round_Trips(const std::string& home) {
  const auto mean_ms = [] {
    ::Display* display = XOpenDisplay(nullptr);
    constexpr int Trips = 500;
    const double start = Seconds_Now();
    for (int i = 0; i < Trips; ++i) XSync(display, False);
    const double ms = (Seconds_Now() - start) * 1000 / Trips;
    XCloseDisplay(display);
    return ms;
  };
  const double alone = mean_ms();
  const pid_t pid = Start({PLINVAR_HACK, "-root"}, home);
  Sleep_Until(Seconds_Now() + 1);
  const double beside = mean_ms();
  Stop(pid);
  std::printf("  another client's round trip: %.3f ms alone, %.3f ms beside the hack\n", alone, beside);
}

void Bmp_Write(const std::string& path, int width, int height, unsigned char blue) {
  const std::uint32_t row = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
  std::ofstream out(path, std::ios::binary);
  const auto le = [&](std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  out << "BM";
  le(54 + row * height, 4), le(0, 4), le(54, 4), le(40, 4), le(width, 4), le(height, 4);
  le(1, 2), le(24, 2), le(0, 4), le(row * height, 4), le(2835, 4), le(2835, 4), le(0, 4), le(0, 4);
  std::string line(row, '\0');
  for (int x = 0; x < width; ++x) line[3 * x] = static_cast<char>(blue);
  for (int y = 0; y < height; ++y) out << line;
}

void Jpeg_Write(const std::string& path, int width, int height) {
  std::FILE* encoder = popen(("cjpeg -quality 90 > '" + path + "'").c_str(), "w");
  std::fprintf(encoder, "P6\n%d %d\n255\n", width, height);
  std::string row(static_cast<std::size_t>(width) * 3, '\0');
  for (int x = 0; x < width; ++x) row[3 * x + (x * 3 / width)] = static_cast<char>(200);
  for (int y = 0; y < height; ++y) std::fwrite(row.data(), 1, row.size(), encoder);
  pclose(encoder);
}

// The seconds between the first two changes of picture seen at the screen's centre.
double Dwell(const std::string& folder, const std::string& home) {
  ::Display* display = XOpenDisplay(nullptr);
  const Window root = DefaultRootWindow(display);
  const int cx = DisplayWidth(display, 0) / 2, cy = DisplayHeight(display, 0) / 2;
  const pid_t pid = Start({PLINVAR_HACK, "-root", "-directory", folder}, home);
  const auto blue = [&]() {
    XImage* image = XGetImage(display, root, cx, cy, 1, 1, AllPlanes, ZPixmap);
    const unsigned long pixel = image ? XGetPixel(image, 0, 0) & 0xFF : 0;
    if (image) XDestroyImage(image);
    return pixel;
  };
  std::vector<double> changes;
  unsigned long shown = 0;
  const double end = Seconds_Now() + 120;
  while (changes.size() < 3 && Seconds_Now() < end) {
    const unsigned long now = blue();
    if ((now == 40 || now == 80) && now != shown) {
      if (shown) changes.push_back(Seconds_Now());
      shown = now;
    }
    usleep(20000);
  }
  Stop(pid);
  XCloseDisplay(display);
  return changes.size() >= 2 ? changes[1] - changes[0] : 0;
}

void Photo(const std::string& path, pid_t server, const std::string& home) {
  const std::string folder = std::filesystem::path(path).parent_path();
  const long server_before = Status_Kb(server, "VmRSS:");
  const pid_t pid = Start({PLINVAR_HACK, "-root", "-directory", folder}, home);
  long server_peak = server_before;
  const double end = Seconds_Now() + 8;
  while (Seconds_Now() < end) {
    server_peak = std::max(server_peak, Status_Kb(server, "VmRSS:"));
    usleep(20000);
  }
  const long hack_peak = Status_Kb(pid, "VmHWM:");
  Stop(pid);
  std::printf("    %-40s hack peak %.1f MB (goal 200 or less), X server +%.1f MB (goal 64 or less)\n",
              std::filesystem::path(path).filename().c_str(), hack_peak / 1024.0,
              (server_peak - server_before) / 1024.0);
}

}  // namespace

int main() {
  const char* server_text = std::getenv("PLINVAR_XVFB_PID");
  if (!server_text || !XOpenDisplay(nullptr)) {
    std::fprintf(stderr, "hack_load_bench: needs DISPLAY and PLINVAR_XVFB_PID (scripts/bench.sh)\n");
    return 1;
  }
  const pid_t server = std::atoi(server_text);
  const std::string work = (std::filesystem::temp_directory_path() / "plinvar-load-bench").string();
  std::filesystem::remove_all(work);
  std::filesystem::create_directories(work + "/home");
  std::filesystem::create_directories(work + "/two");
  std::filesystem::create_directories(work + "/photo");
  { std::ofstream(work + "/home/.xscreensaver") << "grabDesktopImages: True\n"; }
  const std::string home = work + "/home";

  std::printf("  processor time over 20 s, 1024 x 768, at the default delay:\n");
  const double hack = Cores({PLINVAR_HACK, "-root"}, server, home, 20);
  const double distort = Cores({"/usr/libexec/xscreensaver/distort", "-root"}, server, home, 20);
  std::printf("    hack + X server %.3f cores (goal 0.15 or less: %s); %.2f times distort's\n", hack,
              hack <= 0.15 ? "met" : "missed", hack / distort);

  Round_Trips(home);

  Bmp_Write(work + "/two/1.bmp", 640, 480, 40);
  Bmp_Write(work + "/two/2.bmp", 640, 480, 80);
  const double dwell = Dwell(work + "/two", home);
  std::printf("  a picture of a folder stays %.1f s (goal 15 or more: %s)\n", dwell,
              dwell >= 15 ? "met" : "missed");

  std::printf("  a photo of 16000 x 12000 (192 megapixels) fitted to 1024 x 768:\n");
  Jpeg_Write(work + "/photo/16000x12000.jpg", 16000, 12000);
  Photo(work + "/photo/16000x12000.jpg", server, home);
  std::filesystem::remove_all(work);
  return 0;
}
