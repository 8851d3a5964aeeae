// The road: control points from sections and a seed, when it is ready, what it draws, the
// finish block and the pose of road items.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/level/Random.h"
#include "game/level/RandomGenerator.h"
#include "game/world/BaseGenerator.h"
#include "game/world/FinishBlock.h"
#include "game/world/GeneratorDatas.h"
#include "game/shared/SplineTransformUtil.h"
#include "game/world/Track.h"
#include "game/world/TrackManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/InstancedRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"

using namespace Korvo::Blockhaul;
using Engine::Quaternion;
using Engine::Vector3;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Settings with a distinct value per type, so that a mix-up of types shows.
std::shared_ptr<GeneratorDatas> TestDatas() {
  return std::make_shared<GeneratorDatas>(std::vector<GeneratorData>{
      {RoadType::Default, 10.0f, 2.0f, 12.0f},
      {RoadType::Straight, 8.0f, 1.0f, 3.0f},
      {RoadType::Finish, 10.0f, 0.0f, 0.0f},
  });
}

const std::vector<RoadData> kExample{{2, RoadType::Straight}, {3, RoadType::Default}, {5, RoadType::Finish}};

class TrackTest : public ::testing::Test {
 protected:
  void SetUp() override { manager = TrackManager::CreateDefault(nullptr, TestDatas()); }

  // Lays a road and steps until its callback ran.
  Track* Lay(const std::vector<RoadData>& sections, int32_t seed) {
    Track* ready = nullptr;
    manager->Create(7, sections, [&](Track* t) { ready = t; }, seed);
    for (int i = 0; i < 200 && !ready; ++i) world.StepFrames(1);
    EXPECT_TRUE(ready) << "the road never got ready";
    return ready;
  }
  std::vector<Vector3> Points() const {
    std::vector<Vector3> out;
    for (const auto& p : manager->Spline()->Points()) out.push_back(p.position);
    return out;
  }

  Testing::TestWorld world;
  TrackManager* manager = nullptr;
};

TEST_F(TrackTest, ElevenPointExampleHasItsAnchorsAndFinishBlock) {
  Track* track = Lay(kExample, 42);
  ASSERT_TRUE(track);
  Engine::Spline* spline = manager->Spline();
  ASSERT_EQ(spline->PointCount(), 11);
  ExpectNear(spline->Point(0).position, Vector3::Zero());
  for (int i = 0; i < spline->PointCount(); ++i)
    EXPECT_EQ(spline->Point(i).orientationAnchor, i == 2 || i == 3 || i == 10) << "point " << i;

  // The finish block stands half its length past point 6, a little above the road.
  FinishBlock* block = manager->GetFinishBlock();
  ASSERT_TRUE(block);
  EXPECT_TRUE(block->GetGameObject()->ActiveInHierarchy());
  EXPECT_NEAR(track->FinishStartDistance(), spline->DistanceOfPoint(6), 1e-6);
  PositionAndRotation pose =
      SplineTransformUtil::GetPositionAndRotation(*spline, 0.0f, static_cast<float>(spline->DistanceOfPoint(6)));
  Vector3 forward = pose.rotation * Vector3::Forward(), up = pose.rotation * Vector3::Up();
  ExpectNear(block->GetTransform()->Position(), pose.position + forward * (block->Unit() * 0.5f) + up * 0.11f);
  EXPECT_LT(Quaternion::Angle(block->GetTransform()->Rotation(), pose.rotation), 0.01f);
}

// Each point draws, from the shared generator seeded with the level seed: the pitch's
// value and sign, then the yaw's value and sign. Recomputed here from a generator of its
// own, so a change of order or of the turning shows.
TEST_F(TrackTest, ControlPointsFollowTheSeededDrawsInOrder) {
  const int32_t seed = 1234;
  RandomGenerator::Reset();
  Lay(kExample, seed);

  Korvo::Blockhaul::Random r(seed);
  auto value = [&] { return static_cast<float>(0.0 + r.NextDouble() * static_cast<double>(1.0f - 0.0f)); };
  auto sign = [&] { return static_cast<float>(r.Next(0, 2) * 2 - 1); };
  std::vector<Vector3> expected{Vector3::Zero()};
  Vector3 dir = Vector3::Forward();
  auto datas = TestDatas();
  for (const RoadData& entry : kExample)
    for (int i = 0; i < entry.count; ++i) {
      const GeneratorData& g = datas->GetData(entry.generatorType);
      Vector3 p = expected.back() + dir * g.cPStepSize;
      float vx = value();
      float rndX = vx * g.curvationX * sign();
      float vy = value();
      float rndY = vy * g.curvationY * sign();
      dir = Quaternion::Euler(0, rndY, 0) * (Quaternion::Euler(rndX, 0, 0) * dir);
      expected.push_back({p.x, rndX, p.z});
    }
  std::vector<Vector3> actual = Points();
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) ExpectNear(actual[i], expected[i], 1e-4f);
  // A curving road: the default sections turned the heading.
  EXPECT_GT(std::fabs(actual.back().x), 0.01f);
}

TEST_F(TrackTest, SameSectionsAndSeedGiveTheSameRoadOnEveryBuild) {
  Lay(kExample, 99);
  std::vector<Vector3> first = Points();
  auto expectSame = [&](const char* when) {
    std::vector<Vector3> again = Points();
    ASSERT_EQ(first.size(), again.size()) << when;
    for (size_t i = 0; i < first.size(); ++i)
      EXPECT_LT(Vector3::Distance(first[i], again[i]), 1e-6f) << when << ", point " << i;
  };
  // A retry lays the road straight after the last one, with no other draw between them.
  Lay(kExample, 99);
  expectSame("built twice in a row");
  // A level picked beyond the catalogue has drawn from its own seed just before.
  RandomGenerator::Value(99);
  Lay(kExample, 99);
  expectSame("after a draw from the same seed");
  RandomGenerator::Value(5);
  Lay(kExample, 99);
  expectSame("after a draw from another seed");

  Lay(kExample, 100);
  std::vector<Vector3> other = Points();
  bool differs = false;
  for (size_t i = 0; i < first.size(); ++i) differs |= Vector3::Distance(first[i], other[i]) > 1e-3f;
  EXPECT_TRUE(differs) << "another seed should give another road";
}

TEST_F(TrackTest, PitchIsForcedBackTowardLevelBeyondTheHeightLimit) {
  Track* track = manager->GetTrack();
  struct Case {
    float y;
    int sign;  // of the pitch: +1 always positive, −1 always negative, 0 either
    int draws;
  };
  for (Case c : {Case{16.0f, +1, 1}, Case{-16.0f, -1, 1}, Case{15.0f, 0, 2}, Case{0.0f, 0, 2}}) {
    int positive = 0, negative = 0;
    for (int i = 0; i < 40; ++i) {
      RandomGenerator::Reset();
      track->Initialize(nullptr, nullptr, {}, {}, 500 + i);
      track->SetRandomX({0, c.y, 0}, 5.0f);
      (c.sign == 0 ? (track->RndX() > 0 ? positive : negative) : (track->RndX() * c.sign > 0 ? positive : negative))++;
      // The pitch took `draws` values: the next one is the sequence's value after them.
      Korvo::Blockhaul::Random r(500 + i);
      for (int d = 0; d < c.draws; ++d) r.Next();
      EXPECT_EQ(RandomGenerator::Value(500 + i), static_cast<float>(r.NextDouble())) << "y " << c.y;
    }
    if (c.sign != 0) EXPECT_EQ(negative, 0) << "y " << c.y;
    else EXPECT_TRUE(positive > 0 && negative > 0) << "y " << c.y;
  }

  // Climbing past the limit: the drawn pitch turns the heading back down.
  Engine::Spline* spline = manager->Spline();
  auto datas = std::make_shared<GeneratorDatas>(std::vector<GeneratorData>{{RoadType::Default, 20.0f, 6.0f, 0.0f}});
  track->SetGeneratorDatas(datas);
  track->Initialize(spline, manager->Shape(), {}, {}, 3);
  spline->Clear();
  spline->AddPoint(Vector3::Zero());
  Vector3 steep = Vector3(0, 0.9f, 0.43589f).Normalized();
  track->SetDirection(steep);
  track->AddTrackCP({1, RoadType::Default});
  EXPECT_GT(track->RndX(), 0.0f);
  EXPECT_LT(track->Direction().y, steep.y);
  EXPECT_NEAR(spline->Points().back().position.y, track->RndX(), 1e-6f);
}

TEST_F(TrackTest, RoadIsReadyOneFramePlusOneSecondAfterTheRequest) {
  Track* track = manager->GetTrack();
  int calls = 0;
  manager->Create(3, kExample, [&](Track*) { ++calls; }, 8);
  EXPECT_EQ(manager->Spline()->PointCount(), 0) << "points wait for the next frame";
  world.StepFrames(1);
  EXPECT_EQ(manager->Spline()->PointCount(), 11);
  EXPECT_FALSE(track->IsInit());
  world.Step(0.9f);
  EXPECT_FALSE(track->IsInit());
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(manager->GetFinishBlock());
  world.Step(0.2f);
  EXPECT_TRUE(track->IsInit());
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(manager->GetFinishBlock());
  world.Step(2.0f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(manager->ID(), 3);
}

TEST_F(TrackTest, ANewRequestReplacesOneInProgress) {
  int first = 0, second = 0;
  manager->Create(1, kExample, [&](Track*) { ++first; }, 1);
  world.Step(0.5f);
  manager->Create(2, {{1, RoadType::Straight}, {5, RoadType::Finish}}, [&](Track*) { ++second; }, 2);
  world.Step(2.0f);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(manager->Spline()->PointCount(), 7);
}

TEST_F(TrackTest, RoadMeshesAreDrawnThroughTheInstancedRenderer) {
  Track* track = Lay(kExample, 11);
  Engine::InstancedRenderer* renderer = track->Manager();
  ASSERT_TRUE(renderer);
  ASSERT_EQ(track->TrackDatas().size(), 3u);
  for (const GPUTrackData& d : track->TrackDatas()) {
    ASSERT_TRUE(d.object);
    EXPECT_EQ(renderer->InstanceCount(Engine::InstancePrototypeHandle{d.prototype}), 1);
    auto* r = d.object->GetComponent<Engine::MeshRenderer>();
    ASSERT_TRUE(r && r->GetMesh());
    EXPECT_FALSE(r->Enabled()) << "the instanced renderer draws it instead";
    EXPECT_GT(r->GetMesh()->TriangleCount(), 100) << d.object->Name();
    EXPECT_EQ(r->GetMesh()->Validate(), "") << d.object->Name();
  }

  // Rebuilding gives up the old registrations; clearing empties the road altogether.
  auto before = track->TrackDatas();
  Lay(kExample, 12);
  for (const GPUTrackData& d : before) EXPECT_EQ(renderer->InstanceCount(Engine::InstancePrototypeHandle{d.prototype}), 0);
  EXPECT_EQ(track->TrackDatas().size(), 3u);
  track->Clear();
  EXPECT_TRUE(track->TrackDatas().empty());
  EXPECT_EQ(manager->Spline()->PointCount(), 0);
  EXPECT_FALSE(track->IsInit());
  for (Engine::GameObject* go : track->Generator()->Meshes())
    EXPECT_TRUE(go->GetComponent<Engine::MeshRenderer>()->GetMesh()->Empty()) << "no stale road is drawn";
}

// Looks at the painted road: lane lines halfway between the three lanes, edge lines and
// curbs at the sides, a checkered band where the finish stretch begins.
TEST_F(TrackTest, RoadIsPaintedLikeARoadAndTheFinishLikeAFinish) {
  Track* track = Lay(kExample, 5);
  Engine::Spline* spline = manager->Spline();
  const RoadShape& shape = *manager->Shape();
  auto meshOf = [&](const char* name) -> std::shared_ptr<Engine::Mesh> {
    for (Engine::GameObject* go : track->Generator()->Meshes())
      if (go->Name() == name) return go->GetComponent<Engine::MeshRenderer>()->GetMesh();
    return nullptr;
  };
  auto lateralOf = [&](const Vector3& p) {
    Engine::SplineSample s = spline->Project(p);
    return Vector3::Dot(p - s.position, s.Right());
  };
  auto road = meshOf("Road"), finish = meshOf("Finish"), ground = meshOf("Ground");
  ASSERT_TRUE(road && finish && ground);

  int dashLeft = 0, dashRight = 0, curbs = 0;
  for (int i = 0; i < road->VertexCount(); ++i) {
    float x = lateralOf(road->Positions()[i]);
    if (road->Colors()[i] == shape.paint && std::fabs(std::fabs(x) - 0.775f) < 0.1f) (x < 0 ? dashLeft : dashRight)++;
    if (road->Colors()[i] == shape.curbA && std::fabs(x) >= shape.halfWidth - 1e-3f) ++curbs;
  }
  EXPECT_GT(dashLeft, 10);
  EXPECT_GT(dashRight, 10);
  EXPECT_GT(curbs, 10);
  // The dashes leave gaps: along the line between two lanes, about half of the road is
  // covered by painted triangles (found in the road's own across/along coordinates).
  std::vector<Engine::Vector2> flat;
  for (const Vector3& p : road->Positions()) flat.push_back({lateralOf(p), static_cast<float>(spline->Project(p).distance)});
  auto covered = [&](Engine::Vector2 q) {
    const auto& idx = road->Indices();
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
      if (road->Colors()[idx[t]] != shape.paint) continue;
      Engine::Vector2 a = flat[idx[t]], b = flat[idx[t + 1]], c = flat[idx[t + 2]];
      auto cross = [](Engine::Vector2 o, Engine::Vector2 u, Engine::Vector2 v) {
        return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x);
      };
      float d1 = cross(q, a, b), d2 = cross(q, b, c), d3 = cross(q, c, a);
      if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
    }
    return false;
  };
  int painted = 0, probes = 0;
  for (float d = 0.5f; d < track->FinishStartDistance() - 1; d += 1.0f, ++probes) painted += covered({0.775f, d});
  EXPECT_GT(painted, probes / 3);
  EXPECT_LT(painted, probes * 2 / 3);
  EXPECT_FALSE(covered({0.0f, 10.5f})) << "no paint in the middle of a lane";

  // Both checker colours lie on the finish stretch's first few units, none beyond them.
  int dark = 0, light = 0;
  const double from = track->FinishStartDistance();
  for (int i = 0; i < finish->VertexCount(); ++i) {
    double d = spline->Project(finish->Positions()[i]).distance;
    bool checker = finish->Colors()[i] == shape.checkerDark || finish->Colors()[i] == shape.checkerLight;
    if (!checker) continue;
    EXPECT_GE(d, from - 0.01);
    EXPECT_LE(d, from + shape.checkerLength + 0.01);
    (finish->Colors()[i] == shape.checkerDark ? dark : light)++;
  }
  EXPECT_GT(dark, 8);
  EXPECT_GT(light, 8);

  // Grass reaches well beyond the curbs on both sides and sits below the road surface.
  float lo = 0, hi = 0;
  for (const Vector3& p : ground->Positions()) {
    float x = lateralOf(p);
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  EXPECT_LT(lo, -20.0f);
  EXPECT_GT(hi, 20.0f);
}

TEST_F(TrackTest, FinishBlockComesBackFromItsPoolForEveryRoad) {
  Lay(kExample, 1);
  FinishBlock* first = manager->GetFinishBlock();
  ASSERT_TRUE(first);
  Vector3 firstPos = first->GetTransform()->Position();
  Lay({{4, RoadType::Default}, {5, RoadType::Finish}}, 2);
  FinishBlock* second = manager->GetFinishBlock();
  EXPECT_EQ(first, second) << "the one block is reused";
  EXPECT_EQ(manager->Pool()->PooledObjects(FinishBlock::kPoolID).size(), 1u);
  EXPECT_GT(Vector3::Distance(firstPos, second->GetTransform()->Position()), 1.0f);
  manager->ClearFinishBlock();
  EXPECT_FALSE(manager->GetFinishBlock());
  EXPECT_FALSE(first->GetGameObject()->ActiveSelf());
}

TEST(SplineTransformUtil, KeysLieBesideTheCentreLineToTheRight) {
  Testing::TestWorld world;
  auto* go = Engine::GameObject::Create("road");
  auto* spline = go->AddComponent<Engine::Spline>();
  for (Vector3 p : {Vector3{0, 0, 0}, {4, 0.5f, 10}, {-3, -0.5f, 20}, {5, 1, 30}, {0, 0, 40}}) spline->AddPoint(p);
  spline->Refresh();
  // The road object itself may be moved and turned: placements are in world space.
  for (bool moved : {false, true}) {
    if (moved) {
      go->GetTransform()->SetPosition({30, 2, -7});
      go->GetTransform()->SetRotation(Quaternion::Euler(0, 70, 0));
    }
    for (float d : {0.0f, 7.5f, 16.0f, 33.3f}) {
      PositionAndRotation centre = SplineTransformUtil::GetPositionAndRotation(*spline, 0.0f, d);
      Engine::SplineSample s = spline->EvaluateWorld(spline->DistanceToParameter(d));
      ExpectNear(centre.position, s.position);
      ExpectNear(centre.rotation * Vector3::Forward(), s.tangent);
      ExpectNear(centre.rotation * Vector3::Up(), s.up);
      for (float key : {1.55f, -1.55f}) {
        PositionAndRotation side = SplineTransformUtil::GetPositionAndRotation(*spline, key, d);
        Vector3 offset = side.position - centre.position;
        EXPECT_NEAR(offset.Magnitude(), 1.55f, 1e-4f);
        EXPECT_NEAR(Vector3::Dot(offset, Vector3::Cross(s.up, s.tangent)), key, 1e-4f) << "to the right for +";
        ExpectNear(side.position, centre.position + (centre.rotation * Vector3::Right()) * key);
      }
    }
  }
  // Before the start and past the end the pose is that of the end.
  ExpectNear(SplineTransformUtil::GetPositionAndRotation(*spline, 0, -5).position,
             SplineTransformUtil::GetPositionAndRotation(*spline, 0, 0).position);
  ExpectNear(SplineTransformUtil::GetPositionAndRotation(*spline, 0, 1e6f).position,
             spline->EvaluateWorld(1.0).position);
}

}  // namespace
