/*
 * Steps tweens through time and checks the value, the callbacks and the handle's state at chosen
 * moments: loops, long frames, time scale, kills, pauses, restarts, bulk control and handles whose
 * tween is gone. Many tests animate the fixture's float through a getter and a setter and read it
 * back after frames of a quarter second. Callbacks count or add names to the fixture's event list,
 * whose order is compared. Both the float and the list last for a whole test, so tests that loop
 * over cases reset what they use before each one.
 */
#include <gtest/gtest.h>

#include "TweenTestSupport.h"

using namespace Engine;
using TweenTesting::ExpectNear;

namespace {
class TweenPlayback : public TweenTesting::TweenFixture {
 protected:
  float value = 0;
  // value from 0 toward `to` in one-second runs.
  Tween Value(float to, Ease ease = Ease::Linear) {
    // With the linear default the value grows evenly by the full change each second, so a target
    // of 10 from 0 stands at 2.5 after one frame of 0.25 s.
    return Tweens::To<float>([this] { return value; }, [this](float v) { value = v; }, to, 1.0f).SetEase(ease);
  }
};
}  // namespace

TEST_F(TweenPlayback, LoopTypes) {
  struct Case {
    LoopType type;
    float at1_5, at2_0, atEnd;  // after 1.5 s, 2.0 s and all three runs
  } cases[] = {
      {LoopType::Restart, 5, 0, 10},       // every run from the start again
      {LoopType::Yoyo, 5, 0, 10},          // back at 1.5 s half way down, at 2.0 s home, then out again
      {LoopType::Incremental, 15, 20, 30}, // every run adds the change once more
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    value = 0;
    int steps = 0, completes = 0;
    Tween tw = Value(10).SetLoops(3, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
    // Six frames make 1.5 s: one run is over and the second is half done. Incremental therefore
    // holds 10 from the first run plus 5.
    Frames(6, 0.25f);
    EXPECT_FLOAT_EQ(value, c.at1_5);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(tw.CompletedLoops(), 1);
    Frames(1, 0.25f);
    if (c.type == LoopType::Restart) {
      EXPECT_FLOAT_EQ(value, 7.5f);  // three quarters into the second run
    }
    Frames(1, 0.25f);
    // A frame that lands exactly on the boundary shows the start of the next run: Restart reads 0
    // here, not the 10 that ended the second run.
    EXPECT_FLOAT_EQ(value, c.type == LoopType::Restart ? 0.0f : c.at2_0);
    Frames(4, 0.25f);
    // After the last run there is no next start to jump to, so Restart stays at 10.
    EXPECT_FLOAT_EQ(value, c.atEnd);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(tw.IsActive());
  }
}

TEST_F(TweenPlayback, YoyoReturnsToTheStartAlongTheMirroredCurve) {
  Tween tw = Value(10, Ease::InQuad).SetLoops(2, LoopType::Yoyo);
  Frames(5, 0.25f);
  // At 1.25 s a quarter of the way back is done, which is the curve at 0.75: 10 × 0.5625 = 5.625.
  EXPECT_FLOAT_EQ(value, 10.0f * 0.75f * 0.75f);  // the way back retraces the way out
  Frames(3, 0.25f);
  EXPECT_FLOAT_EQ(value, 0.0f);
  EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenPlayback, EndlessLoopsRunUntilKilled) {
  int steps = 0;
  Tween tw = Value(10).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
  Frames(42, 0.25f);  // 10.5 s
  EXPECT_TRUE(tw.IsPlaying());
  EXPECT_EQ(steps, 10);
  // Ten runs are over and the eleventh is a way out, half done.
  EXPECT_FLOAT_EQ(value, 5.0f);

  // Incremental rotation keeps turning a quarter turn per run.
  Transform* t = NewTransform();
  Tweens::LocalRotate(t, {0, 0, 90}, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
  Frames(10, 0.25f);
  // Ten frames are 2.5 s, and 2.5 quarter turns are 225°.
  EXPECT_NEAR(Quaternion::Angle(t->LocalRotation(), Quaternion::Euler(0, 0, 225)), 0.0f, 0.05f);
  Frames(10, 0.25f);
  EXPECT_NEAR(Quaternion::Angle(t->LocalRotation(), Quaternion::Euler(0, 0, 90)), 0.0f, 0.05f);  // 450°

  // Complete on an endless tween ends it at the end of its current run.
  tw.Complete();
  // The twenty frames for the rotation also moved tw on, to 15.5 s: fifteen runs are over and the
  // sixteenth is a way back.
  EXPECT_FALSE(tw.IsActive());
  EXPECT_FLOAT_EQ(value, 0.0f);  // the current run is a way back, so it ends at the start
}

TEST_F(TweenPlayback, OneLongFrameReportsEveryRunItPassed) {
  int steps = 0;
  Tweens::To<float>([this] { return value; }, [this](float v) { value = v; }, 10.0f, 0.1f)
      .SetEase(Ease::Linear)
      .SetLoops(5)
      .OnStepComplete([&] { ++steps; });
  // 0.325 s holds three runs of 0.1 s, and the 0.025 s left is a quarter of the fourth, hence 2.5.
  Frames(1, 0.325f);
  EXPECT_EQ(steps, 3);
  EXPECT_NEAR(value, 2.5f, 1e-3f);
}

TEST_F(TweenPlayback, ScaledTweensFreezeAtTimeScaleZeroUnscaledOnesKeepGoing) {
  float scaled = 0, unscaled = 0;
  Tweens::To<float>([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
  Tweens::To<float>([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f)
      .SetEase(Ease::Linear)
      .SetUpdate(true);
  Frames(1, 0.25f);
  Time::SetTimeScale(0.0f);
  Frames(2, 0.25f);
  EXPECT_FLOAT_EQ(scaled, 0.25f);
  EXPECT_FLOAT_EQ(unscaled, 0.75f);
  Time::SetTimeScale(0.5f);  // slow motion
  Frames(1, 0.25f);
  // Half speed adds 0.125 s to the 0.25 s from before the freeze, while the unscaled tween has had
  // four full frames.
  EXPECT_FLOAT_EQ(scaled, 0.375f);
  EXPECT_FLOAT_EQ(unscaled, 1.0f);
}

TEST_F(TweenPlayback, KillWithAndWithoutCompleting) {
  struct Case {
    bool complete;
    float value;
    std::vector<std::string> events;
  } cases[] = {
      {false, 2.5f, {"kill"}},
      {true, 10.0f, {"step", "complete", "kill"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.complete);
    value = 0;
    events.clear();
    Tween tw = Value(10).OnStepComplete(Record("step")).OnComplete(Record("complete")).OnKill(Record("kill"));
    Frames(1, 0.25f);
    // Completing first moves the value to its end and raises step and complete before kill;
    // without it the value stays where the last frame left it.
    tw.Kill(c.complete);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_FLOAT_EQ(value, c.value);
    EXPECT_EQ(events, c.events);
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(value, c.value);
    tw.Kill();  // a second kill changes nothing
    EXPECT_EQ(events, c.events);
  }
}

TEST_F(TweenPlayback, PauseHoldsPlayResumesRestartRewinds) {
  Tween tw = Value(10).SetDelay(0.5f).OnStart(Record("start"));
  Frames(3, 0.25f);
  // Two frames use up the delay and the third plays a quarter of the run.
  EXPECT_FLOAT_EQ(value, 2.5f);
  tw.Pause();
  EXPECT_FALSE(tw.IsPlaying());
  EXPECT_TRUE(tw.IsActive());
  Frames(4, 0.25f);
  EXPECT_FLOAT_EQ(value, 2.5f);
  tw.Play();
  Frames(1, 0.25f);
  EXPECT_FLOAT_EQ(value, 5.0f);

  tw.Restart();  // back to the start value, and the delay plays again
  EXPECT_FLOAT_EQ(value, 0.0f);
  Frames(3, 0.25f);
  EXPECT_FLOAT_EQ(value, 2.5f);
  tw.Restart(false);
  // Without the delay a single frame is enough to reach 2.5, where the restart above needed three.
  Frames(1, 0.25f);
  EXPECT_FLOAT_EQ(value, 2.5f);
  // Neither restart raises the start callback again.
  EXPECT_EQ(events, (std::vector<std::string>{"start"}));
}

TEST_F(TweenPlayback, KeptTweenCanBeReplayedAfterItsEnd) {
  int completes = 0;
  Tween tw = Value(10).SetAutoKill(false).OnComplete([&] { ++completes; });
  // The fifth frame goes past the end, to show that a kept tween stays active but no longer plays.
  Frames(5, 0.25f);
  EXPECT_TRUE(tw.IsActive());
  EXPECT_TRUE(tw.IsComplete());
  EXPECT_FALSE(tw.IsPlaying());
  tw.Restart();
  Frames(2, 0.25f);
  EXPECT_FLOAT_EQ(value, 5.0f);
  Frames(2, 0.25f);
  EXPECT_EQ(completes, 2);
  tw.Kill();
  EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenPlayback, BulkControlByTargetAndId) {
  Transform* a = NewTransform("a");
  Transform* b = NewTransform("b");
  Tween moveA = Tweens::Move(a, {1, 0, 0}, 1.0f);
  Tween scaleA = Tweens::Scale(a, 2.0f, 1.0f);
  Tween moveB = Tweens::Move(b, {1, 0, 0}, 1.0f).SetId("slide");
  // A getter and setter name no object, so the target has to be set by hand for bulk calls to find
  // this tween.
  Tween valueTw = Value(10).SetTarget(b->GetGameObject());

  EXPECT_TRUE(System().IsTweening(a));
  // Bulk calls return how many tweens they changed, here the move and the scale on a.
  EXPECT_EQ(System().Pause(a), 2);
  EXPECT_FALSE(moveA.IsPlaying());
  EXPECT_TRUE(moveB.IsPlaying());
  EXPECT_EQ(System().Play(a), 2);
  EXPECT_EQ(System().Kill(a), 2);
  EXPECT_FALSE(moveA.IsActive());
  EXPECT_FALSE(scaleA.IsActive());
  EXPECT_FALSE(System().IsTweening(a));
  // A null target matches no tween, rather than all of them.
  EXPECT_EQ(System().Kill(nullptr), 0);

  EXPECT_EQ(System().KillById("slide", true), 1);
  ExpectNear(b->Position(), {1, 0, 0});
  EXPECT_TRUE(valueTw.IsActive());
  EXPECT_EQ(System().Complete(b->GetGameObject()), 1);
  EXPECT_FLOAT_EQ(value, 10.0f);
  EXPECT_EQ(System().ActiveCount(), 0);
}

TEST_F(TweenPlayback, DestroyedTargetsEndTheirTweensQuietly) {
  Transform* t = NewTransform("doomed");
  Transform* waiting = NewTransform("waiting");
  struct Holder : Behaviour {};
  GameObject* owner = GameObject::Create("owner");
  auto* holder = owner->AddComponent<Holder>();
  Tween move = Tweens::Move(t, {5, 0, 0}, 1.0f).OnKill(Record("move killed")).OnComplete(Record("move complete"));
  Tween delayed = Tweens::Scale(waiting, 2.0f, 1.0f).SetDelay(1.0f).OnKill(Record("delayed killed"));
  // This local handle hides the fixture's float of the same name; the lambdas inside Value still
  // write the float.
  Tween value = Value(10).SetTarget(holder).OnKill(Record("value killed"));
  Frames(1, 0.25f);

  Object::Destroy(t->GetGameObject());
  Object::Destroy(waiting->GetGameObject());
  Object::Destroy(holder);
  Frames(1, 0.25f);  // the objects go at the end of this frame
  Frames(1, 0.25f);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(delayed.IsActive());
  EXPECT_FALSE(value.IsActive());
  // The list has no "move complete": losing the target kills a tween without completing it, even
  // one still in its delay.
  EXPECT_EQ(events, (std::vector<std::string>{"move killed", "delayed killed", "value killed"}));
  EXPECT_EQ(world.Log()->Count(LogLevel::Warning) + world.Log()->Count(LogLevel::Error), 0);
}

TEST_F(TweenPlayback, CallbacksMayKillAndStartTweens) {
  Transform* t = NewTransform();
  float other = 0;
  // Declared out here so the completion callback can fill it and the test can still read it
  // afterwards.
  Tween second;
  Tween victim =
      Tweens::To<float>([&] { return other; }, [&](float v) { other = v; }, 10.0f, 1.0f).SetEase(Ease::Linear);
  // Chains: the first move starts the next one from its end; its first update kills the victim.
  Tween first = Tweens::Move(t, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
    second = Tweens::Move(t, {1, 1, 0}, 0.5f).SetEase(Ease::Linear);
  });
  first.OnUpdate([&] { victim.Kill(); });
  Frames(1, 0.25f);
  EXPECT_FALSE(victim.IsActive());
  Frames(1, 0.25f);
  EXPECT_TRUE(second.IsActive());
  // The second move was made during this frame's completion and has not moved the object yet.
  ExpectNear(t->Position(), {1, 0, 0});
  Frames(1, 0.25f);
  ExpectNear(t->Position(), {1, 0.5f, 0});

  // A tween killing itself from its update raises no completion.
  int completes = 0;
  Tween self = Value(1).OnComplete([&] { ++completes; });
  // Set in its own statement because the callback uses the handle, which must be assigned first.
  self.OnUpdate([&] { self.Kill(); });
  Frames(8, 0.25f);
  EXPECT_FALSE(self.IsActive());
  EXPECT_EQ(completes, 0);
}

TEST_F(TweenPlayback, RecycledRecordsAreNotReachableThroughOldHandles) {
  Tween old = Value(1);
  old.Kill();
  Frames(1, 0.25f);  // the record goes back to the pool
  const size_t pool = System().PoolSize();
  Tween fresh = Value(5);
  EXPECT_EQ(System().PoolSize(), pool);  // reused, not newly made
  // The old handle's record now serves fresh, so calls that got through would kill it, pause it or
  // give it three loops.
  old.Kill();
  old.Pause();
  old.SetLoops(3);
  EXPECT_FALSE(old.IsActive());
  EXPECT_TRUE(fresh.IsPlaying());
  EXPECT_EQ(fresh.Loops(), 1);
  EXPECT_FALSE(old == fresh);

  // Steady play: tweens that start and end every frame stop growing the pool once warm.
  auto churn = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      Tweens::To<float>([this] { return value; }, [this](float v) { value = v; }, 1.0f, 0.2f);
      Tweens::DelayedCall(0.1f, [] {});
      // Both tweens are shorter than this frame, so they end in it and their records can be used
      // again.
      Frames(1, 0.25f);
    }
  };
  churn(5);
  const size_t warm = System().PoolSize();
  churn(50);
  EXPECT_EQ(System().PoolSize(), warm);
}

// Uses no fixture, because the world has to be destroyed inside the test while the handle lives
// on.
TEST(TweenHandle, OutlivesTheEngine) {
  Tween kept;
  bool killed = false;
  {
    Testing::TestWorld world;
    Transform* t = GameObject::Create("t")->GetTransform();
    kept = Tweens::Move(t, {1, 0, 0}, 10.0f).OnKill([&] { killed = true; });
    world.Frame(0.25f);
    EXPECT_TRUE(kept.IsActive());
  }
  EXPECT_FALSE(kept.IsActive());
  EXPECT_FALSE(kept.IsPlaying());
  kept.Kill();
  kept.SetDelay(1).OnComplete([] {});
  EXPECT_FALSE(killed);  // teardown runs no callbacks into a dead world
}

TEST_F(TweenPlayback, DelayedCallUsesItsClock) {
  int scaledCalls = 0, unscaledCalls = 0;
  Tweens::DelayedCall(0.5f, [&] { ++scaledCalls; });
  Tweens::DelayedCall(0.5f, [&] { ++unscaledCalls; }, true);
  Time::SetTimeScale(0.0f);
  // This is 0.75 s of real time, past the half second, but the scaled clock stands still.
  Frames(3, 0.25f);
  EXPECT_EQ(scaledCalls, 0);
  EXPECT_EQ(unscaledCalls, 1);
  Time::SetTimeScale(1.0f);
  Frames(3, 0.25f);
  EXPECT_EQ(scaledCalls, 1);
  EXPECT_EQ(unscaledCalls, 1);
}
