// One frame of the shimmer through the seam on the memory backend, beside a loop that makes the
// same draws and the same 16 x 16 copies on bare buffers. The ratio is the cost of the seam.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "bench/Ratio_Reporter.h"
#include "platform/memory/Memory_Platform.h"
#include "saver/Plinvar_A.h"
#include "base/Numeric.h"

namespace plinvar {
namespace {

constexpr float Amplitude = 3.5f;

void Shimmer_Frame(benchmark::State& state) {
  const auto width = static_cast<std::int32_t>(state.range(0));
  const auto height = static_cast<std::int32_t>(state.range(1));
  memory::Memory_Platform memory;
  memory.log.on = false;
  memory.toolkit.Set_Screen(width, height, Rgb_Of(10, 20, 30));
  memory.toolkit.Set_Command_Line("/s");
  Plinvar_B module;
  module.Bgm_Mode = 1;
  Platform platform = memory.Seam();
  Plinvar_A saver(module, platform, Saver_Launch{U'S', false});
  memory.toolkit.End_At_Pump(1);
  try {
    saver.Load();
  } catch (const memory::Process_Ended&) {
  }
  Wave_State wave;
  wave.Wave_Amp = Amplitude;
  for (auto _ : state) {
    saver.Draw_Frame(wave);
    memory.toolkit.Pump();
  }
  state.counters["blocks"] = static_cast<double>(saver.Block_Grid.size());
}

// The same work with nothing between the loop and the pixels: the draws inline, the copies
// straight between two buffers with the same clipped row copy the memory surfaces use.
void Shimmer_Frame_Reference(benchmark::State& state) {
  const auto width = static_cast<std::int32_t>(state.range(0));
  const auto height = static_cast<std::int32_t>(state.range(1));
  memory::Pixel_Buffer master, display;
  master.Reset(width, height, Rgb_Of(10, 20, 30));
  display.Reset(width, height, 0);
  const int last_column = static_cast<int>(std::nearbyint(width / 16.0));
  const int last_row = static_cast<int>(std::nearbyint(height / 16.0));
  std::vector<Block_Info> blocks(static_cast<std::size_t>(last_column + 1) * (last_row + 1));
  Single_Generator generator(1);
  auto range = [&](float low, float high) {
    return static_cast<float>(double(low) + double(generator.Next()) * (double(high) - low + 1.0));
  };
  for (auto _ : state) {
    Block_Info* b = blocks.data();
    for (int c = 0; c <= last_column; ++c)
      for (int r = 0; r <= last_row; ++r, ++b) {
        b->X = float(c * 16);
        b->Y = float(r * 16);
        b->DX = range(-Amplitude, Amplitude);
        b->DY = range(-Amplitude, Amplitude);
        display.Copy_From(master, Int32_Nearest(double(b->X) + b->DX),
                          Int32_Nearest(double(b->Y) + b->DY), 16, 16, c * 16, r * 16);
      }
    benchmark::DoNotOptimize(display.pixels.data());
    benchmark::ClobberMemory();
  }
}

BENCHMARK(Shimmer_Frame)->Args({1024, 768})->Args({1920, 1080})->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Shimmer_Frame_Reference)->Args({1024, 768})->Args({1920, 1080})->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace plinvar

PLINVAR_BENCHMARK_MAIN()
