/*
 * Drives count-down components through simulated quarter-second frames and checks when they
 * finish, restart or stay idle. The fixture builds a component before it awakes and subscribes to
 * its completion, then the tests advance frames and compare the shared counter and last sender.
 * Later tests cover two components that depend on a count-down: one drifts while it plays, the
 * other destroys its object when it ends. The time scale is set through a static call, so tests
 * that change it put it back to 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "framework/timers/CountdownBehaviour.h"
#include "framework/timers/RisingBehaviour.h"
#include "framework/timers/SuicideObject.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Runtime.h"
#include "platform/time/Time.h"
#include "support/TestWorld.h"

using Korvo::Blockhaul::CountdownBehaviour;
using Korvo::Blockhaul::RisingBehaviour;
using Korvo::SuicideObject;

namespace {

class CountdownBehaviourTest : public ::testing::Test {
 protected:
  // Builds an object as a template would: values set before it awakes.
  template <class T>
  T* Make(float duration, bool playOnAwake, std::function<void(T&)> setup = nullptr) {
    // Awaking waits for EndConstruction, so the duration and the play-on-awake flag are already in
    // place when the component decides whether to start.
    world.Runtime().BeginConstruction();
    auto* go = Engine::GameObject::Create("Counter");
    T* c = go->AddComponent<T>();
    c->SetDuration(duration);
    c->SetPlayOnAwake(playOnAwake);
    if (setup) setup(*c);
    world.Runtime().EndConstruction();
    // Every count-down made in a test reports to the same counter, so lastSender is what tells two
    // of them apart.
    c->Completed.Add([this](CountdownBehaviour* sender) {
      ++completed;
      lastSender = sender;
    });
    return c;
  }
  void Tick(int n = 1) {
    // A quarter second is exact in binary, so remaining times can be compared with plain equality.
    for (int i = 0; i < n; ++i) world.Frame(0.25f);
  }

  Testing::TestWorld world;
  int completed = 0;
  CountdownBehaviour* lastSender = nullptr;
};

// Starts a count-down from its own Update, which runs before the count-down's.
class Starter : public Engine::Behaviour {
 public:
  static constexpr int kExecutionOrder = -10;
  CountdownBehaviour* target = nullptr;

 protected:
  void Update() override {
    // The target is cleared after one Play. Otherwise each frame would restart the count-down and
    // it would never get below 0.75 of its 1 second.
    if (target) target->Play();
    target = nullptr;
  }
};

}  // namespace

TEST_F(CountdownBehaviourTest, CompletesOnceAfterItsDurationOfScaledTime) {
  auto* c = Make<CountdownBehaviour>(1, true);
  EXPECT_TRUE(c->IsPlaying());
  EXPECT_EQ(c->Remaining(), 1);
  // Three frames take 1 down to 0.25, so the fourth is the one that completes.
  Tick(3);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(c->Remaining(), 0.25f);
  Tick();
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(lastSender, c);
  EXPECT_FALSE(c->IsPlaying());
  // Another full duration passes here, which shows that the count-down does not loop.
  Tick(4);
  EXPECT_EQ(completed, 1);

  // At scale 0 a frame adds no scaled time, so ten frames leave the restarted count-down at its
  // full duration.
  Engine::Time::SetTimeScale(0);
  c->Play();
  Tick(10);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(c->Remaining(), 1);
  Engine::Time::SetTimeScale(1);
}

TEST_F(CountdownBehaviourTest, StopNeverCompletesAndPlayRestartsFromTheDuration) {
  auto* c = Make<CountdownBehaviour>(1, true);
  Tick(2);
  c->Stop();
  EXPECT_FALSE(c->IsPlaying());
  EXPECT_EQ(c->Remaining(), 0);
  // Twice the duration passes without a completion, so stopping cancels the event and does not
  // merely postpone it.
  Tick(8);
  EXPECT_EQ(completed, 0);

  c->Play();
  // Leaves 0.25 s. Without a reset by the second Play, the three frames that follow would complete
  // the count-down.
  Tick(3);
  c->Play();  // restart while playing
  EXPECT_EQ(c->Remaining(), 1);
  Tick(3);
  EXPECT_EQ(completed, 0);
  Tick();
  EXPECT_EQ(completed, 1);
}

// An idle count-down costs its frames nothing, yet one started earlier in a frame's
// Update counts that frame as if it had been ticking all along.
TEST_F(CountdownBehaviourTest, StartedEarlierInTheFrameItCountsThatFrame) {
  auto* c = Make<CountdownBehaviour>(1, false);
  // These idle frames must not be charged to the count-down when it starts later.
  Tick(2);
  Engine::GameObject::Create("Starter")->AddComponent<Starter>()->target = c;
  Tick();
  EXPECT_TRUE(c->IsPlaying());
  // The starting frame is counted in full, 1 - 0.25, so three more frames are enough to finish.
  EXPECT_EQ(c->Remaining(), 0.75f);
  Tick(3);
  EXPECT_EQ(completed, 1);
}

TEST_F(CountdownBehaviourTest, EnablingRestartsOnlyWhenItPlaysOnAwake) {
  auto* idle = Make<CountdownBehaviour>(1, false);
  auto* eager = Make<CountdownBehaviour>(1, true);
  EXPECT_FALSE(idle->IsPlaying());
  Tick(2);
  // The two frames already played are discarded on reactivation: eager needs four fresh frames,
  // while idle stays stopped after its own toggle.
  eager->GetGameObject()->SetActive(false);
  eager->GetGameObject()->SetActive(true);
  EXPECT_EQ(eager->Remaining(), 1);
  idle->SetEnabled(false);
  idle->SetEnabled(true);
  EXPECT_FALSE(idle->IsPlaying());
  Tick(4);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(lastSender, eager);
}

TEST_F(CountdownBehaviourTest, RisingDriftsAlongItsOwnUpUntilTheCountdownEnds) {
  struct Case {
    bool ignoreTimeScale;
    float perTick;  // drift per quarter-second frame at time scale 0.5
  };
  for (const Case& c : {Case{false, 2 * 0.125f}, Case{true, 2 * 0.25f}}) {
    SCOPED_TRACE(c.ignoreTimeScale);
    Engine::Time::SetTimeScale(0.5f);
    // Both cases share one fixture, so the count left by the first has to be cleared.
    completed = 0;
    auto* r = Make<RisingBehaviour>(0.5f, true, [&](RisingBehaviour& rb) {
      rb.SetSpeed(2);
      rb.SetIgnoreTimeScale(c.ignoreTimeScale);
    });
    auto* t = r->GetTransform();
    // The quarter turn lays the object's own up along the x axis, so a drift along the world's up
    // would fail the comparison.
    t->SetRotation(Engine::Quaternion::Euler(0, 0, 90));
    const Engine::Vector3 up = t->Up();
    const Engine::Vector3 start = t->Position();

    Tick(3);  // the count-down runs on scaled time: 0.125 s a frame
    EXPECT_EQ(completed, 0);
    Engine::Vector3 moved = t->Position() - start;
    EXPECT_NEAR(moved.x, up.x * 3 * c.perTick, 1e-4f);
    EXPECT_NEAR(moved.y, up.y * 3 * c.perTick, 1e-4f);

    Tick();  // completes: no drift on the completing frame or after
    Tick(2);
    EXPECT_EQ(completed, 1);
    moved = t->Position() - start;
    EXPECT_NEAR(moved.x, up.x * 3 * c.perTick, 1e-4f);
    EXPECT_NEAR(moved.y, up.y * 3 * c.perTick, 1e-4f);
  }
  Engine::Time::SetTimeScale(1);
}

TEST_F(CountdownBehaviourTest, SuicideObjectDestroysItsObjectWhenTheCountdownCompletes) {
  world.Runtime().BeginConstruction();
  auto* go = Engine::GameObject::Create("Puff");
  // The count-down does not exist yet at this point, so the link between the two must not depend
  // on the order in which they were added.
  auto* killer = go->AddComponent<SuicideObject>();  // before its count-down
  auto* countdown = go->AddComponent<CountdownBehaviour>();
  countdown->SetDuration(1);
  countdown->SetPlayOnAwake(false);
  world.Runtime().EndConstruction();
  // The Ref turns false once the object is destroyed, which the raw pointer could not show.
  Engine::Ref<Engine::GameObject> ref(go);

  // Twice the duration passes with nothing playing, so the object must survive until Play is
  // called.
  Tick(8);
  EXPECT_TRUE(ref);
  killer->Play();
  Tick(3);
  EXPECT_TRUE(ref);
  Tick();
  EXPECT_FALSE(ref);
  EXPECT_EQ(world.Log()->Count(Engine::LogLevel::Error), 0);
}

TEST_F(CountdownBehaviourTest, SuicideObjectWithoutCountdownReportsIt) {
  auto* go = Engine::GameObject::Create("Lonely");
  auto* killer = go->AddComponent<SuicideObject>();
  Tick();
  EXPECT_TRUE(world.Log()->Contains(Engine::LogLevel::Error, "SuicideObject on 'Lonely' has no CountdownBehaviour"));
  killer->Play();  // nothing to play; no crash
  Tick();
  EXPECT_TRUE(Engine::IsAlive(go));
}
