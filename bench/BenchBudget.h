#pragma once
// Budgets of the bench programs: each program names the benchmarks that have one, and
// after the usual table prints one line per budget with the figure, the budget and
// their ratio, e.g.
//   budget BM_EngineFrame: 212.4 us per frame vs 500 us (42 %) ok
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace BenchBudget {

struct Budget {
  std::string benchmark;  // the run's name, arguments included ("BM_X/3")
  double limit;           // in `unit` per iteration
  benchmark::TimeUnit unit;
  std::string per;        // what one iteration is ("frame", "step", ...)
};

inline std::vector<Budget>& All() {
  static std::vector<Budget> budgets;
  return budgets;
}

inline bool Add(std::string benchmark, double limit, benchmark::TimeUnit unit, std::string per) {
  All().push_back({std::move(benchmark), limit, unit, std::move(per)});
  return true;
}

inline const char* UnitName(benchmark::TimeUnit unit) {
  switch (unit) {
    case benchmark::kNanosecond: return "ns";
    case benchmark::kMicrosecond: return "us";
    case benchmark::kMillisecond: return "ms";
    default: return "s";
  }
}

// The console table as usual, and each run's wall time per iteration in seconds.
class Reporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, as the library's own main does.
  Reporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      seconds_[run.benchmark_name()] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
  }
  // One line per budget; returns how many were over.
  int PrintBudgets() const {
    int over = 0;
    for (const Budget& b : All()) {
      auto found = seconds_.find(b.benchmark);
      if (found == seconds_.end()) {
        std::printf("budget %s: not run\n", b.benchmark.c_str());
        continue;
      }
      double figure = found->second * benchmark::GetTimeUnitMultiplier(b.unit);
      bool ok = figure <= b.limit;
      over += ok ? 0 : 1;
      std::printf("budget %s: %.4g %s per %s vs %.4g %s (%.0f %%) %s\n", b.benchmark.c_str(), figure, UnitName(b.unit),
                  b.per.c_str(), b.limit, UnitName(b.unit), 100.0 * figure / b.limit, ok ? "ok" : "OVER BUDGET");
    }
    return over;
  }

 private:
  std::map<std::string, double> seconds_;
};

// The body of a bench program's main. The exit code stays 0 over budget: a budget is a
// figure to read on the reference machine, not a pass or fail on any machine.
inline int Main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  reporter.PrintBudgets();
  return 0;
}

}  // namespace BenchBudget

#define BENCH_BUDGET_CONCAT2(a, b) a##b
#define BENCH_BUDGET_CONCAT(a, b) BENCH_BUDGET_CONCAT2(a, b)
// BENCH_BUDGET("BM_EngineFrame", 500, benchmark::kMicrosecond, "frame");
#define BENCH_BUDGET(name, limit, unit, per) \
  static const bool BENCH_BUDGET_CONCAT(bench_budget_, __LINE__) = ::BenchBudget::Add(name, limit, unit, per)
#define BENCH_BUDGET_MAIN() \
  int main(int argc, char** argv) { return ::BenchBudget::Main(argc, argv); }
