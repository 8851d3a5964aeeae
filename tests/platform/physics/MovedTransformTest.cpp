// The world looks only at what moved or changed since its last look. Whatever way a
// transform is moved, the next step and the next query must see it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PhysicsTestKit.h"
#include "support/TestWorld.h"

using namespace Engine;
using namespace PhysicsTestKit;
using Strings = std::vector<std::string>;

namespace {

constexpr float kDt = 0.02f;

// Puts its object somewhere in its next LateUpdate, after the frame's steps (as tweens and
// cameras move things).
class LateMover : public Behaviour {
 public:
  Vector3 to;

 protected:
  void LateUpdate() override {
    GetTransform()->SetPosition(to);
    SetEnabled(false);
  }
};

class MovedTransforms : public ::testing::Test {
 protected:
  void SetUp() override { Events().clear(); }
  PhysicsWorld& World() { return Physics::World(); }
  // Two frames always hold at least one fixed step.
  void Tick() { world.StepFrames(2); }
  Strings Take() {
    Strings out = Events();
    Events().clear();
    return out;
  }
  static Rigidbody* BodyOf(GameObject* go) { return go->GetComponent<Rigidbody>(); }
  Testing::TestWorld world;
};

struct MoveCase {
  const char* name;
  // Moves the truck (under `holder`, 10 to the left of the coin at `at`) onto the coin.
  std::function<void(GameObject* truck, GameObject* holder, const Vector3& at)> move;
  bool seenAtOnce;  // by a query, before any step
};

TEST_F(MovedTransforms, EveryWayOfMovingReachesTriggersAndQueries) {
  const MoveCase cases[] = {
      {"SetPosition", [](GameObject* t, GameObject*, const Vector3& at) { t->GetTransform()->SetPosition(at); }, true},
      {"SetLocalPosition",
       [](GameObject* t, GameObject*, const Vector3&) { t->GetTransform()->SetLocalPosition({5, 0, 0}); }, true},
      {"SetPositionAndRotation",
       [](GameObject* t, GameObject*, const Vector3& at) {
         t->GetTransform()->SetPositionAndRotation(at, Quaternion::Euler(0, 45, 0));
       },
       true},
      {"the parent moves",
       [](GameObject*, GameObject* h, const Vector3& at) { h->GetTransform()->SetPosition(at + Vector3{5, 0, 0}); },
       true},
      {"the parent turns",
       [](GameObject*, GameObject* h, const Vector3&) { h->GetTransform()->SetRotation(Quaternion::Euler(0, 180, 0)); },
       true},
      {"written twice, read in between",
       [](GameObject* t, GameObject*, const Vector3& at) {
         t->GetTransform()->SetPosition(at + Vector3{-20, 0, 0});
         (void)t->GetTransform()->Position();  // something else brings it up to date
         t->GetTransform()->SetPosition(at);
       },
       true},
      {"written twice",
       [](GameObject* t, GameObject*, const Vector3& at) {
         t->GetTransform()->SetPosition(at + Vector3{-20, 0, 0});
         t->GetTransform()->SetPosition(at);
       },
       true},
      {"MovePosition", [](GameObject* t, GameObject*, const Vector3& at) { BodyOf(t)->MovePosition(at); }, false},
      {"in LateUpdate", [](GameObject* t, GameObject*, const Vector3& at) { t->AddComponent<LateMover>()->to = at; },
       false},
  };
  float z = 0;
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Vector3 at{0, 0, z += 10};  // each case far from the others
    auto* holder = GameObject::Create("holder");
    holder->GetTransform()->SetPosition(at + Vector3{-5, 0, 0});
    auto* truck = MakeBox("truck", at + Vector3{-10, 0, 0}, {1, 1, 1}, true, Body::Kinematic);
    truck->GetTransform()->SetParent(holder->GetTransform());
    MakeBox("coin", at, {0.5f, 0.5f, 0.5f}, true);
    // Standing still for a few steps first: nothing is looked at any more.
    Tick();
    Tick();
    ASSERT_TRUE(Take().empty());

    c.move(truck, holder, at);
    if (c.seenAtOnce) {
      EXPECT_EQ(Names(World().OverlapSphere(at, 0.1f)), (Strings{"truck", "coin"}));
    }
    Tick();
    Tick();  // LateUpdate comes after the frame's steps
    EXPECT_EQ(Take(), (Strings{"truck>enter>coin", "coin>enter>truck"}));
    EXPECT_EQ(Names(World().OverlapSphere(at, 0.1f)), (Strings{"truck", "coin"}));

    // And away again with its parent, as it stands now.
    holder->GetTransform()->SetPosition(at + Vector3{30, 0, 0});
    Tick();
    EXPECT_EQ(Take(), (Strings{"truck>exit>coin", "coin>exit>truck"}));
  }
}

// A kinematic body's velocity is what it moved over the last step; a body that stops has
// a velocity of zero from the next step on, also when it was moved through a parent.
TEST_F(MovedTransforms, KinematicVelocityFollowsTheLastStepOnly) {
  auto* holder = GameObject::Create("holder");
  auto* k = MakeBox("k", {0, 0, 0}, {1, 1, 1}, false, Body::Kinematic, false);
  k->GetTransform()->SetParent(holder->GetTransform());
  Rigidbody* rb = BodyOf(k);
  auto velocity = [&] { return rb->GetPointVelocity(k->GetTransform()->Position()); };
  World().Simulate(kDt);
  EXPECT_EQ(velocity(), Vector3::Zero()) << "the first step has nothing to compare with";

  k->GetTransform()->SetPosition({0.1f, 0, 0});
  World().Simulate(kDt);
  EXPECT_NEAR(velocity().x, 5.0f, 1e-3f);
  World().Simulate(kDt);
  EXPECT_EQ(velocity(), Vector3::Zero());
  World().Simulate(kDt);
  EXPECT_EQ(velocity(), Vector3::Zero());

  holder->GetTransform()->SetPosition({0, 0.2f, 0});
  World().Simulate(kDt);
  EXPECT_NEAR(velocity().y, 10.0f, 1e-3f);
  World().Simulate(kDt);
  EXPECT_EQ(velocity(), Vector3::Zero());

  // Dynamic for a while: it falls; kinematic again: it stays where it is, and its first
  // step back counts no velocity for the fall.
  rb->SetUseGravity(true);
  rb->SetIsKinematic(false);
  World().Simulate(kDt);
  World().Simulate(kDt);
  const float fallen = k->GetTransform()->Position().y;
  EXPECT_LT(fallen, 0.2f);
  rb->SetIsKinematic(true);
  World().Simulate(kDt);
  EXPECT_EQ(velocity(), Vector3::Zero());
  World().Simulate(kDt);
  EXPECT_EQ(k->GetTransform()->Position().y, fallen);
  EXPECT_EQ(velocity(), Vector3::Zero());
  // Switched while standing still, it falls again at the next step.
  rb->SetIsKinematic(false);
  World().Simulate(kDt);
  EXPECT_LT(k->GetTransform()->Position().y, fallen);
}

// A parent's MovePosition carries its kinematic child along; whether the child's velocity
// shows it in the same step or the next follows the order the bodies came in, as always.
TEST_F(MovedTransforms, AParentsMovePositionReachesAKinematicChildInRegistrationOrder) {
  for (bool childFirst : {true, false}) {
    SCOPED_TRACE(childFirst ? "child registered first" : "parent registered first");
    GameObject* child = nullptr;
    GameObject* parent = nullptr;
    if (childFirst) child = MakeBox("child", {0, 0, 0}, {1, 1, 1}, false, Body::Kinematic, false);
    parent = MakeBox("parent", {0, 0, 0}, {1, 1, 1}, false, Body::Kinematic, false);
    if (!childFirst) child = MakeBox("child", {0, 0, 0}, {1, 1, 1}, false, Body::Kinematic, false);
    child->GetTransform()->SetParent(parent->GetTransform());
    World().Simulate(kDt);
    BodyOf(parent)->MovePosition({0.1f, 0, 0});
    World().Simulate(kDt);
    // Registered after its parent, the child is looked at after the move; before it, at
    // the next step.
    const float now = BodyOf(child)->GetPointVelocity({}).x;
    World().Simulate(kDt);
    const float next = BodyOf(child)->GetPointVelocity({}).x;
    if (childFirst) {
      EXPECT_EQ(now, 0.0f);
      EXPECT_NEAR(next, 5.0f, 1e-3f);
    } else {
      EXPECT_NEAR(now, 5.0f, 1e-3f);
      EXPECT_EQ(next, 0.0f);
    }
    parent->GetTransform()->SetPosition({0, 0, 10});  // out of the next case's way
  }
}

// A collider that moved and then went away before the step leaves nothing behind, also
// when a new collider takes its place in the world at once.
TEST_F(MovedTransforms, ColliderGoneWhilePendingLeavesNothingBehind) {
  MakeBox("coin", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
  auto* gone = MakeBox("gone", {-10, 0, 0}, {1, 1, 1}, true, Body::Kinematic);
  auto* disabled = MakeBox("disabled", {-20, 0, 0}, {1, 1, 1}, true, Body::Kinematic);
  Tick();
  gone->GetTransform()->SetPosition({0, 0, 0});
  disabled->GetTransform()->SetPosition({0, 0, 0.1f});
  Object::DestroyImmediate(gone);
  disabled->GetComponent<BoxCollider>()->SetEnabled(false);
  auto* next = MakeBox("next", {10, 0, 0}, {1, 1, 1}, true, Body::Kinematic);
  Tick();
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(Names(World().OverlapSphere({0, 0, 0}, 0.1f)), (Strings{"coin"}));

  next->GetTransform()->SetPosition({0.2f, 0, 0});
  Tick();
  EXPECT_EQ(Take(), (Strings{"coin>enter>next", "next>enter>coin"}));
  disabled->GetComponent<BoxCollider>()->SetEnabled(true);  // where it was moved to
  Tick();
  EXPECT_EQ(Take(), (Strings{"coin>enter>disabled", "disabled>enter>coin", "disabled>enter>next", "next>enter>disabled"}));
}

// A collider that becomes a trigger where it stands starts overlapping a solid one; solid
// again, the overlap ends; moved as a trigger, it is found where it went.
TEST_F(MovedTransforms, SwitchingToAndFromTriggerIsSeenWhereTheColliderStands) {
  auto* zone = MakeBox("zone", {0, 0, 0}, {1, 1, 1}, false);
  auto* crate = MakeBox("crate", {0.5f, 0, 0}, {1, 1, 1}, false, Body::Kinematic);
  Tick();
  EXPECT_TRUE(Take().empty());
  auto* box = zone->GetComponent<BoxCollider>();
  box->SetIsTrigger(true);
  Tick();
  EXPECT_EQ(Take(), (Strings{"zone>enter>crate", "crate>enter>zone"}));
  box->SetIsTrigger(false);
  Tick();
  EXPECT_EQ(Take(), (Strings{"zone>exit>crate", "crate>exit>zone"}));
  box->SetIsTrigger(true);
  Tick();
  EXPECT_EQ(Take(), (Strings{"zone>enter>crate", "crate>enter>zone"}));
  zone->GetTransform()->SetPosition({20, 0, 0});
  Tick();
  EXPECT_EQ(Take(), (Strings{"zone>exit>crate", "crate>exit>zone"}));
  crate->GetTransform()->SetPosition({20.5f, 0, 0});
  Tick();
  EXPECT_EQ(Take(), (Strings{"zone>enter>crate", "crate>enter>zone"}));
}

// Moments worked out between steps (the mass changed, say) count a collider just put under
// the body, before any step looked at it.
TEST_F(MovedTransforms, InertiaCountsAColliderPutUnderTheBodyBeforeTheStep) {
  auto* cube = MakeBox("cube", {0, 0, 0}, {1, 1, 1}, false, Body::Dynamic, false);
  Rigidbody* rb = BodyOf(cube);
  auto* part = MakeBox("part", {1.5f, 0, 0}, {1, 1, 1}, false);
  World().Simulate(kDt);
  EXPECT_NEAR(rb->InertiaTensor().y, 1 / 6.0f, 1e-5f);
  part->GetTransform()->SetParent(cube->GetTransform());
  rb->SetMass(1);
  // One box from x = -0.5 to 2, centred 0.75 off the origin: (1.25² + 0.5²) / 3 + 0.75².
  EXPECT_NEAR(rb->InertiaTensor().y, 7 / 6.0f, 1e-4f);
  part->GetTransform()->SetParent(nullptr);
  rb->SetMass(1);
  EXPECT_NEAR(rb->InertiaTensor().y, 1 / 6.0f, 1e-5f);
}

}  // namespace
