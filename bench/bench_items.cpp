// Placing a level's road items. Budgets on one core: laying the road of the longest
// catalogue level and placing all its stones, gates, coins, gold bars and keys, 3 ms; one
// headless frame with all those items standing on the road, the engine's busy frame,
// 0.5 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchBudget.h"

#include "game/shared/GameConfiguration.h"
#include "game/trackitems/gates/GateManager.h"
#include "game/trackitems/pickups/PickupManagers.h"
#include "game/trackitems/stones/StonePickupManager.h"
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

struct World {
  World() {
    Log::SetConsoleEnabled(false);
    Resources::SetDataDirectory(BLOCKHAUL_SOURCE_DATA_DIR);
    Time::UseSystemClock(false);
    runtime = std::make_unique<Runtime>();
    GameConfiguration::SetInstance(GameConfigurationData{});
  }
  std::unique_ptr<Runtime> runtime;
};

// The road laid at once, without the routine's waits.
void LayRoad(Korvo::Blockhaul::Track& track, TrackManager& manager, const std::vector<RoadData>& sections, int32_t seed) {
  track.Initialize(manager.Spline(), manager.Shape(), sections, {}, seed);
  track.LayNow();
}

// The catalogue level with the most road sections (the most items on a tie).
LevelLayout Longest(int32_t& seed, int32_t& id) {
  LevelLayout best;
  int bestSections = -1;
  size_t bestItems = 0;
  for (const LevelData& level : LevelManager::LoadLevels()) {
    LevelLayout layout;
    layout.Build(level);
    int sections = 0;
    for (const RoadData& r : layout.RoadDatas()) sections += r.count;
    size_t items = 0;
    for (const DistanceTable* t : {&layout.Stones(), &layout.Coins(), &layout.Golds(), &layout.Keys()})
      for (const auto& [k, list] : *t) items += list.size();
    if (sections > bestSections || (sections == bestSections && items > bestItems)) {
      best = layout;
      bestSections = sections;
      bestItems = items;
      seed = level.Seed();
      id = level.ID;
    }
  }
  return best;
}

void BM_PlaceItemsOfTheLongestLevel(benchmark::State& state) {
  World world;
  int32_t seed = 0, id = 0;
  const LevelLayout layout = Longest(seed, id);
  TrackManager* roads = TrackManager::CreateDefault();
  Korvo::Blockhaul::Track& track = *roads->GetTrack();
  StonePickupManager* stones = StonePickupManager::CreateDefault();
  GateManager* gates = GateManager::CreateDefault();
  CoinPickupManager* coins = CoinPickupManager::CreateDefault();
  GoldPickupManager* golds = GoldPickupManager::CreateDefault();
  KeyPickupManager* keys = KeyPickupManager::CreateDefault();
  world.runtime->Step(1.0f / 60.0f);

  size_t placed = 0;
  for (auto _ : state) {
    LayRoad(track, *roads, layout.RoadDatas(), seed);
    gates->Initialize(layout.Gates(), &track, nullptr);
    stones->Initialize(layout.Stones(), &track);
    coins->Initialize(layout.Coins(), &track);
    golds->Initialize(layout.Golds(), &track);
    keys->Initialize(layout.Keys(), &track);
    state.PauseTiming();
    placed = stones->Items().size() + gates->Gates().size() + coins->Items().size() + golds->Items().size() +
             keys->Items().size();
    stones->Clear();
    gates->Clear();
    coins->Clear();
    golds->Clear();
    keys->Clear();
    world.runtime->Step(1.0f / 60.0f);  // the removed copies go at the end of the frame
    state.ResumeTiming();
  }
  state.counters["level"] = id;
  state.counters["items"] = static_cast<double>(placed);
}
BENCHMARK(BM_PlaceItemsOfTheLongestLevel)->Unit(benchmark::kMillisecond);
BENCH_BUDGET("BM_PlaceItemsOfTheLongestLevel", 3.0, benchmark::kMillisecond, "road with its items");

// One headless frame with every item of the longest level standing on its road: spinning
// coins and keys, the stones' and gates' colliders, the instanced copies following their
// objects. Budget: the engine's busy frame, 0.5 ms on one core.
void BM_FrameWithTheLongestLevelsItems(benchmark::State& state) {
  World world;
  int32_t seed = 0, id = 0;
  const LevelLayout layout = Longest(seed, id);
  TrackManager* roads = TrackManager::CreateDefault();
  Korvo::Blockhaul::Track& track = *roads->GetTrack();
  StonePickupManager* stones = StonePickupManager::CreateDefault();
  GateManager* gates = GateManager::CreateDefault();
  CoinPickupManager* coins = CoinPickupManager::CreateDefault();
  GoldPickupManager* golds = GoldPickupManager::CreateDefault();
  KeyPickupManager* keys = KeyPickupManager::CreateDefault();
  world.runtime->Step(1.0f / 60.0f);
  LayRoad(track, *roads, layout.RoadDatas(), seed);
  gates->Initialize(layout.Gates(), &track, nullptr);
  stones->Initialize(layout.Stones(), &track);
  coins->Initialize(layout.Coins(), &track);
  golds->Initialize(layout.Golds(), &track);
  keys->Initialize(layout.Keys(), &track);
  world.runtime->Step(1.0f / 60.0f);
  for (auto _ : state) world.runtime->Step(1.0f / 60.0f);
  state.counters["items"] =
      static_cast<double>(stones->Items().size() + gates->Gates().size() + coins->Items().size() +
                          golds->Items().size() + keys->Items().size());
}
BENCHMARK(BM_FrameWithTheLongestLevelsItems)->Unit(benchmark::kMicrosecond);
BENCH_BUDGET("BM_FrameWithTheLongestLevelsItems", 500, benchmark::kMicrosecond, "frame");

}  // namespace

BENCH_BUDGET_MAIN();
