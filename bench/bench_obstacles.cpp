// The obstacles' costs. Budgets on one core: placing the obstacles of the catalogue level
// with the most of them on its laid road 0.5 ms (its share of the 3 ms that laying a
// level's road and placing all its items may take); one piece breaking into its fracture
// object (pool, burst of every fragment, camera shake) 20 µs.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchBudget.h"

#include "framework/timers/CoroutineManager.h"
#include "game/shared/GameConfiguration.h"
#include "game/world/obstacles/FractureItem.h"
#include "game/world/obstacles/Obstacle.h"
#include "game/world/obstacles/ObstacleItem.h"
#include "game/world/obstacles/ObstacleManager.h"
#include "game/world/obstacles/ObstacleModels.h"
#include "game/level/LevelLayout.h"
#include "game/level/LevelManager.h"
#include "game/world/Track.h"
#include "game/world/TrackManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Templates.h"
#include "platform/time/Time.h"

using namespace Engine;
using namespace Korvo::Blockhaul;

namespace {

class Host : public Korvo::BaseBehaviour {};

struct World {
  World() {
    Log::SetConsoleEnabled(false);
    Resources::SetDataDirectory(BLOCKHAUL_SOURCE_DATA_DIR);
    Time::UseSystemClock(false);
    runtime = std::make_unique<Runtime>();
    GameConfiguration::SetInstance(GameConfigurationData{});
    ObstacleModels::RegisterTemplates();
    Korvo::CoroutineManager::Initialize(GameObject::Create("Host")->AddComponent<Host>());
    runtime->BeginConstruction();
    manager = ObstacleManager::CreateDefault();
    runtime->EndConstruction();
    runtime->Step(1.0f / 60.0f);
  }
  std::unique_ptr<Runtime> runtime;
  ObstacleManager* manager = nullptr;
};

// The level of the catalogue with the most obstacles, and how many it has.
std::pair<LevelData, int> BusiestLevel() {
  std::pair<LevelData, int> best{LevelManager::GetLevelOrRandom(1), -1};
  for (int32_t id = 1; id <= 40; ++id) {
    LevelData level = LevelManager::GetLevelOrRandom(id);
    LevelLayout layout;
    layout.Build(level);
    int count = 0;
    for (const auto& [key, types] : layout.ObstacleTypes())
      for (const auto& [type, distances] : types) count += static_cast<int>(distances.size());
    if (count > best.second) best = {level, count};
  }
  return best;
}

void LayRoad(TrackManager& manager, const LevelData& level) {
  Korvo::Blockhaul::Track& track = *manager.GetTrack();
  track.Initialize(manager.Spline(), manager.Shape(), LevelLayout::GetRoadDatas(level.Length, level.RoadTypes, level.Seed()), {},
                   level.Seed());
  track.LayNow();
}

void BM_PlaceObstaclesOfTheBusiestLevel(benchmark::State& state) {
  World world;
  auto [level, count] = BusiestLevel();
  TrackManager* tracks = TrackManager::CreateDefault();
  LayRoad(*tracks, level);
  LevelLayout layout;
  layout.Build(level);
  size_t placed = 0;
  for (auto _ : state) {
    world.manager->Initialize(layout.ObstacleTypes(), tracks->GetTrack(), level.Seed());
    placed = world.manager->Obstacles().size();
    state.PauseTiming();
    world.manager->Clear();
    state.ResumeTiming();
  }
  state.counters["level"] = level.ID;
  state.counters["obstacles"] = static_cast<double>(placed);
}
BENCHMARK(BM_PlaceObstaclesOfTheBusiestLevel)->Unit(benchmark::kMillisecond);

void BM_APieceBursts(benchmark::State& state) {
  World world;
  Obstacle* wall = world.manager->Pool()->Get<Obstacle>("Cube2x1");
  for (ObstacleItem* item : wall->Items()) item->Initialize(world.manager->Pool(), 1);
  ObstacleItem* piece = wall->Items()[0];
  for (auto _ : state) {
    VehicleDamaging hit;
    piece->TakeDamage(hit);
    state.PauseTiming();
    for (FractureItem* f : world.manager->GetGameObject()->GetComponentsInChildren<FractureItem>()) f->Destruct();
    piece->GetGameObject()->SetActive(false);
    piece->GetGameObject()->SetActive(true);
    world.runtime->Step(1.0f / 60.0f);  // as in play, frames pass between two bursts
    state.ResumeTiming();
  }
}
BENCHMARK(BM_APieceBursts)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

BENCH_BUDGET("BM_PlaceObstaclesOfTheBusiestLevel", 0.5, benchmark::kMillisecond, "level's obstacles");
BENCH_BUDGET("BM_APieceBursts/iterations:3000", 20, benchmark::kMicrosecond, "burst");
BENCH_BUDGET_MAIN()
