/*
 * Runs position, rotation, scale and anchored-position tweeners in a simulated world and checks
 * where they stand after a known number of frames. The fixture owns the world, steps it in
 * quarter-second frames and logs the end events as strings, so a test can compare both the motion
 * and the order of events. A test places an object, adds and sets up its tweener, calls Play,
 * steps the world and reads the transform. The placing comes first because a tweener records its
 * start when it is created, and Back returns to that record.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/tweener/AnchoredPositionTweener.h"
#include "framework/tweener/PositionTweener.h"
#include "framework/tweener/RotationTweener.h"
#include "framework/tweener/ScaleTweener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"

using namespace Engine;
using namespace Korvo::Tweener;

namespace {
// Compares axis by axis, so a failure names the component that is off. The tolerance absorbs float
// rounding in the interpolated values.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class TweenerTest : public ::testing::Test {
 protected:
  std::vector<std::string> events;  // outlives the world: teardown still reports kills
  Testing::TestWorld world;

  // A quarter of a second is exact in binary, so frame times add up without rounding, and four
  // default frames make up the default duration of one second.
  void Frames(int count, float dt = 0.25f) {
    for (int i = 0; i < count; ++i) world.Frame(dt);
  }
  // A position tweener toward `target` on an object at `start`, linear over one second.
  PositionTweener* MakeMover(Vector3 start, Vector3 target, const char* name = "mover") {
    GameObject* go = GameObject::Create(name);
    // Must come before AddComponent: the component records its start value at creation, and Back
    // would otherwise aim at the wrong place.
    go->GetTransform()->SetPosition(start);
    auto* p = go->AddComponent<PositionTweener>();
    p->SetPosition(target);
    Listen(*p);
    return p;
  }
  // A run that reaches its end logs completed and then killed. One that is replaced or destroyed
  // logs killed alone, which is how the tests tell the two apart.
  void Listen(TweenerBehaviour& t) {
    t.Completed().Add([this] { events.push_back("completed"); });
    t.Killed().Add([this] { events.push_back("killed"); });
  }
};
}  // namespace

TEST_F(TweenerTest, NewComponentsHaveTheDocumentedValues) {
  GameObject* go = GameObject::Create("defaults");
  auto* p = go->AddComponent<PositionTweener>();
  auto* r = go->AddComponent<RotationTweener>();
  auto* s = go->AddComponent<ScaleTweener>();
  // The timing settings are read through the shared base class, so one loop covers the three
  // component types.
  for (TweenerBehaviour* t : std::vector<TweenerBehaviour*>{p, r, s}) {
    EXPECT_FLOAT_EQ(t->Duration(), 1.0f);
    EXPECT_FLOAT_EQ(t->Delay(), 0.0f);
    EXPECT_EQ(t->Ease(), Ease::Linear);
    EXPECT_EQ(t->Loop(), 1);
    EXPECT_EQ(t->LoopType(), LoopType::Incremental);
    EXPECT_FALSE(t->PlayOnAwake());
    EXPECT_FALSE(t->IgnoreTimerScale());
    EXPECT_FALSE(t->IsLocal());
    EXPECT_FALSE(t->IsPlaying());
  }
  // The default targets differ by type: a rotation aims at zero angles, position and scale at one
  // on each axis.
  EXPECT_EQ(p->Position(), Vector3(1, 1, 1));
  EXPECT_EQ(r->Euler(), Vector3(0, 0, 0));
  EXPECT_EQ(s->Scale(), Vector3(1, 1, 1));
  GameObject* ui = GameObject::CreateWith<UI::RectTransform>("panel");
  EXPECT_EQ(ui->AddComponent<AnchoredPositionTweener>()->Position(), Vector2(1, 1));
}

TEST_F(TweenerTest, PlayAnimatesFromTheCurrentValueAndReportsTheEnd) {
  PositionTweener* p = MakeMover({2, 0, 0}, {6, 0, 0});
  p->Play();
  EXPECT_TRUE(p->IsPlaying());
  // Two frames are half of the one-second run: 2 + (6 - 2) * 0.5 = 4.
  Frames(2);
  ExpectNear(p->GetTransform()->Position(), {4, 0, 0});
  Frames(2);
  ExpectNear(p->GetTransform()->Position(), {6, 0, 0});
  EXPECT_EQ(events, (std::vector<std::string>{"completed", "killed"}));
  EXPECT_FALSE(p->IsPlaying());
}

TEST_F(TweenerTest, PlayWhilePlayingTurnsFromTheCurrentPointWithoutCompleting) {
  PositionTweener* p = MakeMover({0, 0, 0}, {8, 0, 0});
  p->Play();
  Frames(2);
  ExpectNear(p->GetTransform()->Position(), {4, 0, 0});
  // The new target keeps x at the current 4 and moves y alone, so a restart from the original
  // origin would show up as a wrong x.
  p->SetPosition({4, 8, 0});
  p->Play();
  EXPECT_EQ(events, (std::vector<std::string>{"killed"}));  // the first one stopped, not completed
  Frames(2);
  ExpectNear(p->GetTransform()->Position(), {4, 4, 0});  // half way from where it was
  Frames(2);
  ExpectNear(p->GetTransform()->Position(), {4, 8, 0});
  EXPECT_EQ(events, (std::vector<std::string>{"killed", "completed", "killed"}));
}

TEST_F(TweenerTest, BackReturnsToTheValueAtCreation) {
  PositionTweener* p = MakeMover({2, 0, 0}, {10, 0, 0});
  p->GetTransform()->SetPosition({4, 0, 0});  // moved after creation: Back still aims at the start
  p->Play();
  Frames(2);
  ExpectNear(p->GetTransform()->Position(), {7, 0, 0});
  // Back replaces the running animation and takes a full second of its own, from 7 to the recorded
  // 2. Half way is 7 - 5 * 0.5 = 4.5. The replaced run adds the first killed to the log.
  p->Back();
  Frames(2);
  ExpectNear(p->GetTransform()->Position(), {4.5f, 0, 0});
  Frames(2);
  ExpectNear(p->GetTransform()->Position(), {2, 0, 0});
  EXPECT_EQ(events, (std::vector<std::string>{"killed", "completed", "killed"}));
}

TEST_F(TweenerTest, PauseBeforeAnyPlayDoesNothingAndPausingHoldsTheMotion) {
  PositionTweener* p = MakeMover({0, 0, 0}, {4, 0, 0});
  // No animation exists yet, so neither call may start one or raise an event.
  p->Pause(true);
  p->Pause(false);
  EXPECT_FALSE(p->IsPlaying());
  Frames(2);
  ExpectNear(p->GetTransform()->Position(), {0, 0, 0});
  EXPECT_TRUE(events.empty());

  p->Play();
  Frames(1);
  p->Pause(true);
  EXPECT_FALSE(p->IsPlaying());
  // Three more frames would carry the object from 1 to its target at 4 if the pause did not hold.
  Frames(3);
  ExpectNear(p->GetTransform()->Position(), {1, 0, 0});
  p->Pause(false);
  Frames(1);
  ExpectNear(p->GetTransform()->Position(), {2, 0, 0});

  // Disabling the object holds it too; enabling goes on from the same point.
  p->GetGameObject()->SetActive(false);
  Frames(3);
  ExpectNear(p->GetTransform()->Position(), {2, 0, 0});
  p->GetGameObject()->SetActive(true);
  Frames(1);
  ExpectNear(p->GetTransform()->Position(), {3, 0, 0});
  // Switching off the component alone holds the motion just as switching off its object does.
  p->SetEnabled(false);
  Frames(2);
  ExpectNear(p->GetTransform()->Position(), {3, 0, 0});
  p->SetEnabled(true);
  Frames(1);
  ExpectNear(p->GetTransform()->Position(), {4, 0, 0});
  // The frames that did move the object are four, exactly one duration. The pauses in between
  // raised nothing, so the log shows a single normal end.
  EXPECT_EQ(events, (std::vector<std::string>{"completed", "killed"}));
}

TEST_F(TweenerTest, UnscaledTweenersKeepMovingInSlowMotionAndPause) {
  struct Case {
    bool unscaled;
    // Expected x at four units per second. Two frames at time scale 0 give an unscaled tweener 0.5
    // s, so 2, and one more frame brings it to 3. The scaled one stays at 0, then gets 0.25 * 0.5
    // = 0.125 s, so 0.5.
    float afterPause, afterSlowMotion;
  } cases[] = {{true, 2.0f, 3.0f}, {false, 0.0f, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unscaled);
    // The case before leaves the scale at 0.5, so each one starts by restoring normal speed.
    Time::SetTimeScale(1.0f);
    PositionTweener* p = MakeMover({0, 0, 0}, {4, 0, 0});
    p->SetIgnoreTimerScale(c.unscaled);
    p->Play();
    Time::SetTimeScale(0.0f);  // the game is paused
    Frames(2);
    EXPECT_NEAR(p->GetTransform()->Position().x, c.afterPause, 1e-4f);
    Time::SetTimeScale(0.5f);  // slow motion
    Frames(1);
    EXPECT_NEAR(p->GetTransform()->Position().x, c.afterSlowMotion, 1e-4f);
  }
}

TEST_F(TweenerTest, TimingSettingsAreAppliedWhenTheAnimationStarts) {
  PositionTweener* p = MakeMover({0, 0, 0}, {4, 0, 0});
  ITweener& it = *p;
  it.SetDuration(0.5f);
  it.SetDelay(0.25f);
  it.SetEase(Ease::InQuad);
  it.SetLoop(2);
  it.SetLoopType(LoopType::Yoyo);
  int completed = 0;
  it.Completed().Add([&] { ++completed; });
  it.Play();
  // The first frame uses up the delay. The two loops of 0.5 s then take four frames, so the delay
  // is spent once and not again before the second loop.
  Frames(1);
  ExpectNear(p->GetTransform()->Position(), {0, 0, 0});  // still waiting
  Frames(1);
  ExpectNear(p->GetTransform()->Position(), {1, 0, 0});  // 4 × 0.5²
  Frames(2);
  ExpectNear(p->GetTransform()->Position(), {1, 0, 0});  // on the way back
  EXPECT_TRUE(it.IsPlaying());
  Frames(1);
  ExpectNear(p->GetTransform()->Position(), {0, 0, 0});
  // Completion is reported once for the whole run, not once per loop.
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(it.IsPlaying());
}

TEST_F(TweenerTest, PlayOnAwakeStartsAtCreationAndStillRecordsTheStart) {
  // Between the two construction calls the component can still be configured. PlayOnAwake and the
  // target are therefore in place when construction ends, and the run has started before any frame
  // is stepped.
  Runtime::Current().BeginConstruction();
  GameObject* go = GameObject::Create("auto");
  go->GetTransform()->SetLocalScale({2, 2, 2});
  auto* s = go->AddComponent<ScaleTweener>();
  s->SetPlayOnAwake(true);
  s->SetScale({4, 4, 4});
  Runtime::Current().EndConstruction();
  EXPECT_TRUE(s->IsPlaying());
  Frames(4);
  ExpectNear(go->GetTransform()->LocalScale(), {4, 4, 4});
  // The start was recorded as 2 although the animation began by itself, so Back has the right
  // value to return to.
  s->Back();
  Frames(4);
  ExpectNear(go->GetTransform()->LocalScale(), {2, 2, 2});
}

TEST_F(TweenerTest, DestroyingStopsTheAnimationWithoutCompleting) {
  PositionTweener* p = MakeMover({0, 0, 0}, {4, 0, 0});
  // Kept apart because p is gone after the next frame, while the object and its transform live on.
  Transform* t = p->GetTransform();
  p->Play();
  Frames(1);
  Object::Destroy(p);  // gone at the end of the next frame, which still moves it
  Frames(4);
  // One unit from the frame before Destroy and one from the frame in which it takes effect.
  ExpectNear(t->Position(), {2, 0, 0});
  EXPECT_EQ(events, (std::vector<std::string>{"killed"}));
  EXPECT_EQ(Tweens::System().ActiveCount(), 0);

  // The same check for destroying the whole object: no animation may be left that would write to a
  // transform that is gone.
  PositionTweener* q = MakeMover({0, 0, 0}, {4, 0, 0}, "gone");
  q->Play();
  Frames(1);
  Object::Destroy(q->GetGameObject());
  Frames(2);
  EXPECT_EQ(Tweens::System().ActiveCount(), 0);
}

TEST_F(TweenerTest, LocalAndWorldSpace) {
  GameObject* parent = GameObject::Create("parent");
  parent->GetTransform()->SetPosition({10, 0, 0});
  parent->GetTransform()->SetRotation(Quaternion::Euler(0, 90, 0));

  GameObject* a = GameObject::Create("world", parent->GetTransform());
  auto* world = a->AddComponent<PositionTweener>();
  world->SetPosition({0, 0, 5});
  GameObject* b = GameObject::Create("local", parent->GetTransform());
  // IsLocal is set before construction ends so that the start is recorded in local space. Recorded
  // in world space it would be 10 on x, and Back would not reach local zero.
  Runtime::Current().BeginConstruction();
  auto* local = b->AddComponent<PositionTweener>();
  local->SetIsLocal(true);
  local->SetPosition({0, 0, 5});
  Runtime::Current().EndConstruction();
  world->Play();
  local->Play();
  Frames(4);
  ExpectNear(a->GetTransform()->Position(), {0, 0, 5});
  ExpectNear(b->GetTransform()->LocalPosition(), {0, 0, 5});
  // The parent's quarter turn about y maps local z to world x, so (0, 0, 5) becomes 10 + 5 = 15 on
  // x.
  ExpectNear(b->GetTransform()->Position(), {15, 0, 0});
  local->Back();
  Frames(4);
  ExpectNear(b->GetTransform()->LocalPosition(), {0, 0, 0});

  GameObject* c = GameObject::Create("turner", parent->GetTransform());
  // The child starts out turned with its parent. IsLocal is off, so the zero target means world
  // rotation and has to cancel the parent's 90 degrees.
  auto* turn = c->AddComponent<RotationTweener>();
  turn->SetEuler({0, 0, 0});
  turn->Play();
  Frames(4);
  EXPECT_NEAR(Quaternion::Angle(c->GetTransform()->Rotation(), Quaternion::Identity()), 0.0f, 0.05f);
}

TEST_F(TweenerTest, RotationTakesTheShortestWayAndBackRestoresTheStart) {
  GameObject* go = GameObject::Create("turner");
  go->GetTransform()->SetEulerAngles({0, 350, 0});
  auto* r = go->AddComponent<RotationTweener>();
  r->SetEuler({0, 30, 0});
  r->Play();
  // From 350 to 30 is 40 degrees through zero, so a quarter of the way is 350 + 10 = 360, the same
  // rotation as 0. The long way round would be at 270 here.
  Frames(1);
  EXPECT_NEAR(Quaternion::Angle(go->GetTransform()->Rotation(), Quaternion::Euler(0, 0, 0)), 0.0f, 0.05f);
  Frames(3);
  EXPECT_NEAR(Quaternion::Angle(go->GetTransform()->Rotation(), Quaternion::Euler(0, 30, 0)), 0.0f, 0.05f);
  r->Back();
  Frames(4);
  EXPECT_NEAR(Quaternion::Angle(go->GetTransform()->Rotation(), Quaternion::Euler(0, 350, 0)), 0.0f, 0.05f);
}

TEST_F(TweenerTest, AnchoredPositionSlidesAndComesBack) {
  GameObject* go = GameObject::CreateWith<UI::RectTransform>("alert");
  auto* rect = static_cast<UI::RectTransform*>(go->GetTransform());
  rect->SetAnchoredPosition({0, 300});
  auto* a = go->AddComponent<AnchoredPositionTweener>();
  EXPECT_EQ(a->RectTransform(), rect);
  a->SetPosition({0, -100});
  Listen(*a);
  a->Play();
  // Half way from 300 to -100 is 100. Back then needs a whole duration of four frames from there.
  Frames(2);
  EXPECT_NEAR(rect->AnchoredPosition().y, 100.0f, 1e-3f);
  a->Back();
  Frames(4);
  EXPECT_EQ(rect->AnchoredPosition(), Vector2(0, 300));
  EXPECT_EQ(events, (std::vector<std::string>{"killed", "completed", "killed"}));

  // On an object without a screen rectangle it does nothing, and says so.
  auto* stray = GameObject::Create("stray")->AddComponent<AnchoredPositionTweener>();
  EXPECT_EQ(stray->RectTransform(), nullptr);
  stray->Play();
  stray->Back();
  EXPECT_FALSE(stray->IsPlaying());
  EXPECT_TRUE(world.Log()->Contains(LogLevel::Warning, "stray"));
}

TEST_F(TweenerTest, PlayAfterPauseReplacesThePausedAnimation) {
  // A moving gate is paused when driven through and played again when its pool hands it
  // out anew: the paused animation must not linger beside the new one.
  PositionTweener* p = MakeMover({0, 0, 0}, {4, 0, 0});
  p->Play();
  Frames(1);
  p->Pause(true);
  // Play starts from the current value, so the new run goes from 0 to 4 and stands at 2 after two
  // frames.
  p->GetTransform()->SetPosition({0, 0, 0});
  p->Play();
  EXPECT_EQ(Tweens::System().ActiveCount(), 1);
  EXPECT_EQ(events, (std::vector<std::string>{"killed"}));
  Frames(2);
  ExpectNear(p->GetTransform()->Position(), {2, 0, 0});
}
