/*
 * Checks the life of a BaseBehaviour in a stepped world: its start step, switching through
 * SetIsActive and removal through Destruct. Probe records the virtual hooks as they are entered,
 * while Events records what listeners are told, so both orders can be checked. Where Events is
 * attached matters: before the first step it catches the start notifications, after that step it
 * sees later changes only.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/BaseBehaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "support/TestWorld.h"

using namespace Korvo;

namespace {

// Records the hooks in the order they run; chains to the base as subclasses are told to.
class Probe : public BaseBehaviour {
 public:
  std::vector<std::string> calls;
  // Sampled after the base Start has returned, so it shows that subclass code placed after that
  // call already finds the behaviour ready.
  bool readyFlagSeenByStart = false;

  void OnReady() override {
    // Recorded before chaining, so calls holds the order in which hooks are entered, not the order
    // in which they finish.
    calls.push_back("OnReady");
    BaseBehaviour::OnReady();
  }
  void OnActivated(bool activated) override {
    calls.push_back(activated ? "OnActivated(true)" : "OnActivated(false)");
    BaseBehaviour::OnActivated(activated);
  }

 protected:
  void Start() override {
    BaseBehaviour::Start();
    readyFlagSeenByStart = IsReady();
  }
};

struct Events {
  std::vector<std::string> raised;
  // The handlers capture this, so the Events object must stay at its address and outlive whatever
  // b may still raise.
  void Attach(BaseBehaviour* b) {
    b->Ready.Add([this] { raised.push_back("Ready"); });
    b->Activated.Add([this](bool a) { raised.push_back(a ? "Activated(true)" : "Activated(false)"); });
    // Reading the name through sender needs Destructed to be raised while the game object still
    // exists.
    b->Destructed.Add([this](BaseBehaviour* sender) { raised.push_back("Destructed:" + sender->GetGameObject()->Name()); });
  }
};

class BaseBehaviourTest : public ::testing::Test {
 protected:
  Testing::TestWorld world;
};

}  // namespace

TEST_F(BaseBehaviourTest, StartStepReportsActivationThenReadiness) {
  auto* go = Engine::GameObject::Create("probe");
  auto* probe = go->AddComponent<Probe>();
  Events events;
  events.Attach(probe);
  EXPECT_TRUE(probe->IsActive());
  EXPECT_FALSE(probe->IsReady());

  world.StepFrames(1);

  EXPECT_EQ(probe->calls, (std::vector<std::string>{"OnActivated(true)", "OnReady"}));
  EXPECT_EQ(events.raised, (std::vector<std::string>{"Activated(true)", "Ready"}));
  EXPECT_TRUE(probe->IsReady());
  EXPECT_TRUE(probe->readyFlagSeenByStart);

  world.StepFrames(2);
  EXPECT_EQ(probe->calls.size(), 2u) << "the start step runs once";
}

TEST_F(BaseBehaviourTest, IsActiveSwitchesTheObjectAndReportsOnlyChanges) {
  auto* go = Engine::GameObject::Create("probe");
  auto* probe = go->AddComponent<Probe>();
  // Gets the start step out of the way before listening; otherwise its Activated(true) and Ready
  // would show up in raised.
  world.StepFrames(1);
  Events events;
  events.Attach(probe);

  probe->SetIsActive(true);  // already active: nothing
  EXPECT_TRUE(events.raised.empty());
  EXPECT_TRUE(go->ActiveSelf());

  probe->SetIsActive(false);
  EXPECT_FALSE(probe->IsActive());
  EXPECT_FALSE(go->ActiveSelf());
  EXPECT_EQ(events.raised, (std::vector<std::string>{"Activated(false)"}));

  probe->SetIsActive(false);  // same value again: nothing
  EXPECT_EQ(events.raised.size(), 1u);

  probe->SetIsActive(true);
  EXPECT_TRUE(go->ActiveSelf());
  EXPECT_EQ(events.raised, (std::vector<std::string>{"Activated(false)", "Activated(true)"}));
}

TEST_F(BaseBehaviourTest, DestructDestroysOnceAndReportsOnce) {
  auto* go = Engine::GameObject::Create("crate");
  auto* probe = go->AddComponent<Probe>();
  Engine::Ref<Engine::GameObject> ref(go);
  Events events;
  events.Attach(probe);

  probe->Destruct();
  EXPECT_EQ(events.raised, (std::vector<std::string>{"Destructed:crate"}));
  // Destruct only marks the object at first. It goes away during the next step, which is when ref
  // turns false.
  EXPECT_TRUE(go->IsDestroyPending());

  probe->Destruct();  // already going: no second notification
  EXPECT_EQ(events.raised.size(), 1u);

  world.StepFrames(1);
  EXPECT_FALSE(ref);
}

TEST_F(BaseBehaviourTest, DestructOfAnObjectAlreadyGoingRaisesNothing) {
  auto* go = Engine::GameObject::Create("crate");
  auto* probe = go->AddComponent<Probe>();
  Events events;
  events.Attach(probe);

  // Destroy leaves go pending, so Destruct finds the removal under way and stays silent. Calling
  // probe is still possible because no frame has been stepped since.
  Engine::Object::Destroy(go);
  probe->Destruct();
  EXPECT_TRUE(events.raised.empty());

  // A component destroyed on its own counts as gone too.
  auto* other = Engine::GameObject::Create("other")->AddComponent<Probe>();
  Events otherEvents;
  otherEvents.Attach(other);
  Engine::Object::Destroy(other);
  other->Destruct();
  EXPECT_TRUE(otherEvents.raised.empty());
}
