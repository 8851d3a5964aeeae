// Loading the whole level catalogue and building the layout of every level, as a level
// change and the start-up check do. Budget: 20 ms for 40 levels.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/BenchBudget.h"
#include "game/level/LevelLayout.h"
#include "game/level/LevelManager.h"
#include "platform/core/Log.h"
#include "platform/core/Templates.h"

#ifndef BLOCKHAUL_SOURCE_DATA_DIR
#define BLOCKHAUL_SOURCE_DATA_DIR "data"
#endif

namespace {
using namespace Korvo::Blockhaul;

// The packaged levels when the data folder has them, else the test fixtures.
std::string LevelDataDir() {
  std::filesystem::path data = BLOCKHAUL_SOURCE_DATA_DIR;
  if (std::filesystem::exists(data / "levels.txt")) return data.string();
  return (data.parent_path() / "tests" / "game" / "level" / "fixtures").string();
}

void BM_LoadCatalogueAndBuildEveryLayout(benchmark::State& state) {
  Engine::Log::SetConsoleEnabled(false);
  Engine::Resources::SetDataDirectory(LevelDataDir());
  size_t levels = 0;
  for (auto _ : state) {
    auto catalogue = LevelManager::LoadLevels();
    levels = catalogue.size();
    for (const auto& level : catalogue) {
      LevelLayout layout;
      layout.Build(level);
      benchmark::DoNotOptimize(layout.RoadDatas().data());
    }
  }
  state.counters["levels"] = static_cast<double>(levels);
}
BENCHMARK(BM_LoadCatalogueAndBuildEveryLayout)->Unit(benchmark::kMillisecond);

void BM_BuildOneLayout(benchmark::State& state) {
  Engine::Log::SetConsoleEnabled(false);
  Engine::Resources::SetDataDirectory(LevelDataDir());
  auto catalogue = LevelManager::LoadLevels();
  if (catalogue.empty()) {
    state.SkipWithError("no levels");
    return;
  }
  const LevelData& level = catalogue.back();
  for (auto _ : state) {
    LevelLayout layout;
    layout.Build(level);
    benchmark::DoNotOptimize(layout.Gates().Size());
  }
}
BENCHMARK(BM_BuildOneLayout)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCH_BUDGET("BM_LoadCatalogueAndBuildEveryLayout", 20, benchmark::kMillisecond, "catalogue of 40 levels");
BENCH_BUDGET_MAIN()
