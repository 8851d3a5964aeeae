// One headless frame of a busy scene: 2,000 active behaviours, 1,000 trigger colliders of
// which 50 overlap a moving box, and 200 running tweens. Budget: 0.5 ms per frame on one core.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "bench/BenchBudget.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/tween/Tweens.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"

using namespace Engine;

namespace {
struct Spinner : Behaviour {
  float angle = 0;
  void Update() override { angle += Time::DeltaTime(); }
};
struct Sweeper : Behaviour {
  float t = 0;
  int hits = 0;
  void FixedUpdate() override {
    t += Time::DeltaTime();
    GetTransform()->SetPosition({0, 0, (t * 20.0f) - static_cast<float>(static_cast<int>(t * 20.0f / 100.0f)) * 100.0f});
  }
  void OnTriggerEnter(Collider&) override { ++hits; }
};

void BM_EngineFrame(benchmark::State& state) {
  auto runtime = std::make_unique<Runtime>();
  for (int i = 0; i < 2000; ++i) GameObject::Create("b")->AddComponent<Spinner>();
  // 1,000 triggers spread over a wide field; the first 50 lie along the sweeper's lane.
  for (int i = 0; i < 1000; ++i) {
    auto* go = GameObject::Create("trigger");
    if (i < 50) go->GetTransform()->SetPosition({0, 0, static_cast<float>(i) * 2.0f});
    else go->GetTransform()->SetPosition({20.0f + static_cast<float>(i % 40) * 3.0f, 0, static_cast<float>(i / 40) * 4.0f});
    auto* c = go->AddComponent<BoxCollider>();
    c->SetIsTrigger(true);
  }
  auto* sweeper = GameObject::Create("sweeper");
  sweeper->AddComponent<BoxCollider>()->SetIsTrigger(true);
  sweeper->AddComponent<Rigidbody>()->SetIsKinematic(true);
  auto* sw = sweeper->AddComponent<Sweeper>();
  for (int i = 0; i < 200; ++i) {
    auto* go = GameObject::Create("tweened");
    Tweens::Move(go->GetTransform(), {static_cast<float>(i), 3, 0}, 5.0f).SetLoops(-1, LoopType::Yoyo);
  }
  for (int i = 0; i < 10; ++i) runtime->Step(1.0f / 60.0f);
  for (auto _ : state) runtime->Step(1.0f / 60.0f);
  state.counters["hits"] = sw->hits;
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCH_BUDGET("BM_EngineFrame", 500, benchmark::kMicrosecond, "busy frame");
BENCH_BUDGET_MAIN()
