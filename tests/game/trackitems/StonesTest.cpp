#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>

#include "framework/timers/CountdownBehaviour.h"
#include "game/trackitems/stones/StoneModels.h"
#include "game/level/RandomGenerator.h"
#include "game/truck/VehicleContainer.h"
#include "game/shared/SplineTransformUtil.h"
#include "ItemsFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/InstancedRenderer.h"
#include "platform/render/MeshRenderer.h"

using namespace Korvo::Blockhaul;
using Engine::Vector3;
using ItemsTesting::ItemsFixture;

namespace {

// The palette of the building the level will assemble.
class FixedColors : public Korvo::BaseBehaviour, public IBuildingColors {
 public:
  std::vector<std::string> GetBuildingColors() override { return colors; }
  std::vector<std::string> colors;
};

struct Stones : ItemsFixture {
  StonePickupManager* manager = nullptr;
  void SetUp() override {
    ItemsFixture::SetUp();
    manager = StonePickupManager::CreateDefault();
  }
  // Stones handed to the truck one after another, as its trigger would.
  std::vector<StonePickup*> Pick(Vehicle* truck, int count, float distance = 40.0f) {
    std::vector<StonePickup*> out;
    for (int i = 0; i < count; ++i) {
      out.push_back(manager->GetItem(0.0f, distance + 0.24f * static_cast<float>(i), track));
      out.back()->Execute(*truck);
    }
    return out;
  }
};

// All a player or the rest of the game can tell of a stone apart from where it stands:
// its look, whether it can be collected, how the physics treats it, who listens to it.
struct StoneState {
  bool active, drawnByItself, collectable, executed, inPhysics, kinematic, counting;
  std::string colour, name;
  Vector3 scale, velocity, spin;
  Engine::Quaternion rotation;
  const Engine::Transform* parent;
  size_t listeners, destructListeners;
  bool operator==(const StoneState&) const = default;
  friend void PrintTo(const StoneState& s, std::ostream* os) {
    *os << (s.active ? "active" : "inactive") << (s.drawnByItself ? ", own renderer" : "")
        << (s.collectable ? ", collectable" : "") << (s.executed ? ", executed" : "")
        << (s.inPhysics ? ", in physics" : "") << (s.kinematic ? ", kinematic" : ", dynamic")
        << (s.counting ? ", counting down" : "") << ", " << s.colour << " " << s.name << ", scale " << s.scale.x << " "
        << s.scale.y << " " << s.scale.z << ", velocity " << s.velocity.Magnitude() << ", spin " << s.spin.Magnitude()
        << ", parent " << s.parent << ", " << s.listeners << "+" << s.destructListeners << " listeners";
  }
};

StoneState StateOf(StonePickup* s) {
  auto* renderer = s->GetComponent<Engine::MeshRenderer>();
  Engine::Rigidbody* body = s->GetRigidbody();
  return {s->GetGameObject()->ActiveInHierarchy(),
          renderer->Enabled(),
          s->Enabled(),
          s->IsExecuted(),
          body->IsActiveAndEnabled() && s->GetCollider()->IsActiveAndEnabled(),
          body->IsKinematic(),
          s->GetComponent<CountdownBehaviour>()->IsPlaying(),
          ColorToHex(renderer->SharedMaterial()->GetColor()),
          s->GetGameObject()->Name(),
          s->GetTransform()->LocalScale(),
          body->Velocity(),
          body->AngularVelocity(),
          s->GetTransform()->Rotation(),
          s->GetTransform()->Parent(),
          s->Executed.Count(),
          s->Destructed.Count()};
}

}  // namespace

TEST_F(Stones, ABlockIs16StonesAroundItsCentreOnTheRoadAndACentreIsPlacedOnce) {
  DistanceTable datas;
  datas[0.0f] = {20.0f, 30.0f};
  manager->Initialize(datas, track);
  const std::vector<StonePickup*> items = manager->Items();
  ASSERT_EQ(items.size(), 32u);

  const float offsets[] = {-0.36f, -0.12f, 0.12f, 0.36f};
  size_t i = 0;
  for (float centre : {20.0f, 30.0f})
    for (float a : offsets)
      for (float b : offsets) {
        ASSERT_TRUE(manager->Contains(0.0f + a, centre + b)) << a << " " << centre + b;
        const PositionAndRotation pose = SplineTransformUtil::GetPositionAndRotation(*spline, a, centre + b);
        const Vector3 at = items[i++]->GetTransform()->Position();
        EXPECT_NEAR(at.x, pose.position.x, 1e-4f);
        EXPECT_NEAR(at.z, pose.position.z, 1e-4f);
        EXPECT_NEAR(at.y, pose.position.y + StonePickup::kHalfHeight, 1e-4f) << "resting on the road";
      }
  EXPECT_FALSE(manager->Contains(0.0f, 20.0f)) << "the centre itself holds no stone";
  EXPECT_NEAR(items.front()->GetTransform()->Position().z, 19.64f, 1e-4f);
  EXPECT_NEAR(items.back()->GetTransform()->Position().z, 30.36f, 1e-4f);

  EXPECT_FALSE(manager->Add(0.0f, 20.0f, track)) << "a second block on the same centre";
  EXPECT_EQ(manager->Items().size(), 32u);
  EXPECT_TRUE(manager->Add(1.55f, 20.0f, track));
  EXPECT_EQ(manager->Items().size(), 48u);

  // All of them are drawn by the manager's instancing, one batch per colour.
  Engine::InstancedRenderer* gpu = manager->GPUManager();
  ASSERT_NE(gpu, nullptr);
  int instanced = 0;
  for (auto p : gpu->Prototypes()) instanced += gpu->InstanceCount(p);
  EXPECT_EQ(instanced, 48);

  manager->Clear();
  world.StepFrames(1);
  EXPECT_TRUE(manager->Items().empty());
  EXPECT_TRUE(manager->Datas().Empty());
  instanced = 0;
  for (auto p : gpu->Prototypes()) instanced += gpu->InstanceCount(p);
  EXPECT_EQ(instanced, 0);
  EXPECT_TRUE(manager->Add(0.0f, 20.0f, track)) << "a cleared road takes a block again";
}

TEST_F(Stones, TheColourTableComesFromTheTemplatesInUpperCaseAndStonesTakeTheBuildingsPalette) {
  std::vector<Engine::Template> prefabs = StoneModels::RegisterTemplates({"ab12cd", "FF0000", "AB12CD"});
  world.Runtime().BeginConstruction();
  auto* go = Engine::GameObject::Create("Stones");
  go->AddComponent<Engine::InstancedRenderer>();
  auto* own = go->AddComponent<StonePickupManager>();
  own->SetStonePrefabs(prefabs);
  world.Runtime().EndConstruction();
  std::vector<std::string> keys;
  for (const auto& [hex, data] : own->StoneDatas()) keys.push_back(hex);
  EXPECT_EQ(keys, (std::vector<std::string>{"AB12CD", "FF0000"}));

  StonePickup* lower = own->GetItem(Vector3(1, 2, 3), Engine::Quaternion::Identity(), "ab12cd");
  ASSERT_NE(lower, nullptr);
  EXPECT_EQ(ColorToHex(lower->GetComponent<Engine::MeshRenderer>()->SharedMaterial()->GetColor()), "AB12CD");
  EXPECT_EQ(lower->GetTransform()->Position(), Vector3(1, 2, 3));

  auto* palette = Engine::GameObject::Create("Building")->AddComponent<FixedColors>();
  palette->colors = {"ff0000"};
  own->SetBuildingColors(palette);
  DistanceTable datas;
  datas[-1.55f] = {12.0f};
  own->Initialize(datas, track);
  for (StonePickup* s : own->Items())
    EXPECT_EQ(ColorToHex(s->GetComponent<Engine::MeshRenderer>()->SharedMaterial()->GetColor()), "FF0000");

  EXPECT_EQ(ColorToHex(Engine::Color(1.2f, -0.1f, 0.5f)), "FF0080") << "clamped and rounded";
}

TEST_F(Stones, APickedStoneCountsOnceAtOnceAndLandsInTheNextCellOfTheBedRowByRow) {
  GameMode* mode = ModeWithTruck(manager, 0);
  Vehicle* truck = TruckOf(mode);
  ASSERT_NE(truck, nullptr);
  ItemsTesting::Updates<StoneData> updates;
  stones->Attach(&updates);

  StonePickup* stone = manager->GetItem(0.0f, 30.0f, track);
  int executed = 0;
  stone->Executed.Add([&](Pickup*) { ++executed; });
  stone->Execute(*truck);
  stone->Execute(*truck);
  EXPECT_EQ(executed, 1) << "touching it twice executes it once";
  EXPECT_EQ(stones->Count(), 1) << "counted at pickup time, before it lands";
  EXPECT_EQ(updates.updates.size(), 1u);
  EXPECT_FALSE(stone->GetRigidbody()->IsKinematic()) << "knocked into the air";
  EXPECT_TRUE(truck->IsShaking());

  std::vector<StonePickup*> more = Pick(truck, 7);
  world.Step(0.9f);
  EXPECT_EQ(InGrid(truck), 0) << "still flying for a second";
  world.Step(0.7f);
  ASSERT_EQ(InGrid(truck), 8);
  const std::vector<IVehicleContainerItem*>& carried = truck->Container()->Items();
  for (size_t i = 0; i < carried.size(); ++i) {
    const Vector3 cell = VehicleContainer::CellPosition(static_cast<int>(i), 4, 4);
    const Vector3 at = carried[i]->GetItemTransform()->LocalPosition();
    EXPECT_NEAR((at - cell).Magnitude(), 0.0f, 1e-3f) << "stone " << i << " in its cell";
    EXPECT_TRUE(carried[i]->GetRigidbody()->IsKinematic());
  }
  // Two full rows across the bed, one behind the other, on the bed's floor.
  EXPECT_NEAR(carried[4]->GetItemTransform()->LocalPosition().z, VehicleContainer::CellPosition(4, 4, 4).z, 1e-3f);
  EXPECT_LT(carried[4]->GetItemTransform()->LocalPosition().z, carried[3]->GetItemTransform()->LocalPosition().z);
  stones->Detach(&updates);
}

// A stone in the air is counted until it lands or goes: one destroyed in flight takes its
// record out again, and a truck removed with stones flying in takes them all, once, so the
// rebuilt truck's stones are all that is counted.
TEST_F(Stones, AStoneThatCanNoLongerLandIsNoLongerCounted) {
  GameMode* mode = ModeWithTruck(manager, 2);
  Vehicle* truck = TruckOf(mode);
  ASSERT_NE(truck, nullptr);
  std::vector<StonePickup*> flying = Pick(truck, 3);
  EXPECT_EQ(stones->Count(), 5);
  EXPECT_EQ(truck->IncomingItems(), 3);

  flying[0]->Destruct();
  world.StepFrames(1);
  EXPECT_EQ(stones->Count(), 4) << "gone in flight";
  EXPECT_EQ(truck->IncomingItems(), 2);
  world.Step(1.5f);
  EXPECT_EQ(InGrid(truck), 4);
  EXPECT_EQ(stones->Count(), InGrid(truck));

  Pick(truck, 2, 60.0f);
  ASSERT_EQ(truck->IncomingItems(), 2);
  mode->RemoveVehicle();
  mode->CreateVehicle();
  EXPECT_EQ(stones->Count(), 2) << "the new truck's starting stones";
  manager->Clear();  // the old truck's flights go too
  world.Step(1.5f);
  Vehicle* rebuilt = TruckOf(mode);
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_EQ(InGrid(rebuilt), 2);
  EXPECT_EQ(stones->Count(), 2);
}

TEST_F(Stones, ManyStonesTogetherSoundOnceAndAgainAfterTheInterval) {
  GameMode* mode = ModeWithTruck(manager, 0);
  Vehicle* truck = TruckOf(mode);
  Pick(truck, 2);
  EXPECT_EQ(audio->Count(9), 1) << "two in one frame, one rattle";
  world.Frame(0.03f);
  Pick(truck, 1, 50.0f);
  EXPECT_EQ(audio->Count(9), 1) << "0.03 s later, still within the interval";
  world.Frame(0.03f);
  Pick(truck, 1, 60.0f);
  EXPECT_EQ(audio->Count(9), 2) << "0.06 s after the first";
  EXPECT_EQ(audio->shots.back(), std::make_pair(9, 1.0f));
}

TEST_F(Stones, TheTruckIgnoresADisabledStoneAndTheKnockFollowsTheSharedSeed) {
  GameMode* mode = ModeWithTruck(manager, 0);
  Vehicle* truck = TruckOf(mode);
  StonePickup* cargo = manager->GetItem(Vector3::Zero(), Engine::Quaternion::Identity(), "");
  cargo->SetEnabled(false);
  cargo->Execute(*truck);
  EXPECT_FALSE(cargo->IsExecuted());
  EXPECT_EQ(stones->Count(), 0);

  // Driving along the road, which runs along +z here.
  truck->GetTransform()->SetRotation(Engine::Quaternion::Identity());
  auto knock = [&](int seed) {
    RandomGenerator::Reseed(seed);
    StonePickup* s = manager->GetItem(0.0f, 80.0f, track);
    s->Execute(*truck);
    world.StepFrames(1);
    return s->GetRigidbody()->Velocity();
  };
  const Vector3 a = knock(11), b = knock(11), c = knock(12);
  // (One physics step of gravity may differ between frames; the direction may not.)
  EXPECT_NEAR((a - b).Magnitude(), 0.0f, 0.05f);
  EXPECT_GT((a - c).Magnitude(), 0.3f) << (a - c).Magnitude();
  EXPECT_GT(a.y, 0.0f) << "up";
  EXPECT_GT(a.z, 0.0f) << "and forward";
}

// A level lays out its road and makes stones ahead for the gates that add stones: a gate's
// worth of them is handed out like stones made there and then, and builds nothing.
TEST_F(Stones, AGateTakesItsStonesFromThoseTheLevelMadeAhead) {
  DistanceTable datas;
  datas[0.0f] = {20.0f};
  manager->Initialize(datas, track);
  StonePickupManager* own = StonePickupManager::CreateDefault();
  const Engine::Quaternion turned = Engine::Quaternion::Euler(0, 30, 0);
  const StoneState made = StateOf(dynamic_cast<StonePickup*>(own->GetCargoItem(Vector3(1, 2, 3), turned)));
  EXPECT_TRUE(made.active && !made.inPhysics && !made.drawnByItself);
  const size_t objects = Engine::FindObjectsOfType<StonePickup>(true).size();
  for (size_t i = 0; i < StonePickupManager::kReserve; ++i) {
    auto* stone = dynamic_cast<StonePickup*>(manager->GetCargoItem(Vector3(1, 2, 3), turned));
    ASSERT_NE(stone, nullptr);
    StoneState state = StateOf(stone);
    state.colour = made.colour;
    state.name = made.name;
    state.parent = made.parent;
    EXPECT_EQ(state, made) << "stone " << i;
    EXPECT_EQ(stone->GetTransform()->Position(), Vector3(1, 2, 3));
  }
  EXPECT_EQ(Engine::FindObjectsOfType<StonePickup>(true).size(), objects);
}

// Stones that leave play (thrown off and timed out, delivered to the building, knocked and
// removed) come back to the manager and are handed out again: nothing may tell such a
// stone from a new one, neither on the road, nor in the count, the grid or the physics.
TEST_F(Stones, AStoneBackFromPlayIsHandedOutAgainJustLikeANewOne) {
  GameMode* mode = ModeWithTruck(manager, 6);
  Vehicle* truck = TruckOf(mode);
  ASSERT_EQ(InGrid(truck), 6);
  auto* gpu = manager->GPUManager();
  auto drawn = [&] {
    int n = 0;
    for (auto p : gpu->Prototypes()) n += gpu->InstanceCount(p);
    return n;
  };
  const std::string red = manager->StoneDatas().begin()->first, other = manager->StoneDatas().rbegin()->first;
  ASSERT_NE(red, other);
  const Engine::Quaternion turned = Engine::Quaternion::Euler(0, 30, 0);
  StonePickup* fresh = manager->GetItem(Vector3(0.5f, 0.1f, 70.0f), turned, red);
  const StoneState expected = StateOf(fresh);
  EXPECT_TRUE(expected.inPhysics && expected.kinematic && expected.collectable && !expected.drawnByItself);
  EXPECT_EQ(drawn(), 7);

  // Thrown off by a hit: after its count-down it leaves the road and the frame.
  std::vector<IStonePickup*> top = truck->GetItems();
  truck->DropStones(2);
  EXPECT_EQ(stones->Count(), 4);
  world.Step(3.5f);
  EXPECT_EQ(manager->IdleCount(), 2u);
  EXPECT_EQ(Engine::FindObjectsOfType<StonePickup>().size(), 5u) << "four in the grid and the new one";
  EXPECT_EQ(drawn(), 5);

  StonePickup* again = manager->GetItem(Vector3(-0.5f, 0.1f, 75.0f), turned, red);
  EXPECT_TRUE(again == dynamic_cast<StonePickup*>(top[0]) || again == dynamic_cast<StonePickup*>(top[1]));
  EXPECT_EQ(StateOf(again), expected);
  EXPECT_EQ(again->GetTransform()->Position(), Vector3(-0.5f, 0.1f, 75.0f));
  EXPECT_EQ(drawn(), 6);

  // Collected, it is counted at once and lands in the next cell of the grid.
  again->Execute(*truck);
  EXPECT_EQ(stones->Count(), 5);
  world.Step(1.6f);
  ASSERT_EQ(InGrid(truck), 5);
  EXPECT_EQ(truck->Container()->Items().back(), static_cast<IVehicleContainerItem*>(again));
  EXPECT_NEAR((again->GetTransform()->LocalPosition() - VehicleContainer::CellPosition(4, 4, 4)).Magnitude(), 0.0f, 1e-3f);
  EXPECT_FALSE(again->GetRigidbody()->IsActiveAndEnabled()) << "carried stones are out of the physics";

  // Delivered to the building: the cargo stone is made anew in the cell's colour.
  IStonePickup* delivered = truck->PopItem();
  const Vector3 from = again->GetTransform()->Position();
  EXPECT_EQ(manager->Reissue(delivered, from, turned, other), delivered);
  StoneState built = StateOf(again);
  EXPECT_EQ(built.colour, other);
  EXPECT_EQ(built.name, "StonePickup_" + other);
  EXPECT_FALSE(built.inPhysics) << "a stone on the building is out of the physics";
  built.colour = expected.colour;
  built.name = expected.name;
  built.inPhysics = expected.inPhysics;
  EXPECT_EQ(built, expected);
  EXPECT_NEAR((again->GetTransform()->Position() - from).Magnitude(), 0.0f, 1e-5f);

  // Knocked, removed while still flying and handed out again: at rest, and knocked by the
  // same seed it flies the same way as the first time.
  auto knock = [&](StonePickup* s) {
    RandomGenerator::Reseed(11);
    s->Execute(*truck);
    world.StepFrames(1);
    return s->GetRigidbody()->Velocity();
  };
  StonePickup* first = manager->GetItem(0.0f, 80.0f, track);
  const Vector3 flight = knock(first);
  first->Destruct();
  world.StepFrames(1);
  StonePickup* second = manager->GetItem(0.0f, 80.0f, track);
  ASSERT_EQ(second, first);
  EXPECT_EQ(second->GetRigidbody()->Velocity(), Vector3::Zero());
  EXPECT_TRUE(second->GetRigidbody()->IsKinematic());
  EXPECT_NEAR((knock(second) - flight).Magnitude(), 0.0f, 0.05f);
}
