// One frame of the shimmer through the seam on the memory backend, beside a loop that makes the
// same draws and the same 16 x 16 copies on bare buffers. The ratio is the cost of the seam.
// With --frames=N the program instead runs N frames of each at 1024 x 768 and nothing else, so
// that an instruction counter (scripts/bench.sh runs callgrind) can read one frame's cost of
// each: the wall time of so short a frame moves with the buffers' places in memory, the count
// of instructions does not.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "base/Numeric.h"
#include "bench/Ratio_Reporter.h"
#include "platform/memory/Memory_Platform.h"
#include "saver/Plinvar_A.h"

namespace plinvar {
namespace {

constexpr float Amplitude = 3.5f;

// The saver window after its load step, drawing frames at a fixed amplitude.
class Seam_Shimmer {
 public:
  Seam_Shimmer(std::int32_t width, std::int32_t height) {
    memory_.log.on = false;
    memory_.toolkit.Set_Screen(width, height, Rgb_Of(10, 20, 30));
    memory_.toolkit.Set_Command_Line("/s");
    module_.Bgm_Mode = 1;
    memory_.toolkit.End_At_Pump(1);
    try {
      saver_.Load();
    } catch (const memory::Process_Ended&) {
    }
    wave_.Wave_Amp = Amplitude;
  }

  // Out of line: the instruction count collects inside this function only.
  [[gnu::noinline]] void Seam_Frame() {
    saver_.Draw_Frame(wave_);
    memory_.toolkit.Pump();
  }

  std::size_t Blocks() const { return saver_.Block_Grid.size(); }

 private:
  memory::Memory_Platform memory_;
  Plinvar_B module_;
  Platform platform_ = memory_.Seam();
  Plinvar_A saver_{module_, platform_, Saver_Launch{U'S', false}};
  Wave_State wave_;
};

// The same work with nothing between the loop and the pixels: the draws inline, the copies
// straight between two buffers with the same clipped row copy the memory surfaces use.
class Reference_Shimmer {
 public:
  Reference_Shimmer(std::int32_t width, std::int32_t height)
      : last_column_(static_cast<int>(std::nearbyint(width / 16.0))),
        last_row_(static_cast<int>(std::nearbyint(height / 16.0))),
        blocks_(static_cast<std::size_t>(last_column_ + 1) * (last_row_ + 1)) {
    master_.Reset(width, height, Rgb_Of(10, 20, 30));
    display_.Reset(width, height, 0);
  }

  [[gnu::noinline]] void Reference_Frame() {
    auto range = [this](float low, float high) {
      return static_cast<float>(double(low) +
                                double(generator_.Next()) * (double(high) - low + 1.0));
    };
    Block_Info* b = blocks_.data();
    for (int c = 0; c <= last_column_; ++c)
      for (int r = 0; r <= last_row_; ++r, ++b) {
        b->X = float(c * 16);
        b->Y = float(r * 16);
        b->DX = range(-Amplitude, Amplitude);
        b->DY = range(-Amplitude, Amplitude);
        display_.Copy_From(master_, Int32_Nearest(double(b->X) + b->DX),
                           Int32_Nearest(double(b->Y) + b->DY), 16, 16, c * 16, r * 16);
      }
    benchmark::DoNotOptimize(display_.pixels.data());
    benchmark::ClobberMemory();
  }

 private:
  int last_column_, last_row_;
  std::vector<Block_Info> blocks_;
  memory::Pixel_Buffer master_, display_;
  Single_Generator generator_{1};
};

void Shimmer_Frame(benchmark::State& state) {
  Seam_Shimmer shimmer(static_cast<std::int32_t>(state.range(0)),
                       static_cast<std::int32_t>(state.range(1)));
  for (auto _ : state) shimmer.Seam_Frame();
  state.counters["blocks"] = static_cast<double>(shimmer.Blocks());
}

void Shimmer_Frame_Reference(benchmark::State& state) {
  Reference_Shimmer shimmer(static_cast<std::int32_t>(state.range(0)),
                            static_cast<std::int32_t>(state.range(1)));
  for (auto _ : state) shimmer.Reference_Frame();
}

BENCHMARK(Shimmer_Frame)
    ->Args({1024, 768})
    ->Args({1920, 1080})
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Shimmer_Frame_Reference)
    ->Args({1024, 768})
    ->Args({1920, 1080})
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);

// N frames of each at 1024 x 768, nothing measured here.
void Count_Frames(long frames) {
  Seam_Shimmer seam(1024, 768);
  Reference_Shimmer reference(1024, 768);
  for (long i = 0; i < frames; ++i) seam.Seam_Frame();
  for (long i = 0; i < frames; ++i) reference.Reference_Frame();
}

}  // namespace
}  // namespace plinvar

int main(int argc, char** argv) {
  constexpr std::string_view Frames_Flag = "--frames=";
  if (argc == 2 && std::string_view(argv[1]).starts_with(Frames_Flag)) {
    plinvar::Count_Frames(std::atol(argv[1] + Frames_Flag.size()));
    return 0;
  }
  return plinvar::Benchmark_Main(argc, argv);
}
