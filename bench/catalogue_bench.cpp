// The image list and the play order at their largest, 32,767 pictures, on the memory backend:
// the scan with its sort beside one bare listing of the same folder, and the random order
// beside a plain std::shuffle of as many indexes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <optional>
#include <random>
#include <vector>

#include "bench/Ratio_Reporter.h"
#include "catalogue/File_List.h"
#include "catalogue/Play_Order.h"
#include "platform/memory/Memory_Files.h"
#include "platform/memory/Memory_Random.h"

namespace plinvar {
namespace {

constexpr int Full = 32767;

// One folder of matching pictures, added in a shuffled order so the sort has work to do.
memory::Memory_Files& Full_Folder() {
  static memory::Memory_Files files;
  static const bool made = [] {
    std::vector<int> numbers(Full);
    std::iota(numbers.begin(), numbers.end(), 0);
    std::shuffle(numbers.begin(), numbers.end(), std::mt19937(1));
    char name[64];
    for (const int n : numbers) {
      std::snprintf(name, sizeof name, "C:\\Pictures\\Holiday %05d.jpg", n);
      files.File_Add(name, Attribute::Archive);
    }
    return true;
  }();
  benchmark::DoNotOptimize(made);
  return files;
}

void Scan_Sort(benchmark::State& state) {
  auto& files = Full_Folder();
  Plinvar_B module;
  module.Kind_On = {0, 0, 1, 0};
  for (auto _ : state) {
    File_List_Make(module, files, "C:\\Pictures");
    benchmark::DoNotOptimize(module.File_Name.data());
  }
  if (module.File_Count != Full) state.SkipWithError("the scan missed pictures");
}

// What the scan is measured against: the names of the folder and nothing else, one listing of
// the pattern, each name taken.
void Scan_Sort_Reference(benchmark::State& state) {
  auto& files = Full_Folder();
  std::string name;
  std::optional<std::uint32_t> word;
  long names = 0;
  for (auto _ : state) {
    names = 0;
    const auto listing = files.List("C:\\Pictures\\*.jpg", Attribute::Normal);
    while (listing->Next(name, word) == Listing_Status::Name) ++names;
    benchmark::DoNotOptimize(names);
  }
  if (names != Full) state.SkipWithError("the listing missed names");
}

void Order_Random(benchmark::State& state) {
  const auto n = static_cast<std::int16_t>(state.range(0));
  Plinvar_B module;
  module.File_Count = n;
  module.Order_Mode = 1;
  module.Play_Order.assign(static_cast<std::size_t>(n) + 1, 0);
  memory::Memory_Random random(1);
  for (auto _ : state) {
    Order_Make(module, random);
    benchmark::DoNotOptimize(module.Play_Order.data());
  }
}

void Order_Random_Reference(benchmark::State& state) {
  const auto n = static_cast<std::int16_t>(state.range(0));
  std::vector<std::int16_t> order(static_cast<std::size_t>(n));
  std::mt19937 generator(1);
  for (auto _ : state) {
    std::iota(order.begin(), order.end(), std::int16_t{1});
    std::shuffle(order.begin(), order.end(), generator);
    benchmark::DoNotOptimize(order.data());
  }
}

BENCHMARK(Scan_Sort)->Repetitions(9)->Unit(benchmark::kMillisecond);
BENCHMARK(Scan_Sort_Reference)->Repetitions(9)->Unit(benchmark::kMillisecond);
BENCHMARK(Order_Random)->Arg(Full)->Repetitions(9)->Unit(benchmark::kMicrosecond);
BENCHMARK(Order_Random_Reference)->Arg(Full)->Repetitions(9)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace plinvar

// The repetitions of each benchmark and of its reference run in random turns, so that a stretch
// in which the machine runs slower weighs on both alike; a flag given on the command line wins.
int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  char interleaved[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleaved);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  plinvar::Ratio_Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
