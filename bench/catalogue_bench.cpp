// The image list and the play order at their largest, 32,767 pictures, on the memory backend:
// the scan with its sort beside one bare listing of the same folder, and the random order
// beside a plain std::shuffle of as many indexes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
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
  state.counters["listings"] = 3;  // the argument only names the reference it is set against
}

// Against what the scan is measured. With `calls` 0: the names of the folder and nothing else,
// one listing of the pattern, each name taken. With `calls` 1: every platform call the scan
// cannot do without, its three listings (one per attribute pass) and a read of each name's word,
// so that what remains of the ratio is the scan's own work: paths, list and sort.
void Scan_Sort_Reference(benchmark::State& state) {
  auto& files = Full_Folder();
  const bool calls = state.range(0) != 0;
  const std::string prefix = "C:\\Pictures\\";
  std::string name, path;
  long names = 0;
  for (auto _ : state) {
    names = 0;
    for (const std::uint32_t pass : {0u, 32u, 1u}) {
      const auto listing = files.List("C:\\Pictures\\*.jpg", pass);
      while (listing->Next(name) == Listing_Status::Name) {
        ++names;
        if (calls) {
          path.assign(prefix).append(name);
          benchmark::DoNotOptimize(files.Attributes(path));
        }
      }
      if (!calls) break;
    }
    benchmark::DoNotOptimize(names);
  }
  if (names != (calls ? 3 : 1) * Full) state.SkipWithError("the listing missed names");
  state.counters["listings"] = calls ? 3 : 1;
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

BENCHMARK(Scan_Sort)->ArgName("calls")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Scan_Sort_Reference)->ArgName("calls")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Order_Random)->Arg(Full)->Unit(benchmark::kMicrosecond);
BENCHMARK(Order_Random_Reference)->Arg(Full)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace plinvar

PLINVAR_BENCHMARK_MAIN()
