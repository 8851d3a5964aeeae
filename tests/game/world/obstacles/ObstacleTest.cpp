// Obstacles on a real road: where the manager puts them, how a piece breaks into a
// fracture object that bursts and is tidied back into the pool, and what the truck
// takes from two pieces met at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "framework/pool/PoolManager.h"
#include "framework/timers/CoroutineManager.h"
#include "game/core/VehicleFactory.h"
#include "game/world/obstacles/Cube1x2Obstacle.h"
#include "game/world/obstacles/FractureItem.h"
#include "game/world/obstacles/Obstacle.h"
#include "game/world/obstacles/ObstacleItem.h"
#include "game/world/obstacles/ObstacleManager.h"
#include "game/world/obstacles/ObstacleModels.h"
#include "game/world/obstacles/RampObstacle.h"
#include "game/world/obstacles/Trigger.h"
#include "framework/tweener/PositionTweener.h"
#include "platform/physics/BoxCollider.h"
#include "game/level/LevelLayout.h"
#include "game/level/LevelManager.h"
#include "game/level/RandomGenerator.h"
#include "game/truck/Vehicle.h"
#include "game/truck/VirtualCameraManager.h"
#include "game/shared/SplineTransformUtil.h"
#include "game/world/Track.h"
#include "game/world/TrackManager.h"
#include "platform/camera/CameraNoise.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"

using namespace Korvo::Blockhaul;
using Engine::Vector3;

namespace {

// Tests obstacles on level 2's real road, using a fixture that sets up a coroutine host, three
// cameras, the track and the obstacle manager in that order. Some tests hit a piece directly with
// TakeDamage and then look in the manager's pool for the fracture object that takes its place;
// others let a truck or a probe body touch the triggers. Time moves only when a test steps the
// world, so bursts, shakes and tidy-ups can be checked partway through. One test does without the
// fixture and looks at the pool alone.
constexpr float L = -1.55f, C = 0.0f, R = 1.55f;

class RoutineHost : public Korvo::BaseBehaviour {};

// The three empty lanes a layout starts with.
ObstacleTable Lanes() {
  ObstacleTable table;
  // Indexing alone creates the lane with nothing in it.
  for (float key : {L, C, R}) table[key];
  return table;
}

// Each test gets a fixture of its own, so it starts with a fresh world and nothing placed. A fatal
// failure in SetUp keeps the test body from running, so the tests can use these pointers without
// checking them first.
struct ObstacleFixture : ::testing::Test {
  ::Testing::TestWorld world;
  TrackManager* tracks = nullptr;
  ObstacleManager* manager = nullptr;
  VirtualCameraManager* cameras = nullptr;

  void SetUp() override {
    Korvo::CoroutineManager::Initialize(Engine::GameObject::Create("Host")->AddComponent<RoutineHost>());
    Engine::GameObject* rig = Engine::GameObject::Create("Cameras");
    auto cam = [&](const char* name) {
      Engine::GameObject* go = Engine::GameObject::Create(name, rig->GetTransform());
      // The shake is read from this component later, through the current camera's Noise().
      go->AddComponent<Engine::CameraNoise>();
      return go->AddComponent<Engine::VirtualCamera>();
    };
    Engine::VirtualCamera* success = cam("Success");
    Engine::VirtualCamera* follow = cam("Follow");
    Engine::VirtualCamera* menu = cam("Menu");
    cameras = rig->AddComponent<VirtualCameraManager>();
    cameras->SetCameras(success, follow, menu);

    const LevelData level = LevelManager::GetLevelOrRandom(2);
    tracks = TrackManager::CreateDefault();
    bool ready = false;
    tracks->Create(2, LevelLayout::GetRoadDatas(level.Length, level.RoadTypes, level.Seed()),
                   [&](Track*) { ready = true; }, level.Seed());
    // The road reports through the callback; after 200 frames without it the assertion fails and
    // the loop does not run on.
    for (int i = 0; i < 200 && !ready; ++i) world.StepFrames(1);
    ASSERT_TRUE(ready);
    world.Runtime().BeginConstruction();
    manager = ObstacleManager::CreateDefault();
    world.Runtime().EndConstruction();
    world.StepFrames(1);
  }

  Track* GetTrack() const { return tracks->GetTrack(); }

  // Hands the manager a layout holding just this one obstacle and returns the first one of that
  // type, or null if none was made. Callers assert on the result before using it.
  Obstacle* Place(ObstacleType type, float key, float distance, int32_t seed = 7) {
    ObstacleTable table = Lanes();
    table[key][type].push_back(distance);
    manager->Initialize(table, GetTrack(), seed);
    for (Obstacle* o : manager->Obstacles())
      if (o->Type() == type) return o;
    return nullptr;
  }

  // Returns the pool's objects for one id, idle ones as well as those in use, so callers have to
  // look at the active flag to tell them apart.
  std::vector<FractureItem*> Fractures(const char* id) const {
    std::vector<FractureItem*> out;
    for (Korvo::IPooledItem* item : manager->Pool()->PooledObjects(id)) out.push_back(dynamic_cast<FractureItem*>(item));
    return out;
  }
  // A fracture is active while it is out of the pool, so the length of this list is the number of
  // bursts now showing. Both fracture ids are searched, whichever kind of piece broke.
  std::vector<FractureItem*> ActiveFractures() const {
    std::vector<FractureItem*> out;
    for (const char* id : {ObstacleModels::kCubeFractureID, ObstacleModels::kCylinderFractureID})
      for (FractureItem* f : Fractures(id))
        if (f->GetGameObject()->ActiveSelf()) out.push_back(f);
    return out;
  }
};

// The fragments' local positions, in hierarchy order.
std::vector<Vector3> FragmentPositions(FractureItem& f) {
  std::vector<Vector3> out;
  // Passing true takes in inactive objects too, so the positions can still be read after the
  // fracture has gone back to the pool.
  for (Engine::Rigidbody* body : f.GetGameObject()->GetComponentsInChildren<Engine::Rigidbody>(true))
    out.push_back(body->GetTransform()->LocalPosition());
  return out;
}

}  // namespace

TEST_F(ObstacleFixture, EveryKindStandsOnTheRoadAtItsLaneAndDistanceWithPiecesThatKnowThePoolAndSeed) {
  ObstacleTable table = Lanes();
  table[L][ObstacleType::Cube2x1] = {30, 60};
  table[C][ObstacleType::Cube1x2] = {40};
  table[C][ObstacleType::CylinderAnim] = {50};
  table[R][ObstacleType::Cube2x1LRAnim] = {45};
  table[R][ObstacleType::Cube2x1RLAnim] = {55};
  table[R][ObstacleType::Cube1x2LMRAnim] = {65};
  manager->Initialize(table, GetTrack(), 42);

  // Two walls in the left lane and five other obstacles make seven.
  ASSERT_EQ(manager->Obstacles().size(), 7u);
  for (auto [key, distance] : std::vector<std::pair<float, float>>{{L, 30}, {L, 60}, {C, 40}, {C, 50}, {R, 45}, {R, 55}, {R, 65}}) {
    ASSERT_TRUE(manager->Contains(key, distance)) << key << " " << distance;
  }
  for (Obstacle* o : manager->Obstacles()) {
    EXPECT_EQ(o->GetTransform()->Parent(), manager->GetTransform());
    EXPECT_EQ(o->Seed(), -1) << "the manager places with no seed of the obstacle's own";
    ASSERT_FALSE(o->Items().empty());
    for (ObstacleItem* item : o->Items()) {
      // A piece gets the pool and the seed given to Initialize, while the obstacle itself keeps
      // -1.
      EXPECT_EQ(item->Pool(), manager->Pool());
      EXPECT_EQ(item->Seed(), 42);
      EXPECT_TRUE(item->IsIntact());
    }
  }
  // The pose is the road's at that lane and distance.
  Obstacle* first = nullptr;
  for (Obstacle* o : manager->Obstacles())
    if (o->Type() == ObstacleType::Cube2x1 && !first) first = o;
  ASSERT_NE(first, nullptr);
  bool atThirty = false;
  // Both left-lane walls are of this type and either may be listed first, so a match at 30 or at
  // 60 passes.
  for (float d : {30.0f, 60.0f}) {
    PositionAndRotation pose = SplineTransformUtil::GetPositionAndRotation(*GetTrack()->Spline(), L, d);
    if ((first->GetTransform()->Position() - pose.position).Magnitude() < 1e-3f) atThirty = true;
  }
  EXPECT_TRUE(atThirty);

  // The stored layout is the one handed over; Remove takes a distance out of it.
  EXPECT_EQ(manager->GetData().At(L).At(ObstacleType::Cube2x1), (DistanceList{30, 60}));
  EXPECT_TRUE(manager->Remove(L, 30));
  // The place is already empty, so a second removal reports false and leaves the wall at 60 alone.
  EXPECT_FALSE(manager->Remove(L, 30));
  EXPECT_EQ(manager->GetData().At(L).At(ObstacleType::Cube2x1), (DistanceList{60}));
  EXPECT_EQ(manager->Obstacles().size(), 6u);
}

TEST_F(ObstacleFixture, ATakenPlaceOrAnUnknownKindPlacesNothing) {
  EXPECT_TRUE(manager->Add(ObstacleType::Cube2x1, C, 30, GetTrack()));
  // A place is a lane and a distance whatever the kind, so drums cannot share 30 with the wall.
  EXPECT_FALSE(manager->Add(ObstacleType::CylinderAnim, C, 30, GetTrack()));
  // Neither 6 nor -1 names a kind. The distances 40 and 50 are free, so the kind is the only
  // ground for refusing them.
  EXPECT_FALSE(manager->Add(static_cast<ObstacleType>(6), C, 40, GetTrack()));
  EXPECT_FALSE(manager->Add(static_cast<ObstacleType>(-1), C, 50, GetTrack()));
  EXPECT_EQ(manager->Obstacles().size(), 1u);
}

// The tutorial's crash hint stands at the first obstacle placed, whatever its place on the road.
TEST_F(ObstacleFixture, TheFirstPlacedObstacleIsTheOnePlacedFirstStillThere) {
  EXPECT_EQ(manager->FirstPlacedItem(), nullptr);
  // The farthest one goes in first, so placing order and road order give different answers: 80 is
  // expected here, where the nearest would be 30.
  ASSERT_TRUE(manager->Add(ObstacleType::Cube2x1, R, 80, GetTrack()));
  ASSERT_TRUE(manager->Add(ObstacleType::Cube1x2, L, 30, GetTrack()));
  ASSERT_TRUE(manager->Add(ObstacleType::CylinderAnim, C, 50, GetTrack()));
  auto at = [&](float key, float distance) {
    return SplineTransformUtil::GetPositionAndRotation(*GetTrack()->Spline(), key, distance).position;
  };
  ASSERT_NE(manager->FirstPlacedItem(), nullptr);
  EXPECT_LT((manager->FirstPlacedItem()->Position() - at(R, 80)).Magnitude(), 1e-3f);
  // With the first one gone, the answer moves on to the next in placing order, which is the one at
  // 30.
  ASSERT_TRUE(manager->Remove(R, 80));
  ASSERT_NE(manager->FirstPlacedItem(), nullptr);
  EXPECT_LT((manager->FirstPlacedItem()->Position() - at(L, 30)).Magnitude(), 1e-3f);
  // Placed again, the removed place comes last.
  ASSERT_TRUE(manager->Add(ObstacleType::Cube2x1, R, 80, GetTrack()));
  EXPECT_LT((manager->FirstPlacedItem()->Position() - at(L, 30)).Magnitude(), 1e-3f);
  manager->Clear();
  EXPECT_EQ(manager->FirstPlacedItem(), nullptr);
}

TEST_F(ObstacleFixture, ClearReturnsObstaclesAndBurstingFracturesToThePoolAndTheLaterTidyUpStillRestoresThem) {
  Obstacle* wall = Place(ObstacleType::Cube2x1, C, 40);
  ASSERT_NE(wall, nullptr);
  ObstacleItem* piece = wall->Items()[0];
  VehicleDamaging hit;
  piece->TakeDamage(hit);
  ASSERT_EQ(ActiveFractures().size(), 1u);
  FractureItem* burst = ActiveFractures()[0];
  // The poses recorded for the burst are copied out here, so they can be compared with the
  // fragments both in flight and after the tidy-up.
  const std::vector<Vector3> before = [&] {
    std::vector<Vector3> v;
    for (const auto& d : burst->TransformDatas()) v.push_back(d.position);
    return v;
  }();
  world.Step(0.3f);
  EXPECT_NE(FragmentPositions(*burst), before) << "the fragments fly apart";

  manager->Clear();
  EXPECT_TRUE(manager->Obstacles().empty());
  EXPECT_FALSE(wall->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(burst->GetGameObject()->ActiveSelf()) << "pooled away at once";
  // Clear hides the fracture but leaves its tidy-up running; without that, the fragments would
  // stay scattered for the next use.
  EXPECT_TRUE(burst->IsTidyUpRunning());

  // With the 0.3 seconds before Clear this makes 1.1, past the one second after which a burst is
  // tidied up.
  world.Step(0.8f);
  EXPECT_FALSE(burst->IsTidyUpRunning());
  EXPECT_FALSE(burst->IsFractured());
  EXPECT_EQ(FragmentPositions(*burst), before) << "restored even though it was pooled away";
  EXPECT_FALSE(burst->GetGameObject()->ActiveSelf());
}

TEST_F(ObstacleFixture, APieceWithHealthTwoSurvivesTheFirstTouchAndBurstsAtZeroShakingTheCamera) {
  Obstacle* wall = Place(ObstacleType::Cube2x1, C, 40);
  ASSERT_NE(wall, nullptr);
  ObstacleItem* piece = wall->Items()[0];
  piece->SetStartingHealth(2.0f);
  piece->GetGameObject()->SetActive(false);
  piece->GetGameObject()->SetActive(true);  // every enable starts it at its starting health
  int healthChanges = 0;
  piece->HealthChanged.Add([&](IDamageable*, IDamaging*) { ++healthChanges; });

  VehicleDamaging hit;
  // Each hit takes one point, so health goes from 2 to 1 and then to 0. Only the second hit breaks
  // the piece, though both raise HealthChanged.
  piece->TakeDamage(hit);
  EXPECT_FLOAT_EQ(piece->Health(), 1.0f);
  EXPECT_EQ(healthChanges, 1);
  EXPECT_TRUE(piece->IsIntact());
  EXPECT_TRUE(ActiveFractures().empty());

  piece->TakeDamage(hit);
  EXPECT_FLOAT_EQ(piece->Health(), 0.0f);
  EXPECT_EQ(healthChanges, 2);
  EXPECT_FALSE(piece->IsIntact()) << "the intact piece is hidden";
  ASSERT_EQ(ActiveFractures().size(), 1u);
  FractureItem* burst = ActiveFractures()[0];
  EXPECT_TRUE(burst->IsFractured());
  // The fracture appears where the piece stood, so the wall seems to break in place.
  EXPECT_LT((burst->GetTransform()->Position() - piece->GetTransform()->Position()).Magnitude(), 1e-4f);
  // Every fragment is loose and was pushed.
  world.StepFrames(2);
  for (Engine::Rigidbody* body : burst->GetGameObject()->GetComponentsInChildren<Engine::Rigidbody>()) {
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_GT(body->Velocity().Magnitude(), 5.0f);
  }
  // The live camera shakes for the burst.
  Engine::CameraNoise* noise = cameras->Current()->Noise();
  ASSERT_NE(noise, nullptr);
  EXPECT_FLOAT_EQ(noise->AmplitudeGain(), 1.0f);
  // Half a second is enough for the shake to fall from 1 back to 0.
  world.Step(0.5f);
  EXPECT_FLOAT_EQ(noise->AmplitudeGain(), 0.0f);

  // A third touch on a broken piece bursts nothing more.
  piece->TakeDamage(hit);
  // The count stays at one: a piece at zero health does not take another fracture from the pool.
  EXPECT_EQ(ActiveFractures().size(), 1u);
}

TEST_F(ObstacleFixture, APooledFractureIsReusedFromTheFragmentPosesItsTidyUpRestored) {
  Obstacle* wall = Place(ObstacleType::Cube2x1, C, 40);
  ASSERT_NE(wall, nullptr);
  VehicleDamaging hit;
  wall->Items()[0]->TakeDamage(hit);
  FractureItem* burst = ActiveFractures().at(0);
  // Copied by value, because the same fracture object is used for the second burst. A reference
  // would end up comparing the list with itself.
  const std::vector<FractureItem::TransformData> first = burst->TransformDatas();
  // Just over the one second a burst lasts, so the object is idle again before the next hit.
  world.Step(1.05f);
  EXPECT_FALSE(burst->GetGameObject()->ActiveSelf()) << "back in the pool after its second";
  EXPECT_FALSE(burst->IsFractured());

  // The wall's other block is hit, since the first is already broken and would not burst again.
  wall->Items()[1]->TakeDamage(hit);
  ASSERT_EQ(ActiveFractures().size(), 1u);
  EXPECT_EQ(ActiveFractures()[0], burst) << "the pool hands the same object out again";
  const std::vector<FractureItem::TransformData>& second = burst->TransformDatas();
  ASSERT_EQ(second.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) {
    // Compared exactly, with no tolerance: any drift left over from the first flight would show
    // here and grow with each reuse.
    EXPECT_EQ(second[i].position, first[i].position) << i;
    EXPECT_EQ(second[i].scale, first[i].scale) << i;
  }
  // It shrank away last time; this burst starts at full size again.
  EXPECT_EQ(second[0].scale, Vector3::One());
}

TEST_F(ObstacleFixture, TheExecuteCallbackRunsOnceTheFragmentsAreBack) {
  // Taken straight from the pool without a piece, so only Execute itself is being tested.
  auto* fracture = manager->Pool()->Get<FractureItem>(ObstacleModels::kCubeFractureID);
  ASSERT_NE(fracture, nullptr);
  int calls = 0;
  fracture->Execute([&] { ++calls; });
  // Adding 100 and not 1 makes it plain which callback ran: a total of 100 or 101 would mean this
  // one did.
  fracture->Execute([&] { calls += 100; });  // ignored while bursting
  // At 0.9 seconds the burst is still on and nothing has been called; 0.2 more brings it to 1.1,
  // past the end.
  world.Step(0.9f);
  EXPECT_EQ(calls, 0);
  world.Step(0.2f);
  EXPECT_EQ(calls, 1);
}

TEST_F(ObstacleFixture, TwoPiecesMetInOneFrameBothBreakButTheTruckIsHurtOnce) {
  auto* factory = Engine::GameObject::Create("VehicleFactory")->AddComponent<VehicleFactory>();
  world.StepFrames(1);
  Vehicle* truck = factory->Create("Truck");
  ASSERT_NE(truck, nullptr);
  world.StepFrames(1);
  const float health = truck->Health();
  int hits = 0;
  // Subscribed before the wall is placed, so no hit can go uncounted.
  truck->DamageTaken().Add([&](IDamageable*, IDamaging*) { ++hits; });

  Obstacle* wall = Place(ObstacleType::Cube2x1, C, 40);
  ASSERT_NE(wall, nullptr);
  ASSERT_EQ(wall->Items().size(), 2u);
  // Put the truck onto the wall: its trigger overlaps both blocks in the same step.
  truck->SetAbsolutePosition(40.0f);
  // The overlap is only noticed as the world steps, so a few frames pass before the results are
  // read.
  world.StepFrames(3);

  for (ObstacleItem* piece : wall->Items()) EXPECT_FALSE(piece->IsIntact());
  // Each block takes its own fracture object, even though the truck counts the meeting as a single
  // hit.
  EXPECT_EQ(ActiveFractures().size(), 2u);
  EXPECT_EQ(hits, 1);
  EXPECT_FLOAT_EQ(truck->Health(), health - 1.0f);
  // The interval opened by the first block is still running after three frames, which is why the
  // second block cost no health.
  EXPECT_GT(truck->HealthInterval(), 0.0f) << "further obstacles within 0.3 s hurt nothing";
}

TEST_F(ObstacleFixture, ColumnsShiftByHalfTheirWidthWithTheSeedZeroDrawsAndKeepTheShiftForLife) {
  // Every pooled column drew its shift when the pool made it, in pool order, from the seed
  // 0 sequence: a fresh pool repeats the draws.
  std::vector<Korvo::IPooledItem*> columns = manager->Pool()->PooledObjects("Cube1x2");
  ASSERT_EQ(columns.size(), static_cast<size_t>(ObstacleManager::kObstaclesPerType));
  // Restarts the sequence, so the draws below repeat those made when the pool was filled. Any
  // other draw in between, or another order of columns, would pair them wrongly.
  RandomGenerator::Reseed(0);
  std::vector<int> seen;
  for (Korvo::IPooledItem* item : columns) {
    auto* column = dynamic_cast<Cube1x2Obstacle*>(item);
    ASSERT_NE(column, nullptr);
    const float x = column->Part()->LocalPosition().x;
    // The draw is 0, 1 or 2 and picks -1, 0 or 1 from the list. A draw of 2 gives 1, so that
    // column's part stands at x 0.375.
    const int expected = std::vector<int>{-1, 0, 1}[static_cast<size_t>(RandomGenerator::Next(0, 3, 0))];
    EXPECT_NEAR(x, 0.375f * static_cast<float>(expected), 1e-6f);
    seen.push_back(expected);
  }
  // If every draw were the same, the loop above would prove little, so at least two different
  // shifts are required.
  EXPECT_GT(std::set<int>(seen.begin(), seen.end()).size(), 1u) << "not every column stands alike";

  // Placing, clearing and placing again hands out the same columns with the same shifts.
  ObstacleTable table = Lanes();
  table[C][ObstacleType::Cube1x2] = {30, 40, 50};
  // Walks the distances in a fixed order and finds the column standing at each, so the two
  // attempts can be compared whatever order the manager lists them in.
  auto shifts = [&] {
    std::vector<float> out;
    for (float d : {30.0f, 40.0f, 50.0f})
      for (Obstacle* o : manager->Obstacles())
        if ((o->GetTransform()->Position() -
             SplineTransformUtil::GetPositionAndRotation(*GetTrack()->Spline(), C, d).position).Magnitude() < 1e-3f)
          out.push_back(static_cast<Cube1x2Obstacle*>(o)->Part()->LocalPosition().x);
    return out;
  };
  manager->Initialize(table, GetTrack(), 3);
  const std::vector<float> firstAttempt = shifts();
  manager->Clear();
  manager->Initialize(table, GetTrack(), 3);
  EXPECT_EQ(shifts(), firstAttempt);
  // Two empty lists would also be equal, so this makes sure three columns were really found.
  EXPECT_EQ(firstAttempt.size(), 3u);
}

// Needs no road or cameras, only the manager and its pool. For each kind it takes one obstacle by
// the enum member's name, then asks the pool for the fracture each of its pieces names; a missing
// id would otherwise show only when such a piece broke in play.
TEST(ObstaclePool, TheGameScenePoolHoldsEveryKindAndEveryFractureIdItsPiecesUse) {
  ::Testing::TestWorld world;
  world.Runtime().BeginConstruction();
  ObstacleManager* manager = ObstacleManager::CreateDefault();
  world.Runtime().EndConstruction();
  for (const auto& m : Korvo::Attributes::EnumInfo<ObstacleType>::Members) {
    auto* obstacle = manager->Pool()->Get<Obstacle>(m.name);
    ASSERT_NE(obstacle, nullptr) << m.name;
    for (ObstacleItem* item : obstacle->Items()) {
      EXPECT_EQ(item->GetGameObject()->Layer(), Engine::PhysicsLayers::kObstacle);
      // One point is what the truck loses for a hit.
      EXPECT_FLOAT_EQ(item->Damage(), 1.0f);
      EXPECT_NE(manager->Pool()->Get<FractureItem>(item->FractureItemTypeName()), nullptr) << item->FractureItemTypeName();
    }
  }
}

TEST_F(ObstacleFixture, ARampSpringsUpWhenTheTruckReachesItsTriggerFifteenUnitsAhead) {
  world.Runtime().BeginConstruction();
  Engine::GameObject* root = Engine::GameObject::Create("RampObstacle");
  auto trigger = [](const char* name, Engine::Transform* parent) {
    Engine::GameObject* go = Engine::GameObject::Create(name, parent);
    go->AddComponent<Engine::BoxCollider>(Vector3(3, 1, 1))->SetIsTrigger(true);
    auto* t = go->AddComponent<Trigger>();
    // The trigger answers only to the truck's layer, which is why the stone probe further down
    // changes nothing.
    t->SetMask(Engine::LayerMask::Of(Engine::PhysicsLayers::kTruck));
    return t;
  };
  Trigger* ramp = trigger("Ramp", root->GetTransform());
  // The ramp's first child; its sideways offset is read back through GetChild(0) near the end.
  Engine::GameObject::Create("Board", ramp->GetTransform());
  auto* slide = ramp->GetGameObject()->AddComponent<Korvo::Tweener::PositionTweener>();
  slide->SetIsLocal(true);
  slide->SetPosition(Vector3(0, 0.5f, 0));
  slide->SetDuration(0.3f);
  Trigger* approach = trigger("Approach", root->GetTransform());
  auto* obstacle = root->AddComponent<RampObstacle>();
  // The parts are handed over before construction ends, so the obstacle already has them when the
  // bracket closes.
  obstacle->SetParts(ramp, approach, slide);
  world.Runtime().EndConstruction();

  const PositionAndRotation at = SplineTransformUtil::GetPositionAndRotation(*GetTrack()->Spline(), R, 60);
  root->GetTransform()->SetPositionAndRotation(at.position, at.rotation);
  obstacle->Initialize(ObstacleType::Cube2x1, GetTrack());
  // Switching off and on stands in for being taken from the pool. The root is already posed and
  // initialised, so the approach trigger can be placed from the road.
  root->SetActive(false);
  root->SetActive(true);
  EXPECT_FALSE(ramp->GetGameObject()->ActiveSelf()) << "the ramp waits hidden";
  // The obstacle is at 60 in the right lane, so the approach belongs at 60 - 15 = 45 on the centre
  // line.
  const Vector3 expected = SplineTransformUtil::GetPositionAndRotation(*GetTrack()->Spline(), C, 45).position;
  EXPECT_LT((approach->GetTransform()->Position() - expected).Magnitude(), 0.05f) << "on the centre line, 15 units before";

  // Something that is not the truck passes unnoticed; the truck raises the ramp.
  auto probe = [&](int layer, Vector3 where) {
    // A kinematic body with a trigger collider: it can set off overlaps, yet gravity does not move
    // it and it pushes nothing away.
    Engine::GameObject* go = Engine::GameObject::Create("Probe");
    go->SetLayer(layer);
    go->GetTransform()->SetPosition(where);
    go->AddComponent<Engine::BoxCollider>(Vector3(0.5f, 0.5f, 0.5f))->SetIsTrigger(true);
    go->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
    return go;
  };
  probe(Engine::PhysicsLayers::kStone, approach->GetTransform()->Position());
  world.StepFrames(3);
  EXPECT_TRUE(approach->Enabled());
  probe(Engine::PhysicsLayers::kTruck, approach->GetTransform()->Position());
  world.StepFrames(3);
  // The approach switches itself off after the truck's first touch, so the ramp is raised once per
  // use.
  EXPECT_FALSE(approach->Enabled()) << "spent";
  EXPECT_TRUE(ramp->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(slide->IsPlaying());
  // The board moves by the negative of the drawn offset, so the sign is turned back first. The
  // lower end of the range can be drawn, the upper end cannot.
  const float r = -ramp->GetTransform()->GetChild(0)->LocalPosition().x;
  EXPECT_GE(r, -RampObstacle::kRampOffsetRange);
  EXPECT_LT(r, RampObstacle::kRampOffsetRange);

  probe(Engine::PhysicsLayers::kTruck, ramp->GetTransform()->Position());
  world.StepFrames(3);
  // The ramp's own trigger is spent by one touch as well, separately from the approach.
  EXPECT_FALSE(ramp->Enabled());

  // Taken from the pool again: hidden, both triggers live.
  root->SetActive(false);
  root->SetActive(true);
  // No frame is stepped before these checks, as the truck probes still stand where the triggers
  // were touched and could set them off again.
  EXPECT_FALSE(ramp->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(ramp->Enabled());
  EXPECT_TRUE(approach->Enabled());
}
