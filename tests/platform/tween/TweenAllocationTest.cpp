// Steady play must not allocate in the tween engine: every frame of a running game
// advances dozens of tweens.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>

#include "TweenTestSupport.h"
#include "support/AllocationCounter.h"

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

  long allocated = 0;
  {
    Testing::AllocationCounter counter;
    for (int i = 0; i < 120; ++i) tweens.Advance(1.0f / 60.0f, 1.0f / 60.0f);
    allocated = counter.Count();
  }
  EXPECT_EQ(allocated, 0);
  EXPECT_GT(calls, 120);
  EXPECT_EQ(tweens.ActiveCount(), 40);
}

// The counter behind the steady-frame checks sees every allocation form, and only while
// it is alive; otherwise those checks could not fail.
TEST(AllocationCounter, CountsEveryFormOfNewWhileAlive) {
  struct alignas(64) Wide {
    char bytes[64];
  };
  long counted = 0;
  {
    Testing::AllocationCounter counter;
    // Held in volatile pointers, so that the compiler cannot leave the pairs out.
    int* volatile one = new int(1);
    delete one;
    int* volatile three = new int[3];
    delete[] three;
    int* volatile quiet = new (std::nothrow) int(2);
    delete quiet;
    int* volatile quietArray = new (std::nothrow) int[2];
    delete[] quietArray;
    Wide* volatile wide = new Wide;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide) % 64, 0u);
    delete wide;
    Wide* volatile wides = new Wide[2];
    delete[] wides;
    void* volatile raw = ::operator new(8, std::align_val_t{32}, std::nothrow);
    ::operator delete(raw, std::align_val_t{32});
    counted = counter.Count();
  }
  EXPECT_EQ(counted, 7);
  Testing::AllocationCounter later;
  EXPECT_EQ(later.Count(), 0) << "a new counter starts from zero";
}
