// A console reporter that also prints, for each pair of benchmarks named "X/..." and
// "X_Reference/...", how many times slower the first is than the second. With repetitions the
// medians are set against each other, so that a run slowed by the machine does not decide
// (run with --benchmark_repetitions=N --benchmark_enable_random_interleaving=true).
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
    for (const auto& run : runs) {
      if (run.error_occurred) continue;
      const std::string name = run.run_name.str();
      if (run.run_type == Run::RT_Iteration) last_[name] = run.GetAdjustedRealTime();
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        median_[name] = run.GetAdjustedRealTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    auto time_of = [this](const std::string& name) {
      const auto median = median_.find(name);
      if (median != median_.end()) return median->second;
      const auto last = last_.find(name);
      return last != last_.end() ? last->second : 0.0;
    };
    std::map<std::string, double> names = last_;
    names.insert(median_.begin(), median_.end());
    for (const auto& [name, time] : names) {
      const auto slash = name.find('/');
      const std::string head = name.substr(0, slash);
      const std::string tail = slash == std::string::npos ? "" : name.substr(slash);
      const double reference = time_of(head + "_Reference" + tail);
      if (reference > 0)
        std::printf("ratio %-40s %.3f x %s_Reference%s\n", name.c_str(), time_of(name) / reference,
                    head.c_str(), median_.count(name) ? " (medians)" : "");
    }
  }

 private:
  std::map<std::string, double> last_, median_;
};

}  // namespace plinvar

#define PLINVAR_BENCHMARK_MAIN()                                 \
  int main(int argc, char** argv) {                              \
    benchmark::Initialize(&argc, argv);                          \
    plinvar::Ratio_Reporter reporter;                            \
    benchmark::RunSpecifiedBenchmarks(&reporter);                \
    benchmark::Shutdown();                                       \
    return 0;                                                    \
  }
