// Scenery beside the road: how much, where, from which draws, and its removal.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "game/level/Random.h"
#include "game/level/RandomGenerator.h"
#include "game/world/EnvironmentManager.h"
#include "game/world/SceneryModels.h"
#include "game/shared/SplineTransformUtil.h"
#include "game/world/Track.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"

using namespace Korvo::Blockhaul;
using Engine::Quaternion;
using Engine::Vector3;

namespace {

class EnvironmentManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    environment = EnvironmentManager::CreateDefault();
    EXPECT_EQ(environment->Min(), EnvironmentManager::kSceneMin);
    // The component's own defaults, which the cases below are written for.
    environment->SetRange(3.0f, 10.0f, 1.0f);
    track = Engine::GameObject::Create("Track")->AddComponent<Track>();
    Road({0, 40, 80, 120.5f, 130.5f, 140.5f, 150.5f, 160.5f});
  }
  // A straight road along z with control points at these distances; the fifth from last
  // is where the finish stretch begins.
  void Road(std::initializer_list<float> zs) {
    auto* spline = Engine::GameObject::Create("Road")->AddComponent<Engine::Spline>();
    for (float z : zs) spline->AddPoint({0, 0, z});
    spline->Refresh();
    track->SetSpline(spline);
  }
  std::vector<Engine::GameObject*> Placed() const {
    std::vector<Engine::GameObject*> out;
    if (environment->Items())
      for (const auto& r : *environment->Items()) out.push_back(r.Get());
    return out;
  }

  Testing::TestWorld world;
  EnvironmentManager* environment = nullptr;
  Track* track = nullptr;
};

TEST(EnvironmentManagerDefaults, SpreadThreeToTenEveryUnit) {
  Testing::TestWorld world;
  auto* plain = Engine::GameObject::Create("Plain")->AddComponent<EnvironmentManager>();
  EXPECT_EQ(plain->Min(), 3.0f);
  EXPECT_EQ(plain->Max(), 10.0f);
  EXPECT_EQ(plain->Interval(), 1.0f);
  plain->SetRange(0.0f, 10.0f, 1.0f);
  EXPECT_EQ(plain->Min(), 3.0f) << "refused";
}

TEST_F(EnvironmentManagerTest, FourItemsPerUnitUpToTheFinishStretch) {
  ASSERT_NEAR(track->FinishStartDistance(), 120.5, 1e-3);
  environment->Initialize(track);
  std::vector<Engine::GameObject*> items = Placed();
  ASSERT_EQ(items.size(), 480u) << "steps at 1 … 120, two trees and two rocks each";
  int left = 0, right = 0, trees = 0;
  for (Engine::GameObject* go : items) {
    ASSERT_TRUE(go);
    Vector3 p = go->GetTransform()->Position();
    // Beside the road, never on it; along it, no further than one interval past the end.
    EXPECT_GE(std::fabs(p.x), 3.0f - 1e-4f);
    EXPECT_LE(std::fabs(p.x), 10.0f + 1e-4f);
    EXPECT_GE(p.z, 0.0f);
    EXPECT_LE(p.z, 120.5f + 1.0f);
    (p.x > 0 ? right : left)++;
    trees += go->Name().rfind("Tree_", 0) == 0;
    EXPECT_EQ(go->GetTransform()->Parent(), environment->GetTransform());
    // Facing along the road.
    EXPECT_LT(Quaternion::Angle(go->GetTransform()->Rotation(), Quaternion::Identity()), 0.01f);
  }
  EXPECT_EQ(left, 240);
  EXPECT_EQ(right, 240);
  EXPECT_EQ(trees, 240);
}

// Per step: tree index, right offset, right shift, left offset, left shift, then the same
// for a rock, all from one generator of the given seed.
TEST_F(EnvironmentManagerTest, DrawsComeInTheirOrderFromTheGivenSeed) {
  environment->Initialize(track, 77);
  std::vector<Engine::GameObject*> items = Placed();
  ASSERT_EQ(items.size(), 480u);
  Korvo::Blockhaul::Random rnd(77);
  auto trees = SceneryModels::Trees(), rocks = SceneryModels::Rocks();
  size_t i = 0;
  for (int step = 1; step <= 120; ++step)
    for (const auto* kind : {&trees, &rocks}) {
      int index = RandomGenerator::Next(rnd, 0, static_cast<int32_t>(kind->size()));
      for (int side = 0; side < 2; ++side) {
        float key = side == 0 ? RandomGenerator::Next(rnd, 3.0f, 10.0f) : RandomGenerator::Next(rnd, -3.0f, -10.0f);
        float d = static_cast<float>(step) + RandomGenerator::Next(rnd, -1.0f, 1.0f);
        Engine::GameObject* go = items[i++];
        EXPECT_EQ(go->Name(), (*kind)[static_cast<size_t>(index)].name);
        Vector3 p = go->GetTransform()->Position();
        Vector3 want = SplineTransformUtil::GetPositionAndRotation(*track->Spline(), key, d).position;
        EXPECT_NEAR(p.x, key, 1e-4f);
        EXPECT_NEAR(Vector3::Distance(p, want), 0.0f, 1e-4f);
        EXPECT_NEAR(p.z, d, 0.05f);
      }
    }
}

TEST_F(EnvironmentManagerTest, EachAttemptDiffersAndTheSharedGeneratorIsLeftAlone) {
  RandomGenerator::Value(555);
  const int32_t seedBefore = RandomGenerator::GetSeed();
  environment->Initialize(track);
  std::vector<Vector3> first;
  for (auto* go : Placed()) first.push_back(go->GetTransform()->Position());
  // The shared sequence goes on as if the scenery had not been placed.
  EXPECT_EQ(RandomGenerator::GetSeed(), seedBefore);
  Korvo::Blockhaul::Random expected(555);
  expected.Next();
  EXPECT_EQ(RandomGenerator::Value(555), static_cast<float>(expected.NextDouble()));

  environment->Clear();
  world.Step(0.5f);  // the clock moves on
  environment->Initialize(track);
  int moved = 0;
  std::vector<Engine::GameObject*> second = Placed();
  ASSERT_EQ(second.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) moved += Vector3::Distance(first[i], second[i]->GetTransform()->Position()) > 1e-3f;
  EXPECT_GT(moved, 400);

  // A seed of one's own gives the same scenery every time.
  environment->Initialize(track, 9);
  std::vector<Vector3> a;
  for (auto* go : Placed()) a.push_back(go->GetTransform()->Position());
  environment->Initialize(track, 9);
  std::vector<Engine::GameObject*> b = Placed();
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]->GetTransform()->Position());
}

TEST_F(EnvironmentManagerTest, ClearRemovesTheSceneryAndIsHarmlessTwice) {
  environment->Clear();
  EXPECT_FALSE(environment->Items());
  environment->Initialize(track, 1);
  // Weak handles: the objects themselves are freed at the end of the frame.
  std::vector<Engine::Ref<Engine::GameObject>> items;
  for (auto* go : Placed()) items.emplace_back(go);
  environment->Clear();
  environment->Clear();
  EXPECT_FALSE(environment->Items());
  world.StepFrames(1);
  for (const auto& go : items) EXPECT_FALSE(go) << "destroyed at the end of the frame";
  EXPECT_EQ(environment->GetTransform()->ChildCount(), 0);

  // Initialize again without a Clear replaces the scenery instead of piling it up.
  environment->Initialize(track, 2);
  environment->Initialize(track, 3);
  world.StepFrames(1);
  EXPECT_EQ(environment->GetTransform()->ChildCount(), 480);
  // Destroying the manager takes its scenery with it.
  Engine::Object::Destroy(environment->GetGameObject());
  world.StepFrames(1);
  EXPECT_EQ(Engine::FindObjectOfType<Engine::MeshRenderer>(), nullptr);
}

TEST_F(EnvironmentManagerTest, ShortRoadGetsNoScenery) {
  Road({0, 1.0f, 11, 21, 31, 41});  // the finish stretch begins 1 unit along
  environment->Initialize(track, 4);
  ASSERT_TRUE(environment->Items());
  EXPECT_TRUE(environment->Items()->empty());
  Road({0, 1.5f, 11, 21, 31, 41});
  environment->Initialize(track, 4);
  EXPECT_EQ(environment->Items()->size(), 4u);
}

TEST_F(EnvironmentManagerTest, CopiesOfAModelShareOneMeshAndMaterial) {
  environment->Initialize(track, 5);
  std::map<std::string, std::pair<const Engine::Mesh*, const Engine::Material*>> seen;
  for (auto* go : Placed()) {
    auto* r = go->GetComponent<Engine::MeshRenderer>();
    ASSERT_TRUE(r && r->GetMesh() && r->SharedMaterial());
    EXPECT_FALSE(r->GetMesh()->Empty());
    auto [it, fresh] = seen.try_emplace(go->Name(), r->GetMesh().get(), r->SharedMaterial().get());
    if (!fresh) {
      EXPECT_EQ(it->second.first, r->GetMesh().get());
      EXPECT_EQ(it->second.second, r->SharedMaterial().get());
    }
  }
  EXPECT_EQ(seen.size(), SceneryModels::Trees().size() + SceneryModels::Rocks().size()) << "every model shows up";
}

TEST_F(EnvironmentManagerTest, MissingTemplatesAreReportedNotFatal) {
  environment->SetRocks({});
  environment->SetTrees({Engine::Template{"NoSuchTree"}});
  environment->Initialize(track, 6);
  EXPECT_TRUE(environment->Items()->empty());
  EXPECT_TRUE(world.Log()->Contains(Engine::LogLevel::Error, "NoSuchTree"));
  // Trees without rocks: the trees stand where they would stand with rocks.
  environment->SetTrees(SceneryModels::Trees());
  environment->Initialize(track, 6);
  std::vector<Vector3> alone;
  for (auto* go : Placed()) alone.push_back(go->GetTransform()->Position());
  environment->SetRocks(SceneryModels::Rocks());
  environment->Initialize(track, 6);
  std::vector<Vector3> trees;
  for (auto* go : Placed())
    if (go->Name().rfind("Tree_", 0) == 0) trees.push_back(go->GetTransform()->Position());
  EXPECT_EQ(alone, trees);
}

}  // namespace
