// The shared table of saver runs on the memory backend.
#include <gtest/gtest.h>

#include "platform/memory/Memory_Platform.h"
#include "tests/shared/saver_cases.h"

namespace plinvar {
namespace {

using saver_cases::Saver_Case;

// Builds a whole in-memory world from one case while it is constructed, so the screen, desktop and
// pictures are ready before the shared runner asks for any interface.
class Memory_Saver_Driver final : public saver_cases::Saver_Driver {
 public:
  explicit Memory_Saver_Driver(const Saver_Case& c) {
    world_.log.on = false;
    world_.toolkit.Set_Screen(c.width, c.height);
    for (std::int32_t y = 0; y < c.height; ++y)
      for (std::int32_t x = 0; x < c.width; ++x)
        world_.toolkit.desktop.Set(x, y, saver_cases::Desktop_Color(x, y));
    for (std::size_t i = 0; i < c.pictures.size(); ++i) {
      const auto& picture = c.pictures[i];
      const std::string path = Folder() + "\\" + picture.name;
      // Picture numbers start at 1. The lambda captures n by value because it may be called after
      // this pass of the loop is over.
      const int n = static_cast<int>(i) + 1;
      // The same path goes to both stores: one makes the file exist, the other gives it a size and
      // colours.
      world_.files.File_Add(path);
      world_.pictures.Picture_Add(path, picture.width, picture.height,
                                  [n](std::int32_t x, std::int32_t y) {
                                    return saver_cases::Picture_Color(n, x, y);
                                  });
    }
  }
  Toolkit& toolkit() override { return world_.toolkit; }
  Graphics& graphics() override { return world_.graphics; }
  Files& files() override { return world_.files; }
  Pictures& pictures() override { return world_.pictures; }
  // The caller supplies the toolkit and the random source; the remaining services come from
  // world_, so the result must not outlive this driver.
  Platform With(Toolkit& toolkit, Random& random) override {
    return Platform{toolkit,           world_.graphics, world_.profile, world_.files, random,
                    world_.multimedia, world_.shell,    world_.pictures};
  }
  std::string Folder() override { return "C:\\Pictures"; }
  std::vector<Rgb> Pixels(Dc dc, int width, int height) override {
    // The dc must belong to the memory backend, since the buffer found for it is dereferenced at
    // once.
    const memory::Pixel_Buffer& buffer = *memory::Buffer_Of(dc);
    std::vector<Rgb> pixels;
    // Row by row, so (x, y) sits at y * width + x. Places outside the buffer get a filler to keep
    // that index valid: asking 6 columns of a 4-wide buffer fills the last two of each row.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        pixels.push_back(x < buffer.width && y < buffer.height ? buffer.At(x, y) : 0xFFFFFFFF);
    return pixels;
  }

 private:
  memory::Memory_Platform world_;
};

class Memory_Saver_Cases : public ::testing::TestWithParam<Saver_Case> {};

TEST_P(Memory_Saver_Cases, Runs_As_On_Every_Backend) {
  Memory_Saver_Driver driver(GetParam());
  saver_cases::Saver_Case_Run(GetParam(), driver);
}

INSTANTIATE_TEST_SUITE_P(Shared, Memory_Saver_Cases, ::testing::ValuesIn(saver_cases::Saver_Cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace plinvar
