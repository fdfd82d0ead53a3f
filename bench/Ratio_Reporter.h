// A console reporter that also prints, for each pair of benchmarks named "X/..." and
// "X_Reference/...", how many times slower the first is than the second. With repetitions it
// compares the best run of each, the figure least disturbed by whatever else the machine does.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace plinvar {

class Ratio_Reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs)
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        const std::string name = run.run_name.str();
        const double time = run.GetAdjustedRealTime();
        const auto known = times_.find(name);
        if (known == times_.end() || time < known->second) times_[name] = time;
      }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [name, time] : times_) {
      const auto slash = name.find('/');
      const std::string head = name.substr(0, slash);
      const std::string tail = slash == std::string::npos ? "" : name.substr(slash);
      const auto reference = times_.find(head + "_Reference" + tail);
      if (reference != times_.end() && reference->second > 0)
        std::printf("ratio %-40s %.3f x %s_Reference\n", name.c_str(), time / reference->second,
                    head.c_str());
    }
  }

 private:
  std::map<std::string, double> times_;
};

// The benchmarks' main: every registered benchmark, reported with the ratios.
inline int Benchmark_Main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Ratio_Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace plinvar

#define PLINVAR_BENCHMARK_MAIN() \
  int main(int argc, char** argv) { return plinvar::Benchmark_Main(argc, argv); }
