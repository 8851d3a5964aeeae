// Steady play must not allocate in the tween engine: every frame of a running game
// advances dozens of tweens. The whole test program counts heap allocations so a frame's
// advance can be checked for none.
#include <gtest/gtest.h>

#include "TweenTestSupport.h"
#include "support/CountingAllocator.h"

using CountingAllocator::allocations;
using namespace Engine;

namespace {
class TweenAllocation : public TweenTesting::TweenFixture {};
}  // namespace

TEST_F(TweenAllocation, AdvancingRunningTweensAllocatesNothing) {
  float values[8] = {};
  int calls = 0;
  for (int i = 0; i < 8; ++i) {
    Transform* t = NewTransform();
    float* v = &values[i];
    Tweens::Move(t, {1, 2, 3}, 0.3f).SetLoops(-1, LoopType::Yoyo).OnUpdate([&calls] { ++calls; });
    Tweens::LocalRotate(t, {0, 0, 90}, 0.2f).SetLoops(-1, LoopType::Incremental);
    Tweens::ShakeScale(t, 0.25f, {0.1f, 0.1f, 0.1f}).SetLoops(-1);
    Tweens::To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.4f).SetLoops(-1).SetUpdate(true);
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::PunchPosition(t, {0, 1, 0}, 0.2f))
        .AppendCallback([&calls] { ++calls; })
        .Append(Tweens::Scale(t, 2.0f, 0.2f))
        .SetLoops(-1, LoopType::Restart);
  }
  TweenSystem& tweens = System();
  for (int i = 0; i < 5; ++i) tweens.Advance(1.0f / 60.0f, 1.0f / 60.0f);

  // The counting hook is live (otherwise the check below could not fail).
  long probe = allocations.load();
  int* volatile probeAllocation = new int(1);
  delete probeAllocation;
  ASSERT_EQ(allocations.load(), probe + 1);

  const long before = allocations.load();
  for (int i = 0; i < 120; ++i) tweens.Advance(1.0f / 60.0f, 1.0f / 60.0f);
  const long allocated = allocations.load() - before;
  EXPECT_EQ(allocated, 0);
  EXPECT_GT(calls, 120);
  EXPECT_EQ(tweens.ActiveCount(), 40);
}
