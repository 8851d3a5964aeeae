// Physics on the road: bodies knocked up come down on the road surface, or on the grass
// beside it. (Physics headers only here: this file does not include the road's drawing.)
#include <gtest/gtest.h>

#include <cmath>

#include "game/world/GeneratorDatas.h"
#include "game/world/TrackGround.h"
#include "game/world/TrackManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"

using namespace Korvo::Blockhaul;
using Engine::Vector3;

namespace {

class TrackGroundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto datas = std::make_shared<GeneratorDatas>(std::vector<GeneratorData>{
        {RoadType::Default, 10.0f, 1.5f, 14.0f}, {RoadType::Finish, 10.0f, 0.0f, 0.0f}});
    manager = TrackManager::CreateDefault(nullptr, datas);
    bool ready = false;
    manager->Create(1, {{6, RoadType::Default}, {5, RoadType::Finish}}, [&](Track*) { ready = true; }, 21);
    for (int i = 0; i < 200 && !ready; ++i) world.StepFrames(1);
    ASSERT_TRUE(ready);
    spline = manager->Spline();
  }

  Engine::Rigidbody* Stone(const Vector3& at) {
    auto* go = Engine::GameObject::Create("Stone");
    go->GetTransform()->SetPosition(at);
    go->GetTransform()->SetEulerAngles({20, 35, 10});
    go->AddComponent<Engine::BoxCollider>(Vector3{0.34f, 0.34f, 0.34f});
    auto* body = go->AddComponent<Engine::Rigidbody>();
    body->SetVelocity({0.5f, 2.0f, 1.0f});
    return body;
  }
  // Height above the surface below, measured along the road's up there.
  float HeightAbove(const Vector3& p, float surfaceDrop) {
    Engine::SplineSample s = spline->Project(p);
    return Vector3::Dot(p - (s.position - s.up * surfaceDrop), s.up);
  }

  Testing::TestWorld world;
  TrackManager* manager = nullptr;
  Engine::Spline* spline = nullptr;
};

TEST_F(TrackGroundTest, StoneKnockedUpComesToRestOnTheRoad) {
  // On a curve, a lane off the centre, and on the grass beside the road.
  struct Case {
    float key, distance, drop;
  };
  const float grass = manager->Shape()->groundDrop;
  for (Case c : {Case{0.0f, 25.0f, 0.0f}, Case{1.55f, 37.0f, 0.0f}, Case{-1.55f, 48.0f, 0.0f}, Case{6.0f, 30.0f, grass}}) {
    Engine::SplineSample s = spline->EvaluateAtDistance(c.distance);
    Vector3 start = s.position + s.Right() * c.key + s.up * 2.5f;
    Engine::Rigidbody* body = Stone(start);
    world.Step(4.0f);
    Vector3 p = body->GetTransform()->Position();
    // Resting on one face: its centre half an edge above the surface, give or take a tilt.
    EXPECT_NEAR(HeightAbove(p, c.drop), 0.17f, 0.05f) << "key " << c.key;
    EXPECT_LT(body->Velocity().Magnitude(), 0.05f) << "key " << c.key;
    EXPECT_LT(Vector3::Distance(p, start), 3.5f) << "it stays where it fell";
    Engine::Object::Destroy(body->GetGameObject());
  }
}

TEST_F(TrackGroundTest, SurfaceIsTheRoadAcrossTheCurbsAndTheGrassBeyond) {
  const RoadShape& shape = *manager->Shape();
  Engine::SplineSample s = spline->EvaluateAtDistance(33.0);
  for (float key : {0.0f, 2.0f, -shape.CurbOuter() + 0.01f, shape.CurbOuter() + 0.2f, -15.0f}) {
    Vector3 p = s.position + s.Right() * key + s.up * 1.0f;
    auto surface = TrackGround::SurfaceUnder(*spline, shape, p);
    ASSERT_TRUE(surface);
    float drop = std::fabs(key) <= shape.CurbOuter() ? 0.0f : shape.groundDrop;
    EXPECT_NEAR(Vector3::Dot(p - surface->point, surface->normal), 1.0f + drop, 1e-3f) << key;
    EXPECT_GT(surface->normal.y, 0.95f);
  }
  // Physics asks the same question.
  auto hit = world.Runtime().System<Engine::PhysicsWorld>().GroundAt(s.position + s.up);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(Vector3::Distance(hit->point, s.position), 0.0f, 0.01f);
}

TEST_F(TrackGroundTest, ClearedRoadTakesItsGroundAway) {
  auto& physics = world.Runtime().System<Engine::PhysicsWorld>();
  EXPECT_TRUE(physics.HasGroundProvider());
  bool ready = false;
  manager->Create(2, {{3, RoadType::Default}, {5, RoadType::Finish}}, [&](Track*) { ready = true; }, 5);
  EXPECT_FALSE(physics.HasGroundProvider()) << "the old road is gone";
  world.Step(1.5f);
  EXPECT_TRUE(ready);
  EXPECT_TRUE(physics.HasGroundProvider());
  Engine::Object::Destroy(manager->GetGameObject());
  world.StepFrames(1);
  EXPECT_FALSE(physics.HasGroundProvider());
}

}  // namespace
