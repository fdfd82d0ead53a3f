// The time of one picture staging of the real saver window on the win32 backend (Picture_Next:
// the file read, the system's loader, the picture box, the scaled copy into Master and Display
// staged at its place) for a 4000 x 3000 jpg fitted to a 1920 x 1080 screen, against the system
// loader's own bare load of the same file (OleLoadPicturePath, then the picture released). Once
// after a picture of the same size, once after one of another size, whose bitmaps cannot serve
// again. Goal: the staging takes at most 1.3 times the bare load.
// Then photos beyond the pixel limit: a 16000 x 12000 jpg (and a 200-megapixel one) staged
// fitted to the same screen in a probe process of its own, beside the 4000 x 3000 one, each
// with the time of the staging and the peak memory of the process read from /proc from outside
// it.
#include <olectl.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "catalogue/Play_Order.h"
#include "platform/win32/Win32_Platform.h"
#include "platform/win32/text.h"
#include "saver/Plinvar_A.h"
#include "support/file_bytes.h"
#include "support/pass_through_toolkit.h"
#include "support/picture_files.h"
#include "support/staging_probe.h"
#include "support/temp_folder.h"

namespace plinvar::win32 {
namespace {

constexpr int Rounds = 9;
constexpr double Goal = 1.3;
constexpr std::int32_t Screen_W = 1920, Screen_H = 1080;

double Seconds_Now() {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

struct Stop_Loop {};

// The real toolkit on a 1920 x 1080 screen, stopping the shimmer at its first pump: the
// stagings are then called one by one.
class Screen_Toolkit final : public testing::Pass_Through_Toolkit {
 public:
  explicit Screen_Toolkit(Toolkit& real) : Pass_Through_Toolkit(real) {}
  void Pump() override {
    real_.Pump();
    throw Stop_Loop{};
  }
  std::string Command_Line() override { return "/s"; }
  std::int32_t Screen_Width() override { return Screen_W; }
  std::int32_t Screen_Height() override { return Screen_H; }
};

// Something like a photograph for the encoder: smooth light and colour with a fine grain.
Rgb Photo(int x, int y) {
  const double fx = x / 4000.0, fy = y / 3000.0;
  const unsigned grain =
      (static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u) % 23;
  const auto channel = [&](double v) {
    return static_cast<int>(std::clamp(v * 235.0 + grain, 0.0, 255.0));
  };
  return Rgb_Of(channel(0.5 + 0.5 * std::sin(6 * fx + 2 * fy)), channel(fy * 0.8 + 0.1),
                channel(0.5 + 0.4 * std::cos(9 * fx * fy)));
}

double Bare_Load_Seconds(const std::wstring& path) {
  const double start = Seconds_Now();
  IPicture* picture = nullptr;
  const HRESULT loaded = OleLoadPicturePath(const_cast<LPOLESTR>(path.c_str()), nullptr, 0, 0,
                                            IID_IPicture, reinterpret_cast<void**>(&picture));
  if (SUCCEEDED(loaded) && picture) picture->Release();
  const double seconds = Seconds_Now() - start;
  if (FAILED(loaded)) {
    std::printf("bare load failed: %08lx\n", static_cast<unsigned long>(loaded));
    std::exit(1);
  }
  return seconds;
}

// The saver over a list of pictures, its load step (the first staging) done.
struct Saver_World {
  Win32_Platform real;
  Screen_Toolkit toolkit{real.toolkit};
  Platform seam{toolkit,     real.graphics,   real.profile, real.files,
                real.random, real.multimedia, real.shell,   real.pictures};
  Plinvar_B module;
  std::unique_ptr<Plinvar_A> saver;

  explicit Saver_World(const std::vector<std::string>& paths) {
    module.Image_On = 1;
    module.Size_Mode = 1;
    module.Bgm_Mode = 1;
    for (const auto& path : paths) module.File_Name.push_back(path);
    module.File_Count = static_cast<std::int16_t>(paths.size());
    module.Play_Order.assign(paths.size() + 1, 0);
    Order_Make(module, real.random);
    saver = std::make_unique<Plinvar_A>(module, seam, Saver_Launch{U'S', false});
    try {
      saver->Load();
    } catch (const Stop_Loop&) {
    }
  }
  double Staging_Seconds() {
    const double start = Seconds_Now();
    saver->Picture_Next();
    return Seconds_Now() - start;
  }
};

struct Figures {
  double bare, staging;
};

// Best of the rounds, bare loads and stagings taken in turn. With `between`, a picture of
// another size is staged before each timed staging, so that no bitmap of the last staging
// can serve again.
Figures Measure(const char* title, const std::string& photo, const std::string& between) {
  Saver_World world(between.empty() ? std::vector<std::string>{photo}
                                    : std::vector<std::string>{photo, between});
  const std::wstring wide = Wide_Of(photo);
  std::vector<double> bare, staging;
  for (int round = 0; round < Rounds; ++round) {
    bare.push_back(Bare_Load_Seconds(wide));
    if (!between.empty()) world.saver->Picture_Next();
    staging.push_back(world.Staging_Seconds());
    std::printf("%s, round %d: bare load %.1f ms, staging %.1f ms\n", title, round + 1,
                bare.back() * 1e3, staging.back() * 1e3);
  }
  return {*std::min_element(bare.begin(), bare.end()),
          *std::min_element(staging.begin(), staging.end())};
}

// Best of three probe stagings of each photo fitted to the screen: the time of the staging
// and the peak memory of its process.
int Large_Photos(const testing::Temp_Folder& folder) {
  constexpr int Probe_Rounds = 3;
  const struct {
    int width, height;
  } photos[] = {{4000, 3000}, {16000, 12000}, {16320, 12240}};
  std::printf("photos staged fitted to %d x %d in a process of their own, best of %d:\n",
              Screen_W, Screen_H, Probe_Rounds);
  for (const auto& p : photos) {
    const std::string path = folder.path + "\\large " + std::to_string(p.width) + ".jpg";
    const auto paint = [&p](int x, int y) { return Photo(x * 4000 / p.width, y * 3000 / p.height); };
    const std::string jpg = testing::Jpg_Bytes(p.width, p.height, paint);
    if (jpg.empty() || !testing::File_Bytes_Put(path, jpg)) {
      std::printf("could not make the %d x %d picture\n", p.width, p.height);
      return 1;
    }
    double best = 1e9;
    long peak = 0, before = 0;
    for (int round = 0; round < Probe_Rounds; ++round) {
      const auto r = testing::Probe_Staging(path, 1, Screen_W, Screen_H);
      if (!r) {
        std::printf("the probe did not stage the %d x %d picture\n", p.width, p.height);
        return 1;
      }
      best = std::min(best, r->seconds);
      peak = std::max(peak, r->peak_kib);
      before = r->peak_before_kib;
    }
    std::printf("  %5d x %5d (%5.1f megapixels, %9zu bytes): staging %7.1f ms, peak memory %7.1f MiB"
                " (%5.1f MiB before it)\n",
                p.width, p.height, p.width * double(p.height) / 1e6, jpg.size(), best * 1e3,
                peak / 1024.0, before / 1024.0);
  }
  return 0;
}

int Bench() {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const testing::Temp_Folder folder(L"plinvar_staging_bench");
  const std::string photo = folder.path + "\\photo.jpg";
  const std::string portrait = folder.path + "\\portrait.jpg";
  const std::string jpg = testing::Jpg_Bytes(4000, 3000, Photo);
  if (jpg.empty() || !testing::File_Bytes_Put(photo, jpg) ||
      !testing::File_Bytes_Put(portrait, testing::Jpg_Bytes(3000, 4000, Photo))) {
    std::printf("could not make the pictures\n");
    return 1;
  }
  const Figures same = Measure("one size", photo, "");
  const Figures mixed = Measure("sizes mixed", photo, portrait);
  std::printf(
      "best of %d rounds, a 4000 x 3000 jpg of %zu bytes fitted to %d x %d (shown 1920 x 1440):\n",
      Rounds, jpg.size(), Screen_W, Screen_H);
  for (const auto& [name, f] : {std::pair{"after a picture of its size   ", same},
                                std::pair{"after a 3000 x 4000 picture   ", mixed}}) {
    const double ratio = f.staging / f.bare;
    std::printf("  %s bare load %7.1f ms, staging %7.1f ms, ratio %.3f (goal %.2f or less: %s)\n",
                name, f.bare * 1e3, f.staging * 1e3, ratio, Goal, ratio <= Goal ? "met" : "missed");
  }
  return Large_Photos(folder);
}

}  // namespace
}  // namespace plinvar::win32

int main() { return plinvar::win32::Bench(); }
