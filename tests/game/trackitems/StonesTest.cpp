#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/trackitems/stones/StoneModels.h"
#include "game/level/RandomGenerator.h"
#include "game/truck/VehicleContainer.h"
#include "game/shared/SplineTransformUtil.h"
#include "ItemsFixture.h"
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
