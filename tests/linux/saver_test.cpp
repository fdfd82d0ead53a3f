// The shared table of saver runs on the X11 backend: the saver is handed a window of the test
// whose picture is the desktop, as a host hands the hack a window by its id.
#include <gtest/gtest.h>

#include "tests/shared/saver_cases.h"

#include "support/picture_files.h"
#include "support/x_world.h"

namespace plinvar::test {
namespace {

using saver_cases::Saver_Case;

class X11_Saver_Driver final : public saver_cases::Saver_Driver {
 public:
  explicit X11_Saver_Driver(const Saver_Case& c)
      : window_(Window_For(c)), world_(window_) {
    for (std::size_t i = 0; i < c.pictures.size(); ++i) {
      const int n = static_cast<int>(i) + 1;
      Bmp_Write(folder_ / c.pictures[i].name, c.pictures[i].width, c.pictures[i].height,
                [n](int x, int y) { return saver_cases::Picture_Color(n, x, y); });
    }
  }
  ~X11_Saver_Driver() override { XDestroyWindow(host_, window_); XCloseDisplay(host_); }
  Toolkit& toolkit() override { return world_.platform->toolkit; }
  Graphics& graphics() override { return world_.platform->graphics; }
  Files& files() override { return world_.platform->files; }
  Pictures& pictures() override { return world_.platform->pictures; }
  Platform With(Toolkit& toolkit, Random& random) override {
    auto& p = *world_.platform;
    return Platform{toolkit, p.graphics, p.profile, p.files, random, p.multimedia, p.shell, p.pictures};
  }
  std::string Folder() override { return folder_.Path(); }
  std::vector<Rgb> Pixels(Dc dc, int width, int height) override {
    const x11::Canvas& canvas = *x11::Canvas_Of(dc);
    return world_.Pixels(canvas.drawable, canvas.x, canvas.y, width, height);
  }

 private:
  Window Window_For(const Saver_Case& c) {
    host_ = XOpenDisplay(nullptr);
    if (!host_) throw std::runtime_error("no X display");
    return Test_Window(host_, c.width, c.height, saver_cases::Desktop_Color);
  }
  ::Display* host_ = nullptr;  // the host's connection: the window is the host's
  Window window_;
  X_World world_;
  Temp_Folder folder_;
};

class X11_Saver_Cases : public ::testing::TestWithParam<Saver_Case> {};

TEST_P(X11_Saver_Cases, Runs_As_On_Every_Backend) {
  X11_Saver_Driver driver(GetParam());
  saver_cases::Saver_Case_Run(GetParam(), driver);
}

INSTANTIATE_TEST_SUITE_P(Shared, X11_Saver_Cases, ::testing::ValuesIn(saver_cases::Saver_Cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace plinvar::test
