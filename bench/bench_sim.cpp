// The headless game at play: a typical catalogue level driven by the scripted player
// through the real game scene, truck running and items on the road. Budgets: 1000 game
// seconds per wall second while driving (16 µs per 1/60 s frame), and a peak resident
// size of 40 MB for the whole process. The figures, budgets and ratios are printed as
// counters.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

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

void BM_DriveTypicalLevel(benchmark::State& state) {
  Engine::Log::SetConsoleEnabled(false);
  Engine::Resources::SetDataDirectory(BLOCKHAUL_SOURCE_DATA_DIR);
  const auto save = std::filesystem::temp_directory_path() / ("blockhaul-bench-sim-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(save);
  Engine::Application::SetSaveDirectory(save.string());

  using Clock = std::chrono::steady_clock;
  double driveSeconds = 0;
  long driveFrames = 0;
  long frames = 0;
  bool completed = true;
  for (auto _ : state) {
    Clock::time_point start;
    bool timing = false;
    SimulationOptions options;
    options.level = kLevel;
    options.aroundFrame = [&](bool before, bool driving) {
      if (before) {
        timing = driving;
        if (timing) start = Clock::now();
      } else if (timing) {
        driveSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        ++driveFrames;
      }
    };
    SimulationResult r = SimulateLevel(options);
    completed = completed && r.completed;
    frames = r.totalFrames;
  }
  std::error_code ec;
  std::filesystem::remove_all(save, ec);
  if (!completed) state.SkipWithError("the level did not complete");
  const double frameUs = driveFrames > 0 ? driveSeconds / static_cast<double>(driveFrames) * 1e6 : 0.0;
  const double speedup = frameUs > 0 ? (1e6 / 60.0) / frameUs : 0.0;
  const double peak = PeakResidentMb();
  state.counters["level"] = kLevel;
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["drive_us_per_frame"] = frameUs;
  state.counters["budget_us"] = kBudgetFrameUs;
  state.counters["of_budget"] = frameUs / kBudgetFrameUs;
  state.counters["game_s_per_wall_s"] = speedup;
  state.counters["budget_speedup"] = kBudgetSpeedup;
  state.counters["peak_rss_mb"] = peak;
  state.counters["budget_rss_mb"] = kBudgetPeakMb;
  state.counters["rss_of_budget"] = peak / kBudgetPeakMb;
}
BENCHMARK(BM_DriveTypicalLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
