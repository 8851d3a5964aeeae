#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "PhysicsTestKit.h"
#include "platform/math/Mathf.h"
#include "support/TestWorld.h"

using namespace Engine;
using namespace PhysicsTestKit;

namespace {

constexpr float kDt = 0.02f;

class Bodies : public ::testing::Test {
 protected:
  PhysicsWorld& World() { return Physics::World(); }
  void Simulate(int steps) {
    for (int i = 0; i < steps; ++i) World().Simulate(kDt);
  }
  static Rigidbody* BodyOf(GameObject* go) { return go->GetComponent<Rigidbody>(); }
  Testing::TestWorld world;
};

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(Bodies, ForceModesChangeVelocityAtTheNextStep) {
  struct Case {
    ForceMode mode;
    Vector3 expected;  // velocity after one step, mass 2, force (4, 0, -2)
  };
  const Case cases[] = {
      {ForceMode::Impulse, {2, 0, -1}},
      {ForceMode::VelocityChange, {4, 0, -2}},
      {ForceMode::Force, {4 / 2.0f * kDt, 0, -2 / 2.0f * kDt}},
      {ForceMode::Acceleration, {4 * kDt, 0, -2 * kDt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    auto* go = MakeSphere("b", {0, 0, 0}, 0.5f, false, Body::Dynamic, false);
    Rigidbody* rb = BodyOf(go);
    rb->SetMass(2);
    rb->AddForce({4, 0, -2}, c.mode);
    EXPECT_EQ(rb->Velocity(), Vector3::Zero());  // nothing happens before the step
    Simulate(1);
    ExpectNear(rb->Velocity(), c.expected, 1e-5f);
    ExpectNear(go->GetTransform()->Position(), c.expected * kDt, 1e-6f);  // semi-implicit Euler
    Simulate(1);  // a force lasts one step; without drag the velocity stays
    ExpectNear(rb->Velocity(), c.expected, 1e-5f);
    Object::DestroyImmediate(go);
  }
}

TEST_F(Bodies, TorqueImpulseSpinsByTheInverseInertia) {
  // A unit cube of mass 1 has moments 1/6 about each axis.
  auto* go = MakeBox("cube", {0, 0, 0}, {1, 1, 1}, false, Body::Dynamic, false);
  Rigidbody* rb = BodyOf(go);
  ExpectNear(rb->InertiaTensor(), {1 / 6.0f, 1 / 6.0f, 1 / 6.0f}, 1e-5f);
  rb->SetAngularDrag(0);
  rb->AddTorque({0, 0.5f, 0}, ForceMode::Impulse);
  Simulate(1);
  ExpectNear(rb->AngularVelocity(), {0, 3.0f, 0}, 1e-3f);
  float yaw = 3.0f * kDt * Mathf::Rad2Deg;
  EXPECT_LT(Quaternion::Angle(go->GetTransform()->Rotation(), Quaternion::Euler(0, yaw, 0)), 0.01f);

  // Spin is capped: a big torque on a small stone does not make it a blur.
  rb->AddTorque({0, 100, 0}, ForceMode::Impulse);
  Simulate(1);
  EXPECT_NEAR(rb->AngularVelocity().Magnitude(), rb->MaxAngularVelocity(), 1e-3f);
}

TEST_F(Bodies, ComputedInertiaFollowsTheBodysColliders) {
  // Kept between steps, the moments must still change with the shapes that make them,
  // and only with this body's: other bodies coming and going leave them alone.
  auto* go = MakeBox("cube", {0, 0, 0}, {1, 1, 1}, false, Body::Dynamic, false);
  Rigidbody* rb = BodyOf(go);
  ExpectNear(rb->InertiaTensor(), {1 / 6.0f, 1 / 6.0f, 1 / 6.0f}, 1e-5f);
  auto* other = MakeBox("other", {5, 0, 0}, {3, 3, 3}, false, Body::Dynamic, false);
  Simulate(1);
  ExpectNear(rb->InertiaTensor(), {1 / 6.0f, 1 / 6.0f, 1 / 6.0f}, 1e-5f);
  Object::DestroyImmediate(other);

  go->GetComponent<BoxCollider>()->SetSize({2, 1, 1});  // moments (1 + 1) / 12, (4 + 1) / 12, ...
  ExpectNear(rb->InertiaTensor(), {2 / 12.0f, 5 / 12.0f, 5 / 12.0f}, 1e-5f);
  go->GetTransform()->SetLocalScale({0.5f, 1, 1});  // back to a unit cube
  Simulate(1);
  ExpectNear(rb->InertiaTensor(), {1 / 6.0f, 1 / 6.0f, 1 / 6.0f}, 1e-5f);
  go->GetTransform()->SetLocalScale({1, 1, 1});

  // A second collider on a child widens the body to one 3 × 1 × 1 box, centred 0.5 off.
  auto* part = GameObject::Create("part");
  part->GetTransform()->SetParent(go->GetTransform(), false);
  part->GetTransform()->SetLocalPosition({1.5f, 0, 0});
  part->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
  Simulate(1);
  ExpectNear(rb->InertiaTensor(), {2 / 12.0f, 13 / 12.0f, 13 / 12.0f}, 1e-4f);
  Object::DestroyImmediate(part);
  Simulate(1);
  ExpectNear(rb->InertiaTensor(), {2 / 12.0f, 5 / 12.0f, 5 / 12.0f}, 1e-5f);
}

TEST_F(Bodies, ComputedInertiaFollowsAUniformScale) {
  // A 2 x 1 x 1 body centred 0.5 off (a unit cube and one beside it) shrinking evenly, as a fragment does:
  // every extent and offset scales, so the moments go with the square of the scale, down
  // to the small floor at zero and back up again; a stretch in one axis still counts.
  auto* go = MakeBox("cube", {0, 0, 0}, {1, 1, 1}, false, Body::Dynamic, false);
  Rigidbody* rb = BodyOf(go);
  auto* part = GameObject::Create("part");
  part->GetTransform()->SetParent(go->GetTransform(), false);
  part->GetTransform()->SetLocalPosition({1, 0, 0});
  part->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
  Simulate(1);
  const Vector3 full{2 / 12.0f, 8 / 12.0f, 8 / 12.0f};
  struct Case {
    Vector3 scale;
    Vector3 moments;
  };
  const Case cases[] = {
      {{0.5f, 0.5f, 0.5f}, full * 0.25f},
      {{0.1f, 0.1f, 0.1f}, full * 0.01f},
      {{0, 0, 0}, {1e-7f, 1e-7f, 1e-7f}},
      {{2, 2, 2}, full * 4.0f},
      {{1, 1, 2}, {5 / 12.0f, 11 / 12.0f, 8 / 12.0f}},  // 2 x 1 x 2
      {{1, 1, 1}, full},
  };
  for (const Case& c : cases) {
    go->GetTransform()->SetLocalScale(c.scale);
    Simulate(1);
    SCOPED_TRACE(testing::Message() << "scale " << c.scale.x << " " << c.scale.y << " " << c.scale.z);
    ExpectNear(rb->InertiaTensor(), c.moments, 1e-4f * std::max(1.0f, c.moments.Magnitude()));
  }

  // Without colliders the body keeps its default moments, whatever its scale.
  Object::DestroyImmediate(part);
  Object::DestroyImmediate(go->GetComponent<BoxCollider>());
  Simulate(1);
  const Vector3 lone = rb->InertiaTensor();
  go->GetTransform()->SetLocalScale({0.5f, 0.5f, 0.5f});
  Simulate(1);
  ExpectNear(rb->InertiaTensor(), lone, 1e-7f);
}

TEST_F(Bodies, ForceAtAnOffsetPointAlsoTurns) {
  auto* go = MakeBox("cube", {0, 0, 0}, {1, 1, 1}, false, Body::Dynamic, false);
  Rigidbody* rb = BodyOf(go);
  rb->AddForceAtPosition({0, 0, 1}, {1, 0, 0}, ForceMode::Impulse);
  Simulate(1);
  ExpectNear(rb->Velocity(), {0, 0, 1}, 1e-5f);
  // r × F = (1,0,0) × (0,0,1) = (0,-1,0): turns about -y.
  EXPECT_LT(rb->AngularVelocity().y, -1.0f);
}

TEST_F(Bodies, GravityFallFollowsSemiImplicitEuler) {
  auto* ball = MakeSphere("ball", {0, 100, 0}, 0.5f, false, Body::Dynamic, false);
  BodyOf(ball)->SetUseGravity(true);
  // A falling body under a moved, scaled, turned parent falls the same in world space.
  auto* parent = GameObject::Create("parent");
  parent->GetTransform()->SetPosition({5, 100, 0});
  parent->GetTransform()->SetLocalScale({2, 2, 2});
  parent->GetTransform()->SetEulerAngles({0, 30, 10});
  auto* fragment = MakeSphere("fragment", {5, 100, 0}, 0.25f, false, Body::Dynamic, false);
  fragment->GetTransform()->SetParent(parent->GetTransform());
  BodyOf(fragment)->SetUseGravity(true);

  world.Step(1.0f);  // 60 frames: 50 fixed steps of 0.02 s
  const int n = 50;
  float drop = 9.81f * kDt * kDt * n * (n + 1) / 2.0f;
  EXPECT_NEAR(ball->GetTransform()->Position().y, 100 - drop, 1e-3f);
  EXPECT_NEAR(BodyOf(ball)->Velocity().y, -9.81f, 1e-3f);
  ExpectNear(fragment->GetTransform()->Position(), {5, 100 - drop, 0}, 2e-3f);

  Physics::SetGravity({0, 0, 0});
  float vy = BodyOf(ball)->Velocity().y;
  Simulate(10);
  EXPECT_NEAR(BodyOf(ball)->Velocity().y, vy, 1e-5f);
}

TEST_F(Bodies, TumblingBoxComesToRestFlatOnThePlane) {
  World().SetGroundPlaneEnabled(true);
  auto* box = MakeBox("box", {0, 2, 0}, {0.6f, 0.4f, 0.5f}, false, Body::Dynamic, false);
  box->GetTransform()->SetEulerAngles({20, 30, 10});
  Rigidbody* rb = BodyOf(box);
  rb->SetUseGravity(true);
  rb->AddTorque({0.3f, 0, 0.2f}, ForceMode::Impulse);
  float lowest = 10;
  for (int frame = 0; frame < 300; ++frame) {
    world.Frame();
    lowest = std::min(lowest, LowestY(*box->GetComponent<BoxCollider>()));
  }
  EXPECT_GT(lowest, -0.03f);  // never sinks noticeably
  EXPECT_NEAR(LowestY(*box->GetComponent<BoxCollider>()), 0, 0.01f);
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_LT(rb->Velocity().Magnitude(), 1e-3f);
  // One face down: some local axis points straight up.
  Quaternion r = box->GetTransform()->Rotation();
  float up = 0;
  for (Vector3 axis : {Vector3::Right(), Vector3::Up(), Vector3::Forward()})
    up = std::max(up, std::fabs(Vector3::Dot(r * axis, Vector3::Up())));
  EXPECT_GT(up, 0.99f);
}

TEST_F(Bodies, RollingBallStopsAndStaysOnThePlane) {
  World().SetGroundPlaneEnabled(true);
  auto* ball = MakeSphere("ball", {0, 0.25f, 0}, 0.25f, false, Body::Dynamic, false);
  Rigidbody* rb = BodyOf(ball);
  rb->SetUseGravity(true);
  rb->SetVelocity({3, 0, 0});
  world.Step(8.0f);
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_NEAR(ball->GetTransform()->Position().y, 0.25f, 0.01f);
  EXPECT_GT(ball->GetTransform()->Position().x, 0.5f);  // it did roll first
}

TEST_F(Bodies, GroundProviderIsWhatBodiesRestOn) {
  World().SetGroundPlaneEnabled(true);  // the provider takes over from the plane
  World().SetGroundProvider([](const Vector3& p) -> std::optional<GroundHit> {
    if (p.x > 5) return std::nullopt;  // the road ends here
    return GroundHit{{p.x, 1.5f, p.z}, Vector3::Up()};
  });
  auto* onRoad = MakeBox("onRoad", {0, 4, 0}, {0.5f, 0.5f, 0.5f}, false, Body::Dynamic, false);
  auto* offRoad = MakeBox("offRoad", {8, 4, 0}, {0.5f, 0.5f, 0.5f}, false, Body::Dynamic, false);
  BodyOf(onRoad)->SetUseGravity(true);
  BodyOf(offRoad)->SetUseGravity(true);
  world.Step(3.0f);
  EXPECT_NEAR(LowestY(*onRoad->GetComponent<BoxCollider>()), 1.5f, 0.01f);
  EXPECT_LT(offRoad->GetTransform()->Position().y, -10.0f);

  // A body at rest keeps the surface it was given only while that provider stands: a new
  // one raises it at once, and without one it falls.
  World().SetGroundProvider([](const Vector3& p) -> std::optional<GroundHit> {
    return GroundHit{{p.x, 1.8f, p.z}, Vector3::Up()};
  });
  world.Step(0.5f);
  EXPECT_NEAR(LowestY(*onRoad->GetComponent<BoxCollider>()), 1.8f, 0.01f);
  World().ClearGroundProvider();
  World().SetGroundPlaneEnabled(false);
  world.Step(1.0f);
  EXPECT_LT(LowestY(*onRoad->GetComponent<BoxCollider>()), 0.0f);
}

TEST_F(Bodies, FrictionHoldsABoxOnAGentleSlopeAndIceDoesNot) {
  // A plane rising along x: y = 0.2 x, slope about 11 degrees (tan 0.2 below friction 0.6).
  World().SetGroundProvider([](const Vector3& p) -> std::optional<GroundHit> {
    return GroundHit{{p.x, 0.2f * p.x, p.z}, Vector3{-0.2f, 1, 0}.Normalized()};
  });
  Quaternion onSlope = Quaternion::FromToRotation(Vector3::Up(), Vector3{-0.2f, 1, 0}.Normalized());
  auto* grippy = MakeBox("grippy", {0, 0.3f, 0}, {0.5f, 0.5f, 0.5f}, false, Body::Dynamic, false);
  auto* icy = MakeBox("icy", {0, 0.3f, 5}, {0.5f, 0.5f, 0.5f}, false, Body::Dynamic, false);
  for (auto* go : {grippy, icy}) {
    go->GetTransform()->SetRotation(onSlope);
    BodyOf(go)->SetUseGravity(true);
  }
  icy->GetComponent<BoxCollider>()->SetFriction(0);
  World().SetGroundMaterial(0, 0);  // mean friction: grippy 0.3, icy 0
  world.Step(2.0f);
  EXPECT_GT(grippy->GetTransform()->Position().x, -0.15f);
  EXPECT_LT(icy->GetTransform()->Position().x, -1.0f);
}

TEST_F(Bodies, KinematicBodiesIgnoreForcesAndGravity) {
  auto* k = MakeBox("k", {1, 2, 3}, {1, 1, 1}, false, Body::Kinematic, false);
  Rigidbody* rb = BodyOf(k);
  rb->SetUseGravity(true);
  Quaternion start = k->GetTransform()->Rotation();
  for (ForceMode mode : {ForceMode::Force, ForceMode::Acceleration, ForceMode::Impulse, ForceMode::VelocityChange}) {
    rb->AddForce({5, 5, 5}, mode);
    rb->AddTorque({5, 5, 5}, mode);
  }
  rb->AddExplosionForce(100, {0, 0, 0}, 10);
  Simulate(50);
  EXPECT_EQ(k->GetTransform()->Position(), (Vector3{1, 2, 3}));
  EXPECT_EQ(k->GetTransform()->Rotation(), start);
  EXPECT_EQ(rb->Velocity(), Vector3::Zero());

  rb->MovePosition({4, 2, 3});
  EXPECT_EQ(k->GetTransform()->Position(), (Vector3{1, 2, 3}));  // at the next step
  Simulate(1);
  EXPECT_EQ(k->GetTransform()->Position(), (Vector3{4, 2, 3}));

  // Forces added while kinematic are not stored up for later.
  rb->SetIsKinematic(false);
  rb->SetUseGravity(false);
  Simulate(1);
  EXPECT_EQ(rb->Velocity(), Vector3::Zero());
}

TEST_F(Bodies, MovingKinematicBoxPushesADynamicOne) {
  World().SetGroundPlaneEnabled(true);
  auto* pusher = MakeBox("pusher", {-2, 0.5f, 0}, {1, 1, 1}, false, Body::Kinematic, false);
  auto* crate = MakeBox("crate", {0, 0.25f, 0}, {0.5f, 0.5f, 0.5f}, false, Body::Dynamic, false);
  BodyOf(crate)->SetUseGravity(true);
  for (int i = 0; i < 100; ++i) {
    BodyOf(pusher)->MovePosition(pusher->GetTransform()->Position() + Vector3{0.04f, 0, 0});
    World().Simulate(kDt);
  }
  // The pusher's front is at x = 2.5; the crate is ahead of it, not inside it.
  float crateBack = crate->GetTransform()->Position().x - 0.25f;
  EXPECT_GT(crateBack, 2.5f - 0.05f);
  EXPECT_NEAR(LowestY(*crate->GetComponent<BoxCollider>()), 0, 0.05f);
}

TEST_F(Bodies, ConstraintsFreezeAxes) {
  auto* a = MakeSphere("a", {0, 0, 0}, 0.5f, false, Body::Dynamic, false);
  Rigidbody* rb = BodyOf(a);
  rb->SetUseGravity(true);
  rb->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
  rb->AddForce({1, 5, 0}, ForceMode::VelocityChange);
  rb->AddTorque({3, 3, 3}, ForceMode::Impulse);
  Simulate(25);
  ExpectNear(a->GetTransform()->Position(), {0.5f, 0, 0}, 1e-4f);
  EXPECT_EQ(a->GetTransform()->Rotation(), Quaternion::Identity());
}

TEST_F(Bodies, CollidingBodiesKeepMomentum) {
  struct Case {
    float bounciness;
    float v1, v2;  // final velocities along x
  };
  // Mass 1 at 4 units/s into mass 3 at rest: elastic gives -2 and 2, plastic 1 and 1.
  const Case cases[] = {{1.0f, -2.0f, 2.0f}, {0.0f, 1.0f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bounciness);
    Testing::TestWorld w;
    auto* a = MakeSphere("a", {-2, 0, 0}, 0.5f, false, Body::Dynamic, false);
    auto* b = MakeSphere("b", {0, 0, 0}, 0.5f, false, Body::Dynamic, false);
    a->GetComponent<SphereCollider>()->SetBounciness(c.bounciness);
    b->GetComponent<SphereCollider>()->SetBounciness(c.bounciness);
    Rigidbody* ra = a->GetComponent<Rigidbody>();
    Rigidbody* rb = b->GetComponent<Rigidbody>();
    rb->SetMass(3);
    ra->SetVelocity({4, 0, 0});
    for (int i = 0; i < 50; ++i) Physics::World().Simulate(kDt);
    EXPECT_NEAR(ra->Velocity().x + 3 * rb->Velocity().x, 4.0f, 1e-3f);
    EXPECT_NEAR(ra->Velocity().x, c.v1, 0.1f);
    EXPECT_NEAR(rb->Velocity().x, c.v2, 0.1f);
    EXPECT_GE(Vector3::Distance(a->GetTransform()->Position(), b->GetTransform()->Position()), 1.0f - 0.01f);
  }
}

TEST_F(Bodies, StackedCratesStandAndFallAsleep) {
  World().SetGroundPlaneEnabled(true);
  std::vector<GameObject*> crates;
  for (int i = 0; i < 5; ++i) {
    auto* c = MakeBox("crate" + std::to_string(i), {0.04f * float(i), 0.25f + 0.51f * float(i), 0}, {0.5f, 0.5f, 0.5f},
                      false, Body::Dynamic, false);
    BodyOf(c)->SetUseGravity(true);
    crates.push_back(c);
  }
  world.Step(4.0f);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    Vector3 p = crates[size_t(i)]->GetTransform()->Position();
    EXPECT_NEAR(p.y, 0.25f + 0.5f * float(i), 0.03f);
    EXPECT_NEAR(p.x, 0.04f * float(i), 0.05f);
    EXPECT_TRUE(BodyOf(crates[size_t(i)])->IsSleeping());
  }
}

TEST_F(Bodies, RestingBodySleepsAndWakesWhenItsSupportGoes) {
  auto* ledge = MakeBox("ledge", {0, 0.5f, 0}, {2, 1, 2}, false, Body::None, false);
  auto* ball = MakeSphere("ball", {0, 3, 0}, 0.25f, false, Body::Dynamic, false);
  Rigidbody* rb = BodyOf(ball);
  rb->SetUseGravity(true);
  world.Step(3.0f);
  EXPECT_NEAR(ball->GetTransform()->Position().y, 1.25f, 0.01f);
  EXPECT_TRUE(rb->IsSleeping());

  // Asleep, it stays put under gravity; an impulse wakes it.
  Vector3 rest = ball->GetTransform()->Position();
  world.Step(0.5f);
  EXPECT_EQ(ball->GetTransform()->Position(), rest);
  rb->AddForce({0, 2, 0}, ForceMode::VelocityChange);
  world.Step(0.1f);
  EXPECT_FALSE(rb->IsSleeping());
  EXPECT_GT(ball->GetTransform()->Position().y, rest.y + 0.05f);
  world.Step(3.0f);
  EXPECT_TRUE(rb->IsSleeping());

  ledge->GetComponent<BoxCollider>()->SetEnabled(false);
  world.Step(1.0f);
  EXPECT_LT(ball->GetTransform()->Position().y, 0.0f);
}

// Sleeping asks for a moment of stillness several steps long: at the top of its flight a
// body is slow for a step at most, wherever the top falls between two steps.
TEST_F(Bodies, ABodyTossedUpDoesNotFallAsleepAtTheTopOfItsFlight) {
  World().SetGroundPlaneEnabled(true);
  for (float speed : {0.5f, 0.59f, 0.69f, 0.78f, 2.0f}) {
    SCOPED_TRACE(speed);
    auto* ball = MakeSphere("ball", {0, 1, 0}, 0.25f, false, Body::Dynamic, false);
    Rigidbody* rb = BodyOf(ball);
    rb->SetUseGravity(true);
    rb->SetVelocity({0, speed, 0});
    float highest = 0;
    for (int step = 0; step < 100 && ball->GetTransform()->Position().y > 0.3f; ++step) {
      Simulate(1);
      highest = std::max(highest, ball->GetTransform()->Position().y);
      ASSERT_FALSE(rb->IsSleeping()) << "in the air at step " << step;
    }
    EXPECT_GT(highest, 1.0f);
    EXPECT_LT(ball->GetTransform()->Position().y, 0.3f);  // it came down
    Object::DestroyImmediate(ball);
  }
}

TEST_F(Bodies, ExplosionPushesAwayWithLinearFalloff) {
  auto* near = MakeSphere("near", {1, 0, 0}, 0.1f, false, Body::Dynamic, false);
  auto* mid = MakeSphere("mid", {0, 0, -3}, 0.1f, false, Body::Dynamic, false);
  auto* far = MakeSphere("far", {6, 0, 0}, 0.1f, false, Body::Dynamic, false);
  auto* lifted = MakeSphere("lifted", {-2, 0, 0}, 0.1f, false, Body::Dynamic, false);
  for (auto* go : {near, mid, far}) BodyOf(go)->AddExplosionForce(10, {0, 0, 0}, 5, 0, ForceMode::Impulse);
  BodyOf(lifted)->AddExplosionForce(10, {0, 0, 0}, 5, 1, ForceMode::Impulse);
  Simulate(1);
  ExpectNear(BodyOf(near)->Velocity(), {8, 0, 0}, 1e-4f);
  ExpectNear(BodyOf(mid)->Velocity(), {0, 0, -4}, 1e-4f);
  EXPECT_EQ(BodyOf(far)->Velocity(), Vector3::Zero());
  EXPECT_GT(BodyOf(lifted)->Velocity().y, 1.0f);
  EXPECT_LT(BodyOf(lifted)->Velocity().x, -1.0f);
}

// Stones knocked off a truck: a heap of small boxes thrown onto the ground.
std::vector<Vector3> ThrowStones(bool checkGround) {
  Testing::TestWorld w;
  Physics::World().SetGroundPlaneEnabled(true);
  std::vector<GameObject*> stones;
  for (int i = 0; i < 16; ++i) {
    auto* s = MakeBox("s" + std::to_string(i), {0.05f * float(i % 4), 1.0f + 0.13f * float(i / 4), 0.03f * float(i % 3)},
                      {0.12f, 0.12f, 0.12f}, false, Body::Dynamic, false);
    s->GetTransform()->SetEulerAngles({7.0f * float(i), 13.0f * float(i), 3.0f * float(i)});
    Rigidbody* rb = s->GetComponent<Rigidbody>();
    rb->SetUseGravity(true);
    Vector3 v = Quaternion::Euler(-15, float(i % 5) * 4 - 8, 0) * Vector3::Forward() * 5.0f;
    rb->AddForce(v, ForceMode::Impulse);
    rb->AddTorque(v, ForceMode::Impulse);
    stones.push_back(s);
  }
  w.Step(6.0f);
  std::vector<Vector3> out;
  for (auto* s : stones) {
    out.push_back(s->GetTransform()->Position());
    Quaternion q = s->GetTransform()->Rotation();
    out.push_back({q.x, q.y, q.z});
    if (checkGround) {
      EXPECT_GT(LowestY(*s->GetComponent<BoxCollider>()), -0.02f);
      EXPECT_TRUE(s->GetComponent<Rigidbody>()->IsSleeping()) << s->Name();
    }
  }
  return out;
}

TEST(BodyHeap, ThrownStonesSettleOnTheGroundTheSameWayEveryRun) {
  std::vector<Vector3> first = ThrowStones(true);
  std::vector<Vector3> second = ThrowStones(false);
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << i;
  // They flew forward before landing.
  EXPECT_GT(first[0].z, 1.0f);
}

}  // namespace
