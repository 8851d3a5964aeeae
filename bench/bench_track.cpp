// The road's costs. Budgets on one core: laying the road of a 20-section level (control
// points, path refresh and the meshes) 3 ms, and linear in the sections (the most a level
// may have, 1,000, within 50 ms); placing the scenery of a 120-unit road 1 ms;
// one physics step of the truck on the road (the follower and the movement controller)
// 2 µs.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/BenchBudget.h"
#include "game/assembly/GameTemplates.h"
#include "game/shared/GameConfiguration.h"
#include "game/level/LevelLayout.h"
#include "game/truck/MovementController.h"
#include "game/world/EnvironmentManager.h"
#include "game/world/GeneratorDatas.h"
#include "game/world/Track.h"
#include "game/world/TrackManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Templates.h"
#include "platform/spline/Spline.h"
#include "platform/spline/SplineFollower.h"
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
    GameTemplates::RegisterAll();
    GameConfiguration::SetInstance(GameConfigurationData{});
  }
  std::unique_ptr<Runtime> runtime;
};

// The road laid at once, without the routine's waits.
void LayRoad(Korvo::Blockhaul::Track& track, TrackManager& manager, const std::vector<RoadData>& sections, int32_t seed) {
  track.Initialize(manager.Spline(), manager.Shape(), sections, {}, seed);
  track.LayNow();
}

void BM_LayRoadOf20Sections(benchmark::State& state) {
  World world;
  TrackManager* manager = TrackManager::CreateDefault();
  Korvo::Blockhaul::Track& track = *manager->GetTrack();
  const std::vector<RoadData> sections = LevelLayout::GetRoadDatas(20, {}, 7);
  for (auto _ : state) {
    LayRoad(track, *manager, sections, 7);
    benchmark::DoNotOptimize(manager->Spline()->Length());
  }
  state.counters["points"] = manager->Spline()->PointCount();
  state.counters["length"] = manager->Spline()->Length();
}
BENCHMARK(BM_LayRoadOf20Sections)->Unit(benchmark::kMillisecond);

// Laying grows linearly with the sections, up to the most a level may have. Sections that
// alternate in type put an orientation anchor on every control point, the case that once
// made laying quadratic (4,000 sections took seconds).
void BM_LayRoadOfAlternatingSections(benchmark::State& state) {
  World world;
  TrackManager* manager = TrackManager::CreateDefault();
  Korvo::Blockhaul::Track& track = *manager->GetTrack();
  std::vector<RoadType> types;
  for (int64_t i = 0; i < state.range(0); ++i) types.push_back(i % 2 ? RoadType::Default : RoadType::Straight);
  const std::vector<RoadData> sections = LevelLayout::GetRoadDatas(0, types, 7);
  for (auto _ : state) {
    LayRoad(track, *manager, sections, 7);
    benchmark::DoNotOptimize(manager->Spline()->Length());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LayRoadOfAlternatingSections)
    ->Arg(125)->Arg(250)->Arg(500)->Arg(LevelLayout::kMaxRoadSections)
    ->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

// The path's frames alone, with an anchor at every point, beyond the level bound.
void BM_SplineFramesWithAnAnchorAtEveryPoint(benchmark::State& state) {
  World world;
  auto* spline = GameObject::Create("Road")->AddComponent<Spline>();
  for (int64_t i = 0; i < state.range(0); ++i)
    spline->AddPoint({static_cast<float>(i % 7), static_cast<float>(i % 3) * 0.5f, static_cast<float>(i) * 10.0f}, i > 0);
  for (auto _ : state) {
    spline->Refresh();
    benchmark::DoNotOptimize(spline->Length());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SplineFramesWithAnAnchorAtEveryPoint)
    ->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)
    ->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

void BM_PlaceSceneryOf120Units(benchmark::State& state) {
  World world;
  auto* spline = GameObject::Create("Road")->AddComponent<Spline>();
  for (float z : {0.0f, 30.0f, 60.0f, 90.0f, 120.5f, 130.5f, 140.5f, 150.5f, 160.5f}) spline->AddPoint({0, 0, z});
  spline->Refresh();
  auto* track = GameObject::Create("Track")->AddComponent<Korvo::Blockhaul::Track>();
  track->SetSpline(spline);
  EnvironmentManager* environment = EnvironmentManager::CreateDefault();
  size_t placed = 0;
  for (auto _ : state) {
    environment->Initialize(track, 3);
    placed = environment->Items()->size();
    state.PauseTiming();
    environment->Clear();
    world.runtime->Step(1.0f / 60.0f);  // the removed copies go at the end of the frame
    state.ResumeTiming();
  }
  state.counters["items"] = static_cast<double>(placed);
}
BENCHMARK(BM_PlaceSceneryOf120Units)->Unit(benchmark::kMillisecond);

// The movement controller's physics step, called directly.
struct SteppedMovement : MovementController {
  void Step() { FixedUpdate(); }
};

void BM_TruckStepOnTheRoad(benchmark::State& state) {
  World world;
  TrackManager* manager = TrackManager::CreateDefault();
  LayRoad(*manager->GetTrack(), *manager, LevelLayout::GetRoadDatas(20, {}, 7), 7);
  auto* follower = GameObject::Create("Follower")->AddComponent<SplineFollower>();
  follower->SetSpline(manager->Spline());
  follower->SetFollow(false);
  auto* movement = GameObject::Create("Truck")->AddComponent<SteppedMovement>();
  movement->SetSpline(manager->Spline());
  movement->SetController(follower);
  world.runtime->Step(0.02f);
  movement->Run(2.0f);
  const double length = manager->Spline()->Length();
  float slide = 0.01f;
  for (auto _ : state) {
    follower->Step(0.02f);
    movement->Slide(slide);
    movement->Step();
    if (follower->Distance() >= length - 1.0) follower->SetDistance(0.0);
    slide = -slide;
  }
  benchmark::DoNotOptimize(movement->GetTransform()->Position());
}
BENCHMARK(BM_TruckStepOnTheRoad)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCH_BUDGET("BM_LayRoadOf20Sections", 3, benchmark::kMillisecond, "road of 20 sections");
BENCH_BUDGET("BM_LayRoadOfAlternatingSections/" + std::to_string(LevelLayout::kMaxRoadSections), 50,
             benchmark::kMillisecond, "road of the most sections a level may have");
BENCH_BUDGET("BM_PlaceSceneryOf120Units", 1, benchmark::kMillisecond, "120 units of scenery");
BENCH_BUDGET("BM_TruckStepOnTheRoad", 2, benchmark::kMicrosecond, "truck step");
BENCH_BUDGET_MAIN()
