// Cost of the tween engine per frame: 200 running tweens of the kinds the game uses.
// Budget: 50 µs per advance, a tenth of the 0.5 ms busy frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/BenchBudget.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"

using namespace Engine;

namespace {
constexpr int kTweens = 200;
constexpr float kFrame = 1.0f / 60.0f;

// A world with 200 endless tweens: moves, turns, scales, float values, shakes and
// sequences, on a mix of scaled and unscaled time.
struct World {
  std::unique_ptr<Runtime> runtime = std::make_unique<Runtime>();
  std::vector<float> values = std::vector<float>(kTweens, 0.0f);

  World() {
    Time::UseSystemClock(false);
    for (int i = 0; i < kTweens; ++i) {
      Transform* t = GameObject::Create("item")->GetTransform();
      float d = 0.5f + 0.01f * static_cast<float>(i % 50);
      switch (i % 6) {
        case 0: Tweens::Move(t, {1, 2, 3}, d).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutQuad); break;
        case 1: Tweens::LocalRotate(t, {0, 0, 90}, d).SetLoops(-1, LoopType::Incremental); break;
        case 2: Tweens::Scale(t, 1.5f, d).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutBack).SetUpdate(true); break;
        case 3: {
          float* v = &values[static_cast<size_t>(i)];
          Tweens::To<float>([v] { return *v; }, [v](float x) { *v = x; }, 10.0f, d).SetLoops(-1, LoopType::Restart);
          break;
        }
        case 4: Tweens::ShakePosition(t, d, {0.2f, 0.2f, 0}, 20).SetLoops(-1); break;
        case 5: {
          Sequence s = Tweens::NewSequence();
          s.Append(Tweens::LocalMove(t, {0, 1, 0}, d))
              .Join(Tweens::PunchScale(t, {0.1f, 0.1f, 0.1f}, d))
              .AppendCallback([] {})
              .SetLoops(-1, LoopType::Yoyo);
          break;
        }
      }
    }
    runtime->Step(kFrame);  // past the start of every tween
  }
};

void BM_TweenSystemAdvance200(benchmark::State& state) {
  World world;
  TweenSystem& tweens = world.runtime->System<TweenSystem>();
  for (auto _ : state) {
    tweens.Advance(kFrame, kFrame);
    benchmark::ClobberMemory();
  }
  state.counters["tweens"] = static_cast<double>(tweens.ActiveCount());
}
BENCHMARK(BM_TweenSystemAdvance200)->Unit(benchmark::kMicrosecond);

// The whole frame loop with nothing but the tweens in it.
void BM_FrameWith200Tweens(benchmark::State& state) {
  World world;
  for (auto _ : state) world.runtime->Step(kFrame);
}
BENCHMARK(BM_FrameWith200Tweens)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCH_BUDGET("BM_TweenSystemAdvance200", 50, benchmark::kMicrosecond, "frame of 200 tweens");
BENCH_BUDGET_MAIN()
