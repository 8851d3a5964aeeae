// One physics step: 1,000 static trigger colliders, of which 50 overlap a kinematic box
// that moves every step. Budget: 100 µs per step, a fifth of the 0.5 ms busy frame, so
// the physics share leaves room for everything else.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "bench/BenchBudget.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

using namespace Engine;

namespace {

struct Counter : Behaviour {
  int enters = 0, exits = 0;
  Counter() : Behaviour(false) {}
  void OnTriggerEnter(Collider&) override { ++enters; }
  void OnTriggerExit(Collider&) override { ++exits; }
};

GameObject* Trigger(const Vector3& position) {
  auto* go = GameObject::Create("trigger");
  go->GetTransform()->SetPosition(position);
  go->AddComponent<BoxCollider>(Vector3{0.8f, 0.8f, 0.8f})->SetIsTrigger(true);
  go->AddComponent<Counter>();
  return go;
}

// 950 triggers spread over a field beside the road, 50 in a block on it.
void BuildField() {
  for (int i = 0; i < 950; ++i)
    Trigger({20.0f + static_cast<float>(i % 38) * 3.0f, 0, static_cast<float>(i / 38) * 4.0f});
  for (int i = 0; i < 50; ++i) Trigger({static_cast<float>(i % 5) * 1.2f, 0, static_cast<float>(i / 5) * 1.2f});
}

GameObject* Box(const Vector3& size) {
  auto* box = GameObject::Create("box");
  box->AddComponent<Rigidbody>()->SetIsKinematic(true);
  box->AddComponent<BoxCollider>(size)->SetIsTrigger(true);
  box->AddComponent<Counter>();
  return box;
}

// The box covers the whole block and sways a little each step: all 50 stay inside, but
// every one is tested again.
void BM_PhysicsStepSwayingOver50(benchmark::State& state) {
  auto runtime = std::make_unique<Runtime>();
  BuildField();
  auto* box = Box({6.5f, 2, 12.5f});
  PhysicsWorld& world = runtime->System<PhysicsWorld>();
  Vector3 centre{2.4f, 0, 5.4f};
  int step = 0;
  for (auto _ : state) {
    box->GetTransform()->SetPosition(centre + Vector3{0.1f * std::sin(0.3f * float(step++)), 0, 0});
    world.Simulate(0.02f);
  }
  state.counters["overlaps"] = static_cast<double>(world.TriggerPairCount());
}
BENCHMARK(BM_PhysicsStepSwayingOver50)->Unit(benchmark::kMicrosecond);

// A truck-sized box drives along the block and back: overlaps start and end every step.
void BM_PhysicsStepDrivingThroughTheBlock(benchmark::State& state) {
  auto runtime = std::make_unique<Runtime>();
  BuildField();
  auto* box = Box({6.5f, 2, 3});
  auto* counter = box->GetComponent<Counter>();
  PhysicsWorld& world = runtime->System<PhysicsWorld>();
  int step = 0;
  for (auto _ : state) {
    float z = std::fabs(std::fmod(0.25f * float(step++), 28.0f) - 14.0f) - 1.0f;
    box->GetTransform()->SetPosition({2.4f, 0, z});
    world.Simulate(0.02f);
  }
  state.counters["enters/step"] = benchmark::Counter(counter->enters, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsStepDrivingThroughTheBlock)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCH_BUDGET("BM_PhysicsStepSwayingOver50", 100, benchmark::kMicrosecond, "step");
BENCH_BUDGET("BM_PhysicsStepDrivingThroughTheBlock", 100, benchmark::kMicrosecond, "step");
BENCH_BUDGET_MAIN()
