// The headless game at play: a typical catalogue level driven by the scripted player
// through the real game scene, the truck running and the items on the road. Budgets:
// 1000 game seconds per wall second while driving, i.e. 16.7 µs per 1/60 s frame (one
// iteration is one driving frame, the player's look at the road included), and a peak
// resident size of 40 MB for the whole process, each printed as figure against budget.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "bench/BenchBudget.h"
#include "game/autoplay/LevelSimulation.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Templates.h"

using namespace Korvo::Blockhaul;

namespace {

constexpr double kBudgetSpeedup = 1000.0;  // game seconds per wall second
constexpr double kBudgetFrameUs = 1e6 / 60.0 / kBudgetSpeedup;
constexpr double kBudgetPeakMb = 40.0;
// The middle of the catalogue: a level of ordinary length with every item kind.
constexpr int32_t kLevel = 20;

double PeakResidentMb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0.0;
}

struct ScratchSave {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("blockhaul-bench-sim-" + std::to_string(std::random_device{}()));
  ScratchSave() {
    std::filesystem::create_directories(path);
    Engine::Application::SetSaveDirectory(path.string());
  }
  ~ScratchSave() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

// A run of the level up to the truck's start.
std::unique_ptr<LevelSimulation> ToTheStart() {
  SimulationOptions options;
  options.level = kLevel;
  auto run = std::make_unique<LevelSimulation>(options);
  while (!run->Done() && !run->Driving()) run->StepFrame();
  return run;
}

void BM_DrivingFrame(benchmark::State& state) {
  Engine::Log::SetConsoleEnabled(false);
  Engine::Resources::SetDataDirectory(BLOCKHAUL_SOURCE_DATA_DIR);
  ScratchSave save;
  std::unique_ptr<LevelSimulation> run = ToTheStart();
  long runs = 1;
  for (auto _ : state) {
    if (!run->Driving()) {
      if (run->Done()) {
        state.SkipWithError(("the level did not reach its finish: " + run->Finish().error).c_str());
        break;
      }
      // At the finish: a fresh run from the start (this frame is not timed).
      run.reset();
      run = ToTheStart();
      ++runs;
    }
    const auto start = std::chrono::steady_clock::now();
    run->StepFrame();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["level"] = kLevel;
  state.counters["runs"] = static_cast<double>(runs);
}
BENCHMARK(BM_DrivingFrame)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace

BENCH_BUDGET("BM_DrivingFrame/manual_time", kBudgetFrameUs, benchmark::kMicrosecond, "driving frame");

int main(int argc, char** argv) {
  const int code = BenchBudget::Main(argc, argv);
  const double peak = PeakResidentMb();
  std::printf("budget peak resident size in play: %.4g MB vs %.4g MB (%.0f %%) %s\n", peak, kBudgetPeakMb,
              100.0 * peak / kBudgetPeakMb, peak <= kBudgetPeakMb ? "ok" : "OVER BUDGET");
  return code;
}
