/*
 * These tests check when trigger overlaps begin and end, and who is told. Each builds a few boxes
 * or spheres, most carrying a log component that writes lines such as \"truck>enter>coin\",
 * meaning that the truck heard of the coin, into one shared list. The test then changes the scene,
 * advances the world by at least one fixed step and compares the list, usually emptying it as it
 * reads. Apart from one sorted comparison, the order of the lines is part of what is checked, so
 * the order in which objects are created matters.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "PhysicsTestKit.h"
#include "platform/core/Ref.h"
#include "support/TestWorld.h"

using namespace Engine;
using namespace PhysicsTestKit;
using Strings = std::vector<std::string>;

namespace {

// Tick and Take are used as a pair: change something, Tick so that the physics notices, then Take
// what was reported.
class Triggers : public ::testing::Test {
 protected:
  void SetUp() override { Events().clear(); }
  // Two frames always hold at least one fixed step.
  void Tick() { world.StepFrames(2); }
  // Copies before clearing, so each check sees only the events since the previous Take.
  Strings Take() {
    Strings out = Events();
    Events().clear();
    return out;
  }
  Testing::TestWorld world;
};

TEST_F(Triggers, EnterOncePerOverlapStartAndExitWhenItEnds) {
  // The truck's half width is 0.5 and the coin's 0.25, so along x they overlap while their centres
  // are less than 0.75 apart. At 0.3 they still do; at 10 they do not.
  auto* truck = MakeBox("truck", {-10, 0, 0}, {1, 1, 1}, true, Body::Kinematic);
  MakeBox("coin", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
  Tick();
  EXPECT_TRUE(Take().empty());

  truck->GetTransform()->SetPosition({0, 0, 0});
  Tick();
  EXPECT_EQ(Take(), (Strings{"truck>enter>coin", "coin>enter>truck"}));

  // Moving about inside is not news.
  truck->GetTransform()->SetPosition({0.3f, 0.1f, 0});
  Tick();
  Tick();
  EXPECT_TRUE(Take().empty());

  truck->GetTransform()->SetPosition({10, 0, 0});
  Tick();
  EXPECT_EQ(Take(), (Strings{"truck>exit>coin", "coin>exit>truck"}));

  // A second enter shows that the exit really forgot the pair.
  truck->GetTransform()->SetPosition({0, 0, 0.2f});
  Tick();
  EXPECT_EQ(Take(), (Strings{"truck>enter>coin", "coin>enter>truck"}));
  // Both messages belong to one pair, so the count is 1, not 2.
  EXPECT_EQ(Physics::World().TriggerPairCount(), 1u);
}

TEST_F(Triggers, TouchingFacesDoNotOverlap) {
  // The truck's right face is at x = 0.5, exactly where flush begins. The boxes flush and inside
  // overlap almost fully, but neither is given a body here, so that pair stays silent.
  MakeBox("truck", {0, 0, 0}, {1, 1, 1}, true, Body::Kinematic);
  MakeBox("flush", {1, 0, 0}, {1, 1, 1}, true);        // shares a face
  MakeBox("inside", {0.99f, 0, 0}, {1, 1, 1}, true);   // overlaps by 0.01
  Tick();
  EXPECT_EQ(Take(), (Strings{"truck>enter>inside", "inside>enter>truck"}));
}

// One combination of two overlapping unit boxes. When reports is true, both sides must hear of it,
// the solid one included.
struct PairCase {
  const char* name;
  Body a;
  bool aTrigger;
  Body b;
  bool bTrigger;
  bool reports;
};

// A pair reports when at least one collider is a trigger and at least one has a body. Two static
// triggers fail the second condition, and two solids fail the first whatever bodies they have.
TEST(TriggerPairs, ReportOnlyWithATriggerAndABodyOnEitherSide) {
  const PairCase cases[] = {
      {"static trigger / static trigger", Body::None, true, Body::None, true, false},
      {"static trigger / kinematic solid", Body::None, true, Body::Kinematic, false, true},
      {"kinematic trigger / static solid", Body::Kinematic, true, Body::None, false, true},
      {"dynamic trigger / static trigger", Body::Dynamic, true, Body::None, true, true},
      {"kinematic trigger / kinematic trigger", Body::Kinematic, true, Body::Kinematic, true, true},
      {"kinematic solid / kinematic solid", Body::Kinematic, false, Body::Kinematic, false, false},
      {"dynamic solid / static solid", Body::Dynamic, false, Body::None, false, false},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets an empty world, but the event log lives outside it and has to be cleared
    // separately.
    Testing::TestWorld world;
    Events().clear();
    MakeBox("a", {0, 0, 0}, {1, 1, 1}, c.aTrigger, c.a);
    MakeBox("b", {0.5f, 0, 0}, {1, 1, 1}, c.bTrigger, c.b);
    world.StepFrames(2);
    Strings expected = c.reports ? Strings{"a>enter>b", "b>enter>a"} : Strings{};
    EXPECT_EQ(Events(), expected);
  }
}

// The two boxes overlap, one is a trigger and the root supplies a body, so they would report if
// they did not share that body.
TEST_F(Triggers, PartsOfOneBodyNeverReportEachOther) {
  auto* root = GameObject::Create("root");
  AddBody(root, Body::Kinematic);
  auto* left = MakeBox("left", {0, 0, 0}, {1, 1, 1}, true);
  auto* right = MakeBox("right", {0.5f, 0, 0}, {1, 1, 1}, false);
  left->GetTransform()->SetParent(root->GetTransform());
  right->GetTransform()->SetParent(root->GetTransform());
  Tick();
  EXPECT_TRUE(Take().empty());
}

TEST_F(Triggers, GainingOrLosingTheOnlyBodyStartsOrEndsTheOverlap) {
  auto* a = MakeBox("a", {0, 0, 0}, {1, 1, 1}, true);
  MakeBox("b", {0.5f, 0, 0}, {1, 1, 1}, true);
  Tick();
  EXPECT_TRUE(Take().empty());

  // Nothing moves here. The new body alone makes the existing overlap count, and it is noticed at
  // the next step.
  Rigidbody* rb = AddBody(a, Body::Kinematic);
  Tick();
  EXPECT_EQ(Take(), (Strings{"a>enter>b", "b>enter>a"}));

  // Only the body goes. Both objects and their colliders stay active, so both sides hear the exit.
  Object::Destroy(rb);
  Tick();
  EXPECT_EQ(Take(), (Strings{"a>exit>b", "b>exit>a"}));
}

TEST_F(Triggers, LayerMatrixDecidesWhichLayersMeet) {
  // The truck covers x from -1 to 1 and holds both small boxes, which do not touch each other.
  // Only the layers decide what is reported.
  auto* truck = MakeBox("truck", {0, 0, 0}, {2, 1, 1}, true, Body::Kinematic);
  auto* coin = MakeBox("coin", {0.5f, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
  auto* gate = MakeBox("gate", {-0.5f, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
  // Layers are set by name here while the matrix below uses the constants, so the test also needs
  // the two to agree.
  truck->SetLayer(LayerMask::NameToLayer("Truck"));
  coin->SetLayer(LayerMask::NameToLayer("Pickup"));
  gate->SetLayer(LayerMask::NameToLayer("Gate"));
  Physics::IgnoreLayerCollision(PhysicsLayers::kTruck, PhysicsLayers::kGate);
  Tick();
  EXPECT_EQ(Take(), (Strings{"truck>enter>coin", "coin>enter>truck"}));

  // Changing the matrix while overlapping ends or starts overlaps at the next step.
  Physics::IgnoreLayerCollision(PhysicsLayers::kTruck, PhysicsLayers::kPickup);
  // Passing false lets the two layers meet again, so one step must end the coin's overlap and
  // start the gate's.
  Physics::IgnoreLayerCollision(PhysicsLayers::kTruck, PhysicsLayers::kGate, false);
  Tick();
  Strings events = Take();
  // Sorted because this check leaves open whether the exit or the enter is reported first.
  std::sort(events.begin(), events.end());
  EXPECT_EQ(events, (Strings{"coin>exit>truck", "gate>enter>truck", "truck>enter>gate", "truck>exit>coin"}));

  // So does moving an object to another layer.
  gate->SetLayer(PhysicsLayers::kPickup);
  Tick();
  EXPECT_EQ(Take(), (Strings{"truck>exit>gate", "gate>exit>truck"}));
}

TEST_F(Triggers, CallbacksMayDisableDestroyAndCreateObjects) {
  auto* truck = MakeBox("truck", {-10, 0, 0}, {2, 1, 1}, true, Body::Kinematic);
  auto* p1 = MakeBox("p1", {-0.5f, 0, 0}, {0.4f, 0.4f, 0.4f}, true);
  auto* p2 = MakeBox("p2", {0, 0, 0}, {0.4f, 0.4f, 0.4f}, true);
  auto* p3 = MakeBox("p3", {0.5f, 0, 0}, {0.4f, 0.4f, 0.4f}, true);
  // Used at the end to see that p2 is really gone, since the raw pointer cannot tell.
  Ref<GameObject> p2Ref(p2);
  // One jump of the truck starts overlaps with p1, p2 and p3. The truck hears p1 first, and this
  // handler then ends two of the three while enters are still being delivered.
  truck->GetComponent<TriggerLog>()->onEnter = [&](Collider& other) {
    // The handler also runs for p3 and the spark, which must be left alone.
    if (other.GetGameObject() != p1) return;
    p1->SetActive(false);  // p1's overlap ends inside the callback
    Object::Destroy(p2);   // p2 is on its way out before its enter goes out
  };
  // The spark appears at the truck's centre during a step. Its own overlap is reported later,
  // after p3's messages.
  p3->GetComponent<TriggerLog>()->onEnter = [&](Collider&) {
    MakeSphere("spark", truck->GetTransform()->Position(), 0.2f, true);
  };
  Tick();
  EXPECT_TRUE(Take().empty());

  truck->GetTransform()->SetPosition({0, 0, 0});
  Tick();
  Tick();
  // The truck hears p1 leave at once, before p3's enter. Nothing about p2 appears, because it was
  // destroyed before its turn.
  EXPECT_EQ(Take(), (Strings{"truck>enter>p1", "truck>exit>p1", "truck>enter>p3", "p3>enter>truck",
                             "truck>enter>spark", "spark>enter>truck"}));
  EXPECT_FALSE(p2Ref);
  // p1 was inactive by the time its own enter would have been delivered.
  EXPECT_EQ(p1->GetComponent<TriggerLog>()->enters, 0);
  EXPECT_EQ(Physics::World().TriggerPairCount(), 2u);  // p3 and the spark
}

TEST_F(Triggers, CallbackDestroyingItsOwnObjectGetsNoFurtherCalls) {
  auto* truck = MakeBox("truck", {-10, 0, 0}, {1, 1, 1}, true, Body::Kinematic);
  auto* coin = MakeBox("coin", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
  auto* log = coin->GetComponent<TriggerLog>();
  log->onEnter = [&](Collider&) { Object::Destroy(coin); };
  // The truck is still far away for this tick, so the enter falls inside the long frame that
  // follows.
  Tick();
  truck->GetTransform()->SetPosition({0, 0, 0});
  // Several fixed steps in one frame: the doomed coin must not hear anything more.
  world.Frame(0.1f);
  // The truck still learns that the coin left, while the coin's last message is the enter in which
  // it destroyed itself.
  EXPECT_EQ(Take(), (Strings{"truck>enter>coin", "coin>enter>truck", "truck>exit>coin"}));
}

// An object that is deactivated or destroyed hears nothing more, so only the other side gets the
// exit. If just a collider or body goes, both objects are still active and both hear it.
TEST_F(Triggers, ExitWhenOneSideGoesAway) {
  struct Way {
    const char* name;
    std::function<void(GameObject* truck, GameObject* coin)> end;
    Strings expected;
  };
  const Way ways[] = {
      {"coin deactivated", [](GameObject*, GameObject* coin) { coin->SetActive(false); }, {"truck>exit>coin"}},
      {"coin destroyed", [](GameObject*, GameObject* coin) { Object::Destroy(coin); }, {"truck>exit>coin"}},
      // The coin's object stays active, so its other behaviours hear the end too.
      {"coin collider disabled",
       [](GameObject*, GameObject* coin) { coin->GetComponent<BoxCollider>()->SetEnabled(false); },
       {"truck>exit>coin", "coin>exit>truck"}},
      // The side that stays hears first.
      {"truck collider disabled",
       [](GameObject* truck, GameObject*) { truck->GetComponent<BoxCollider>()->SetEnabled(false); },
       {"coin>exit>truck", "truck>exit>coin"}},
      {"truck body destroyed",
       [](GameObject* truck, GameObject*) { Object::Destroy(truck->GetComponent<Rigidbody>()); },
       {"truck>exit>coin", "coin>exit>truck"}},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    Testing::TestWorld w;
    Events().clear();
    auto* truck = MakeBox("truck", {0, 0, 0}, {1, 1, 1}, true, Body::Kinematic);
    auto* coin = MakeBox("coin", {0.2f, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
    w.StepFrames(2);
    // Without both enters first, a missing or wrong exit would prove nothing.
    ASSERT_EQ(Events().size(), 2u);
    Events().clear();
    way.end(truck, coin);
    w.StepFrames(2);
    EXPECT_EQ(Events(), way.expected);
    // The pair must be dropped even where only one side could be told.
    EXPECT_EQ(Physics::World().TriggerPairCount(), 0u);
  }
}

TEST_F(Triggers, ReactivatedObjectEntersAgain) {
  MakeBox("truck", {0, 0, 0}, {1, 1, 1}, true, Body::Kinematic);
  auto* coin = MakeBox("coin", {0.2f, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
  Tick();
  // No step runs between these two calls, yet the overlap must not carry on as if nothing had
  // happened: the truck gets an exit and then both get a new enter. The coin misses the exit
  // because it was inactive.
  coin->SetActive(false);
  coin->SetActive(true);
  Tick();
  // The first two entries come from the first Tick, whose events were not taken.
  EXPECT_EQ(Take(), (Strings{"truck>enter>coin", "coin>enter>truck", "truck>exit>coin", "truck>enter>coin",
                             "coin>enter>truck"}));
}

TEST_F(Triggers, BodyOnAParentHearsItsChildColliders) {
  auto* truck = GameObject::Create("truck");
  AddBody(truck, Body::Kinematic);
  truck->AddComponent<TriggerLog>();
  auto* bed = MakeBox("bed", {0, 0, 0}, {1, 1, 1}, true);
  bed->GetTransform()->SetParent(truck->GetTransform());
  // Moving the parent carries the bed along, so the coin is out of reach during the first Tick.
  truck->GetTransform()->SetPosition({-10, 0, 0});
  MakeBox("coin", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
  Tick();
  truck->GetTransform()->SetPosition({0, 0, 0});
  Tick();
  // The collider's own object and the object holding its body both hear the coin. The coin hears
  // of the bed, which owns the collider, and not of the truck.
  EXPECT_EQ(Take(), (Strings{"bed>enter>coin", "truck>enter>coin", "coin>enter>bed"}));
  ASSERT_NE(bed->GetComponent<BoxCollider>()->AttachedRigidbody(), nullptr);
  EXPECT_EQ(bed->GetComponent<BoxCollider>()->AttachedRigidbody()->GetGameObject(), truck);
}

// Which body moves a collider follows the hierarchy: a collider that is put under a body
// (or under an object that is later put under one), without moving, starts overlapping
// as part of it; the group moved as one enters and leaves once; taken off, it ends.
TEST_F(Triggers, ACollidersBodyFollowsTheHierarchyAndTheGroupEntersAndLeavesOnce) {
  auto* truck = GameObject::Create("truck");
  AddBody(truck, Body::Kinematic);
  truck->AddComponent<TriggerLog>();
  MakeBox("coin", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
  auto* bed = GameObject::Create("bed");  // no body of its own
  // The stone is solid and the coin is a trigger, so only a body is lacking for the pair to
  // report.
  auto* stone = MakeBox("stone", {0, 0, 0}, {0.2f, 0.2f, 0.2f}, false);
  stone->GetTransform()->SetParent(bed->GetTransform());
  Tick();
  EXPECT_TRUE(Take().empty()) << "nothing with a body overlaps the coin yet";

  bed->GetTransform()->SetParent(truck->GetTransform());  // the stone's own parent is unchanged
  Tick();
  // The coin and the stone hear each other, and the truck hears too as owner of the body. The bed
  // has neither collider nor log and adds no line.
  EXPECT_EQ(Take(), (Strings{"coin>enter>stone", "stone>enter>coin", "truck>enter>coin"}));

  truck->GetTransform()->SetPosition({10, 0, 0});
  Tick();
  EXPECT_EQ(Take(), (Strings{"coin>exit>stone", "stone>exit>coin", "truck>exit>coin"}));
  // The stone reaches 0.1 and the coin 0.25 from their centres, so they meet only when the truck
  // is less than 0.35 away. Of these ten stops only the last, at 0, overlaps, giving one set of
  // enters.
  for (int step = 9; step >= 0; --step) {
    truck->GetTransform()->SetPosition({static_cast<float>(step), 0, 0});
    Tick();
  }
  EXPECT_EQ(Take(), (Strings{"coin>enter>stone", "stone>enter>coin", "truck>enter>coin"}));

  stone->GetTransform()->SetParent(nullptr);  // stays where it is, without a body
  Tick();
  // The truck gets no exit, since the stone no longer belongs to its body when the overlap ends.
  EXPECT_EQ(Take(), (Strings{"coin>exit>stone", "stone>exit>coin"}));
}

TEST_F(Triggers, DisabledBehavioursAreNotCalled) {
  MakeBox("truck", {0, 0, 0}, {1, 1, 1}, true, Body::Kinematic);
  auto* coin = MakeBox("coin", {0.2f, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
  // Only the log is switched off. The collider still takes part, so the truck hears the coin as
  // usual.
  coin->GetComponent<TriggerLog>()->SetEnabled(false);
  Tick();
  EXPECT_EQ(Take(), (Strings{"truck>enter>coin"}));
}

TEST_F(Triggers, ThrowingCallbackLeavesTheWorldUsable) {
  auto* truck = MakeBox("truck", {-10, 0, 0}, {1, 1, 1}, true, Body::Kinematic);
  auto* coin = MakeBox("coin", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
  MakeBox("gem", {5, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
  // The physics is stepped directly here, so that the exception can be caught from the very step
  // that raised it.
  PhysicsWorld& physics = Physics::World();
  coin->GetComponent<TriggerLog>()->onEnter = [&](Collider&) {
    // Stepping from inside a callback is refused; the fault here is the throw itself.
    EXPECT_THROW(physics.Simulate(0.02f), std::logic_error);
    throw std::runtime_error("coin handler failed");
  };
  truck->GetTransform()->SetPosition({0, 0, 0});
  EXPECT_THROW(physics.Simulate(0.02f), std::runtime_error);
  // Drops whatever was logged up to the throw; this test makes no claim about it.
  Take();
  // Nothing is delivered twice, and later overlaps still report.
  truck->GetTransform()->SetPosition({5, 0, 0});
  EXPECT_NO_THROW(physics.Simulate(0.02f));
  // The coin's exit shows that its overlap was recorded even though its enter handler threw, and
  // no enter for the coin is repeated.
  EXPECT_EQ(Take(), (Strings{"truck>exit>coin", "coin>exit>truck", "truck>enter>gem", "gem>enter>truck"}));
}

TEST_F(Triggers, GroundProviderMayQueryTheWorld) {
  // A trigger slab: the ball can only rest on it through the provider's ray.
  MakeBox("road", {0, -0.5f, 0}, {20, 1, 20}, true);
  // The ray starts 50 above the point asked about and is 100 long, so it finds ground up to 50
  // below it. Collide lets it hit the road, which is a trigger, whatever the global setting is. An
  // empty result means there is no ground.
  Physics::World().SetGroundProvider([](const Vector3& p) -> std::optional<GroundHit> {
    RaycastHit hit;
    if (!Physics::Raycast(p + Vector3{0, 50, 0}, Vector3::Down(), hit, 100, LayerMask::GetMask("Default"),
                          QueryTriggerInteraction::Collide))
      return std::nullopt;
    return GroundHit{hit.point, hit.normal};
  });
  auto* ball = MakeSphere("ball", {0, 2, 0}, 0.25f, false, Body::Dynamic, false);
  // The ray only accepts the Default layer, so the ball must be on another one or the provider
  // could report the ball itself as ground.
  ball->SetLayer(PhysicsLayers::kStone);
  ball->GetComponent<Rigidbody>()->SetUseGravity(true);
  world.Step(2.0f);
  // The road's centre is at y = -0.5 and its height is 1, so its top is at 0 and the ball's centre
  // rests one radius above it.
  EXPECT_NEAR(ball->GetTransform()->Position().y, 0.25f, 0.01f);
}

TEST_F(Triggers, FallingBodyPassesThroughATriggerZone) {
  auto* ball = MakeSphere("ball", {0, 5, 0}, 0.25f, false, Body::Dynamic);
  ball->GetComponent<Rigidbody>()->SetUseGravity(true);
  MakeBox("zone", {0, 0, 0}, {4, 1, 4}, true);
  // The zone covers y from -0.5 to 0.5. With a radius of 0.25, the ball enters as its centre
  // passes 0.75 and leaves below -0.75, all of which must happen within these two seconds.
  world.Step(2.0f);
  EXPECT_EQ(Take(), (Strings{"ball>enter>zone", "zone>enter>ball", "ball>exit>zone", "zone>exit>ball"}));
}

}  // namespace
