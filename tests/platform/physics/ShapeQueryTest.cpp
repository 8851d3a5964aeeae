/*
 * These tests check shape geometry and the scene queries built on it: sphere and box overlaps,
 * raycasts and contact points. Most build colliders in a new world, change transforms and compare
 * what a query returns with positions worked out by hand or with a plain loop over every collider.
 * A few also step the world, so that the same geometry shows up as trigger events. The event log
 * is shared with the test kit rather than owned by the world, so it is emptied before each test.
 * Lists are compared in order, not as sets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "PhysicsTestKit.h"
#include "support/TestWorld.h"

using namespace Engine;
using namespace PhysicsTestKit;
using Strings = std::vector<std::string>;

namespace {

// The world is a member, so it already exists when SetUp empties the log. Events left by an
// earlier test would otherwise be compared with this one's.
class ShapeQueries : public ::testing::Test {
 protected:
  void SetUp() override { Events().clear(); }
  // The colliders containing a point.
  Strings At(const Vector3& p) { return Names(Physics::OverlapSphere(p, 1e-3f)); }
  Testing::TestWorld world;
};

TEST_F(ShapeQueries, BoxesAndSpheresFollowScaleRotationAndParents) {
  auto* plank = MakeBox("plank", {0, 0, 0}, {1, 1, 1}, false, Body::None, false);
  // A size of 1 scaled by 4 gives a half length of 2. After the turn the plank covers z from -2 to
  // 2 but x only from -0.5 to 0.5.
  plank->GetTransform()->SetLocalScale({4, 1, 1});
  plank->GetTransform()->SetEulerAngles({0, 90, 0});  // its long axis now runs along z

  auto* parent = GameObject::Create("parent");
  parent->GetTransform()->SetPosition({10, 0, 0});
  parent->GetTransform()->SetLocalScale({2, 2, 2});
  auto* child = GameObject::Create("child", parent->GetTransform());
  child->AddComponent<BoxCollider>(Vector3{1, 1, 1}, Vector3{0.5f, 0, 0});  // world centre x = 11, half 1

  auto* mirrored = MakeBox("mirrored", {20, 0, 0}, {1, 1, 1}, false, Body::None, false);
  // A negative scale must act by its magnitude: the half length is 1, so the box covers x from 19
  // to 21.
  mirrored->GetTransform()->SetLocalScale({-2, 1, 1});

  auto* egg = MakeSphere("egg", {30, 0, 0}, 0.5f, false, Body::None, false);
  egg->GetTransform()->SetLocalScale({1, 3, 1});  // the largest axis wins: radius 1.5

  struct Probe {
    Vector3 p;
    Strings expected;
  };
  // Probes lie 0.1 either side of an expected face, far more than the 0.001 radius used by At. The
  // child covers x from 10 to 12, so 11.9 is inside and 12.1 is not. The probe at x = 1.9 would
  // hit the plank if its turn were ignored.
  const Probe probes[] = {
      {{0, 0, 1.9f}, {"plank"}},  {{1.9f, 0, 0}, {}},         {{0, 0, -2.1f}, {}},
      {{11.9f, 0, 0}, {"child"}}, {{12.1f, 0, 0}, {}},        {{11, 0.9f, 0}, {"child"}},
      {{20.9f, 0, 0}, {"mirrored"}}, {{21.1f, 0, 0}, {}},
      {{30, 1.4f, 0}, {"egg"}},   {{30, 1.6f, 0}, {}},
  };
  for (const Probe& probe : probes) {
    SCOPED_TRACE(testing::Message() << probe.p.x << "," << probe.p.y << "," << probe.p.z);
    EXPECT_EQ(At(probe.p), probe.expected);
  }
}

// A shape seen once must follow whatever changes next: a plain move, a new size, and a
// parent's scale or turn that leaves the box's own transform alone.
TEST_F(ShapeQueries, BoxesFollowEveryChangeAfterTheyWereSeen) {
  auto* parent = GameObject::Create("parent");
  auto* child = GameObject::Create("box", parent->GetTransform());
  // Half length 1 on x and 0.5 on y and z, before any parent scale.
  auto* box = child->AddComponent<BoxCollider>(Vector3{2, 1, 1});
  struct Step {
    const char* change;
    std::function<void()> apply;
    std::vector<Vector3> inside, outside;
  };
  // The steps build on each other, so their order matters. Moved to x = 5 with half length 1, the
  // box ends at 6; resized to half length 2, it ends at 7; the parent's z scale of 2 then doubles
  // its half depth from 0.5 to 1. After the parent's turn the centre is at z = -5 and the far end
  // at z = -7.
  const Step steps[] = {
      {"placed", [] {}, {{0.9f, 0, 0}}, {{1.1f, 0, 0}}},
      {"moved", [&] { child->GetTransform()->SetLocalPosition({5, 0, 0}); }, {{5.9f, 0, 0}}, {{0, 0, 0}, {6.1f, 0, 0}}},
      {"resized", [&] { box->SetSize({4, 1, 1}); }, {{6.9f, 0, 0}}, {{7.1f, 0, 0}}},
      {"parent scaled", [&] { parent->GetTransform()->SetLocalScale({1, 1, 2}); }, {{5, 0, 0.9f}}, {{5, 0, 1.1f}}},
      // Turned 90 degrees about y, the parent takes the box's long axis onto -z and its
      // doubled depth onto x.
      {"parent turned", [&] { parent->GetTransform()->SetEulerAngles({0, 90, 0}); },
       {{0, 0, -6.9f}, {0.9f, 0, -5}}, {{0, 0, -7.1f}, {1.1f, 0, -5}, {5, 0, 0}}},
      {"moved again", [&] { child->GetTransform()->SetLocalPosition({3, 0, 0}); }, {{0.9f, 0, -3}}, {{1.1f, 0, -3}}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.change);
    step.apply();
    // Querying after each step means that the next change meets a shape the queries have already
    // used, so a stale one would show up here.
    for (const Vector3& p : step.inside) EXPECT_EQ(At(p), Strings{"box"}) << p.x << "," << p.y << "," << p.z;
    for (const Vector3& p : step.outside) EXPECT_EQ(At(p), Strings{}) << p.x << "," << p.y << "," << p.z;
  }
}

// A coin spinning about its centre under uniformly scaled parents: its sphere stays the
// same to the last bit, so turning alone never counts as a change of shape.
TEST_F(ShapeQueries, SpinningSphereKeepsItsRadiusExactly) {
  auto* holder = GameObject::Create("holder");
  holder->GetTransform()->SetLocalScale({1.5f, 1.5f, 1.5f});
  holder->GetTransform()->SetEulerAngles({10, 20, 30});
  auto* coin = GameObject::Create("coin", holder->GetTransform());
  // The mirrored x axis must count as 0.7, the same as the other two, or the largest axis would
  // depend on the sign.
  coin->GetTransform()->SetLocalScale({-0.7f, 0.7f, 0.7f});
  auto* sphere = coin->AddComponent<SphereCollider>(0.5f);
  // The brackets matter because the comparison is exact: float products can round differently when
  // grouped another way, such as (0.5 * 0.7) * 1.5.
  const float expected = 0.5f * (0.7f * 1.5f);
  // Ninety turns of 7.3 degrees add up to 657, nearly two full circles, so rounding in the stored
  // rotation has time to build up.
  for (int step = 0; step < 90; ++step) {
    coin->GetTransform()->Rotate({0, 1, 0}, 7.3f);
    ASSERT_EQ(sphere->GetBounds().extents.x, expected) << "after " << step + 1 << " turns";
  }
}

TEST_F(ShapeQueries, RotatedBoxesOverlapByTheirTrueOutline) {
  // The target's half width is 0.5, so the boxes meet while the distance is below 0.5 plus the
  // turned box's reach. At 45 degrees that is 1.207, between the 1.1 and 1.25 cases; at 30 degrees
  // the reach is 0.683, giving 1.183; unturned it is exactly 1.
  struct Case {
    float yawB;
    float distance;
    bool overlap;
  };
  // A unit cube turned 45 degrees reaches sqrt(0.5) = 0.707 along x.
  const Case cases[] = {{45, 1.1f, true}, {45, 1.25f, false}, {0, 1.1f, false}, {0, 0.95f, true}, {30, 1.1f, true}};
  MakeBox("target", {0, 0, 0}, {1, 1, 1}, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "yaw " << c.yawB << " at " << c.distance);
    Quaternion r = Quaternion::Euler(0, c.yawB, 0);
    // OverlapBox takes half extents, so this is a unit cube. The target is a trigger, so the case
    // also relies on queries seeing triggers by default.
    bool hit = !Physics::OverlapBox({c.distance, 0, 0}, {0.5f, 0.5f, 0.5f}, r).empty();
    EXPECT_EQ(hit, c.overlap);
  }
  // The same through triggers: a turned kinematic box against the static one.
  auto* box = MakeBox("turned", {1.1f, 0, 0}, {1, 1, 1}, true, Body::Kinematic);
  // Turned before the first step. Left straight, the two cubes would have a gap of 0.1 and no
  // event would come.
  box->GetTransform()->SetRotation(Quaternion::Euler(0, 45, 0));
  world.StepFrames(2);
  EXPECT_EQ(Events(), (Strings{"target>enter>turned", "turned>enter>target"}));
}

TEST_F(ShapeQueries, ElongatedTruckOnlyReachesTheCoinWhenTurned) {
  auto* truck = MakeBox("truck", {0, 0, 0}, {1, 1, 1}, true, Body::Kinematic);
  // The half depth becomes 0.25, while the coin's near edge is at z = 1.5 - 0.2 = 1.3. Turned by
  // 90 degrees, the truck's half length of 2 points along z and reaches past that edge.
  truck->GetTransform()->SetLocalScale({4, 1, 0.5f});
  MakeSphere("coin", {0, 0, 1.5f}, 0.2f, true);
  world.StepFrames(2);
  EXPECT_TRUE(Events().empty());
  truck->GetTransform()->SetEulerAngles({0, 90, 0});
  world.StepFrames(2);
  EXPECT_EQ(Events(), (Strings{"truck>enter>coin", "coin>enter>truck"}));
}

TEST_F(ShapeQueries, RaycastFindsTheNearestAcceptedCollider) {
  auto* obstacle = MakeBox("obstacle", {3, 0, 0}, {1, 1, 1}, false, Body::None, false);
  obstacle->SetLayer(PhysicsLayers::kObstacle);
  MakeBox("zone", {5, 0, 0}, {1, 1, 1}, true, Body::None, false);
  MakeBox("wall", {10, 0, 0}, {1, 1, 1}, false, Body::None, false);
  MakeSphere("ball", {0, 0, 6}, 1.0f, false, Body::None, false);
  auto* turned = MakeBox("turned", {0, 0, -5}, {1, 1, 1}, false, Body::None, false);
  turned->GetTransform()->SetEulerAngles({0, 45, 0});

  // The complement is taken on the plain bits: every layer is accepted except the obstacle's.
  LayerMask notObstacles = ~uint32_t(LayerMask::Of(PhysicsLayers::kObstacle));
  // When expected is null, the distance and normal are placeholders and are not compared.
  struct Case {
    const char* name;
    Vector3 origin, dir;
    float maxDistance;
    LayerMask mask;
    QueryTriggerInteraction triggers;
    const char* expected;  // nullptr: no hit
    float distance;
    Vector3 normal;
  };
  const auto all = LayerMask::Everything();
  const auto global = QueryTriggerInteraction::UseGlobal;
  // Distances run to the near face: the zone at x = 5 with half width 0.5 is hit at 4.5, which a
  // limit of 4 misses. The direction of length 2 must still give 9.5, so distances are world
  // units, not multiples of the direction. A ray from the wall's centre does not report the wall
  // and goes on to the zone's far face at x = 5.5. A zero direction hits nothing.
  const Case cases[] = {
      {"nearest", {0, 0, 0}, {1, 0, 0}, 100, all, global, "obstacle", 2.5f, {-1, 0, 0}},
      {"mask skips the obstacle", {0, 0, 0}, {1, 0, 0}, 100, notObstacles, global, "zone", 4.5f, {-1, 0, 0}},
      {"triggers ignored", {0, 0, 0}, {2, 0, 0}, 100, notObstacles, QueryTriggerInteraction::Ignore, "wall", 9.5f,
       {-1, 0, 0}},
      {"too short", {0, 0, 0}, {1, 0, 0}, 4, notObstacles, global, nullptr, 0, {}},
      {"starting inside passes out", {10, 0, 0}, {-1, 0, 0}, 100, notObstacles, global, "zone", 4.5f, {1, 0, 0}},
      {"sphere", {0, 0, 0}, {0, 0, 1}, 100, all, global, "ball", 5.0f, {0, 0, -1}},
      {"turned box corner", {0, 0, 0}, {0, 0, -1}, 100, all, global, "turned", 5.0f - std::sqrt(0.5f),
       {std::sqrt(0.5f), 0, std::sqrt(0.5f)}},
      {"nothing that way", {0, 0, 0}, {0, 1, 0}, 100, all, global, nullptr, 0, {}},
      {"no direction", {0, 0, 0}, {0, 0, 0}, 100, all, global, nullptr, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    bool found = Physics::Raycast(c.origin, c.dir, hit, c.maxDistance, c.mask, c.triggers);
    // Fatal on mismatch, because the lines below read the collider, which is only filled in when
    // something was hit.
    ASSERT_EQ(found, c.expected != nullptr);
    if (!found) continue;
    EXPECT_EQ(hit.collider->GetGameObject()->Name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    // The case's direction may not have unit length, and the expected point is the origin plus the
    // distance along a unit vector.
    Vector3 dir = c.dir.Normalized();
    EXPECT_NEAR(Vector3::Distance(hit.point, c.origin + dir * c.distance), 0, 1e-4f);
    // The corner of the turned box has two faces; either normal faces the ray.
    if (std::string(c.name) == "turned box corner") EXPECT_LT(Vector3::Dot(hit.normal, dir), 0);
    else EXPECT_NEAR(Vector3::Distance(hit.normal, c.normal), 0, 1e-4f);
  }
  // The ball and the turned box lie off the x axis, so three colliders remain, expected from near
  // to far.
  auto hits = Physics::RaycastAll({-1, 0, 0}, {1, 0, 0}, 100);
  Strings order;
  for (auto& h : hits) order.push_back(h.collider->GetGameObject()->Name());
  EXPECT_EQ(order, (Strings{"obstacle", "zone", "wall"}));
}

// The quick overlap test and the contact generator are written independently; they
// must agree on every pair that is not within a hair of touching.
TEST(ShapeGeometry, OverlapAndContactAgree) {
  // With a fixed seed, the index printed on failure leads back to the same pair in a rerun of the
  // same build.
  std::mt19937 rng(99);
  std::uniform_real_distribution<float> pos(-1.5f, 1.5f), size(0.05f, 1.2f), angle(0, 360);
  int overlapping = 0;
  for (int i = 0; i < 4000; ++i) {
    auto make = [&](bool sphere) {
      Vector3 c{pos(rng), pos(rng), pos(rng)};
      if (sphere) return WorldShape::Sphere(c, size(rng));
      return WorldShape::Box(c, {size(rng), size(rng), size(rng)}, Quaternion::Euler(angle(rng), angle(rng), angle(rng)));
    };
    // The two remainders mix the kinds: in every 20 pairs there are 12 of two boxes, 7 of a box
    // with a sphere and 1 of two spheres.
    WorldShape a = make(i % 4 == 3), b = make(i % 5 == 4);
    ContactPoint points[8];
    int count = Geometry::ContactManifold(a, b, points);
    bool overlap = Geometry::Overlaps(a, b);
    // The answer must not depend on which shape is passed first.
    ASSERT_EQ(Geometry::Overlaps(b, a), overlap) << i;
    ContactPoint single;
    ASSERT_EQ(Geometry::Contact(a, b, single), count > 0) << i;
    // The two may differ in one direction only: contact points exist while the overlap test says
    // no, and then the depth must be under 0.0001. An overlap without any contact point fails the
    // check on count.
    if (overlap != (count > 0)) {
      ASSERT_GT(count, 0) << i;
      EXPECT_LT(single.depth, 1e-4f) << i;
      continue;
    }
    if (!overlap) continue;
    ++overlapping;
    // Moving a out along the normal by the depth (and a little more) separates them.
    WorldShape moved = a;
    // The normal points from b towards a. With a depth of 0.2, a moves 0.201 along it.
    moved.center += single.normal * (single.depth + 1e-3f);
    // The centre was written directly, so the bounds must be brought up to date before the shape
    // is tested again.
    Geometry::UpdateBounds(moved);
    EXPECT_FALSE(Geometry::Overlaps(moved, b)) << i;
    for (int k = 0; k < count; ++k) EXPECT_GE(points[k].depth, 0.0f);
  }
  EXPECT_GT(overlapping, 1000);  // the sample exercises overlap, not just misses
}

// The broad phase against a brute-force check over every collider, through moves,
// disables and a change of cell size.
TEST_F(ShapeQueries, QueriesAgreeWithCheckingEveryCollider) {
  // One generator feeds the setup, the moves and each comparison, so adding or removing a draw
  // changes everything sampled after it.
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> pos(-30, 30), size(0.1f, 4), angle(0, 360), unit(0, 1);
  std::vector<Collider*> colliders;
  for (int i = 0; i < 300; ++i) {
    auto* go = GameObject::Create("c" + std::to_string(i));
    go->GetTransform()->SetPosition({pos(rng), pos(rng), pos(rng)});
    go->GetTransform()->SetEulerAngles({angle(rng), angle(rng), angle(rng)});
    // Layers run from 0 to 2. The mask 0b101 used below accepts 0 and 2 and leaves out 1, so about
    // a third of the colliders must be filtered out.
    go->SetLayer(i % 3);
    float s = i % 50 == 0 ? 60.0f : size(rng);  // a few span the whole area
    if (unit(rng) < 0.5f) colliders.push_back(go->AddComponent<BoxCollider>(Vector3{s, size(rng), size(rng)}));
    else colliders.push_back(go->AddComponent<SphereCollider>(s * 0.5f));
  }
  // The reference answer works out every shape anew and uses no spatial index. Names come out in
  // creation order, and the lists are compared in order, so the queries must match that as well.
  auto brute = [&](const WorldShape& q, LayerMask mask) {
    Strings out;
    for (Collider* c : colliders)
      if (c->IsActiveAndEnabled() && mask.Contains(c->GetGameObject()->Layer()) &&
          Geometry::Overlaps(q, c->ComputeWorldShape()))
        out.push_back(c->GetGameObject()->Name());
    return out;
  };
  // Returns 1e30 when nothing is hit. The caller tests against 1e29, far above any distance
  // possible in this scene, so rounding cannot blur the two outcomes.
  auto nearest = [&](const Vector3& o, const Vector3& d) {
    float best = 1e30f;
    for (Collider* c : colliders) {
      float t;
      Vector3 n;
      if (c->IsActiveAndEnabled() && Geometry::Raycast(c->ComputeWorldShape(), o, d, 1e30f, t, n)) best = std::min(best, t);
    }
    return best;
  };
  auto compare = [&](const char* phase) {
    SCOPED_TRACE(phase);
    for (int q = 0; q < 60; ++q) {
      Vector3 c{pos(rng), pos(rng), pos(rng)};
      LayerMask mask = q % 4 == 0 ? LayerMask(0b101u) : LayerMask::Everything();
      float r = size(rng) * 2;
      EXPECT_EQ(Names(Physics::OverlapSphere(c, r, mask)), brute(WorldShape::Sphere(c, r), mask));
      Vector3 half{size(rng), size(rng), size(rng)};
      Quaternion rot = Quaternion::Euler(angle(rng), angle(rng), angle(rng));
      EXPECT_EQ(Names(Physics::OverlapBox(c, half, rot, mask)), brute(WorldShape::Box(c, half, rot), mask));
      Vector3 dir = Vector3{pos(rng), pos(rng), pos(rng)}.Normalized();
      RaycastHit hit;
      float expected = nearest(c, dir);
      bool found = Physics::Raycast(c, dir, hit);
      // A fatal failure here leaves only this lambda, so later phases still run.
      ASSERT_EQ(found, expected < 1e29f);
      if (found) {
        // Only the distance is compared, so two colliders hit at nearly the same distance cannot
        // fail the test by swapping places.
        EXPECT_NEAR(hit.distance, expected, 1e-3f);
      }
    }
  };
  compare("placed");
  // Even indices shift by at most 1.5 per axis and may stay in the same cells; odd ones land
  // anywhere in the area and must vanish from their old place.
  for (size_t i = 0; i < colliders.size(); i += 3) {
    Transform* t = colliders[i]->GetTransform();
    if (i % 2 == 0) t->SetPosition(t->Position() + Vector3{pos(rng), pos(rng), pos(rng)} * 0.05f);  // a nudge
    else t->SetPosition({pos(rng), pos(rng), pos(rng)});                                              // far away
  }
  // Switching off a collider and deactivating its whole object are separate ways out of the
  // queries. Some colliders get both: index 57 is in each loop.
  for (size_t i = 1; i < colliders.size(); i += 7) colliders[i]->SetEnabled(false);
  for (size_t i = 2; i < colliders.size(); i += 11) colliders[i]->GetGameObject()->SetActive(false);
  compare("moved and disabled");
  // The size changes while colliders are already registered, so all must still be found. A shape
  // 60 units long now covers about 80 cells along its length.
  Physics::World().SetCellSize(0.75f);
  compare("small cells");
  // Index 57 gets its collider back but its object stays inactive, so it must remain hidden.
  for (size_t i = 1; i < colliders.size(); i += 7) colliders[i]->SetEnabled(true);
  compare("re-enabled");
}

}  // namespace
