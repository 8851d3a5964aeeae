/*
 * Checks a single vehicle, in most tests without the rest of the game: its cargo grid, what its
 * trigger does with obstacles, gates and pickups, the stone counter, shaking, trails and the
 * factory's reading of ids. Most tests share a fixture that builds an inventory, a factory and one
 * truck in a small world, and use probe components that count the calls they get. Carried stones
 * are tracked twice, in the vehicle's cargo and in the stone inventory, and the loading helper
 * fills both so that a drop can be checked on both sides. Time passes only when a test steps the
 * world, so eased or animated results are read after enough steps. Most hits are delivered by
 * calling the trigger handler directly; one test moves the loaded truck through a real trigger,
 * and another boots to the menu and drives by touch.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "game/core/GameManager.h"
#include "game/core/GameMode.h"
#include "game/assembly/GameScene.h"
#include "game/core/VehicleFactory.h"
#include "game/core/Wrapper.h"
#include "game/items/InventorySystem.h"
#include "game/items/StoneInventory.h"
#include "game/items/StonesOnTheirWay.h"
#include "game/level/RandomGenerator.h"
#include "game/screens/HUDMenuState.h"
#include "game/shared/IHUDManager.h"
#include "game/screens/MenuHUD.h"
#include "game/truck/MovementController.h"
#include "game/truck/VehicleContainer.h"
#include "game/truck/VehicleCounter.h"
#include "game/truck/VehicleModels.h"
#include "game/shared/VehicleType.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "game/truck/Vehicles.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "framework/ui/accessory/CounterText.h"
#include "support/TestWorld.h"
#include "support/game/GameWorld.h"

using namespace Korvo::Blockhaul;
using Engine::Vector3;

namespace {

// A stone as the cargo grid sees it: a body to freeze and throw, a count-down to start.
class TestStone : public Korvo::BaseBehaviour, public IVehicleContainerItem {
 public:
  void SetEnabled(bool) override {}
  // Looked up on each call and not cached, so a box collider that a test adds after the stone was
  // made is found too. Fixture stones start with a body only.
  Engine::Collider* GetCollider() const override { return GetGameObject()->GetComponent<Engine::Collider>(); }
  Engine::Rigidbody* GetRigidbody() const override { return GetGameObject()->GetComponent<Engine::Rigidbody>(); }
  Engine::Transform* GetItemTransform() const override { return GetTransform(); }
  // Only counts. The object lives on, so tests can still read the body and position of a stone
  // that was thrown off.
  void StartSuicide() override { ++suicides; }
  // Ends nothing either, so a vehicle that called this on every frame for the same stone would
  // show as a count above 1.
  void EndSuicide() override { ++endedEarly; }
  int suicides = 0;
  int endedEarly = 0;
};

// An obstacle that hurts the truck by `damage` and counts the hits it takes.
class TestObstacle : public DamageableBehaviour, public IDamaging {
 public:
  // One point a hit, the amount the health test subtracts from the starting health.
  float Damage() const override { return 1.0f; }
  // The count comes on top of the base class's damage handling, which still runs.
  void TakeDamage(IDamaging& damaging) override {
    ++hits;
    DamageableBehaviour::TakeDamage(damaging);
  }
  int hits = 0;
};

// Counts passes and leaves the vehicle as it is, so the count shows just whether the trigger call
// was dispatched.
class TestGate : public Korvo::BaseBehaviour, public IGate {
 public:
  void Execute(Vehicle&) override { ++passes; }
  int passes = 0;
};

class TestPickup : public Korvo::BaseBehaviour, public IPickup {
 public:
  void Execute(Vehicle&) override { ++picks; }
  int picks = 0;
};

// T must be a component type. It goes on last, when position, layer and trigger collider are
// already in place, and ColliderOf later finds that collider through the same object.
template <class T>
T* MakeOn(int layer) {
  // Far from the truck, so that only the calls made by a test reach its trigger.
  auto* go = Engine::GameObject::Create("Probe");
  go->GetTransform()->SetPosition(Vector3(100, 0, 0));
  go->SetLayer(layer);
  go->AddComponent<Engine::BoxCollider>(Vector3::One())->SetIsTrigger(true);
  return go->AddComponent<T>();
}

// gtest builds a new fixture, and so a new world, for each test. The two pointers refer to
// components inside that world and stay null until SetUp has filled them.
struct VehicleFixture : ::testing::Test {
  ::Testing::TestWorld world;
  StoneInventory* stones = nullptr;
  Vehicle* vehicle = nullptr;

  void SetUp() override {
    auto* inventories = Engine::GameObject::Create("InventorySystem");
    auto* system = inventories->AddComponent<InventorySystem>();
    stones = inventories->AddComponent<StoneInventory>();
    system->SetItems({stones});
    auto* factory = Engine::GameObject::Create("VehicleFactory")->AddComponent<VehicleFactory>();
    // The inventory and the factory get a frame to start before the factory is used; the frame
    // after Create does the same for the vehicle and its parts.
    world.StepFrames(1);
    vehicle = factory->Create("Truck");
    // A fatal failure in SetUp keeps gtest from running the test body, so the tests use the
    // vehicle without checking it again.
    ASSERT_NE(vehicle, nullptr);
    world.StepFrames(1);
  }

  // A body without a collider: the grid can freeze and throw it, but it has no shape to touch
  // anything with. Tests about contact add a collider themselves.
  TestStone* Stone() {
    auto* go = Engine::GameObject::Create("Stone");
    go->AddComponent<Engine::Rigidbody>();
    return go->AddComponent<TestStone>();
  }

  // Returns the stones in loading order, so index 0 sits in the first cell and the last index is
  // the top of the stack. The inventory is filled by hand beside each AddItem to keep its count
  // equal to the cargo. Placements are still easing on return, so step the world before reading
  // cell positions.
  std::vector<TestStone*> Load(int count) {
    std::vector<TestStone*> out;
    for (int i = 0; i < count; ++i) {
      out.push_back(Stone());
      vehicle->AddItem(out.back(), 0.1f);
      stones->Enqueue(StoneData{});
    }
    return out;
  }

  // Needs a behaviour whose object has a collider, as the result is dereferenced unchecked; the
  // probes from MakeOn have one.
  Engine::Collider& ColliderOf(Engine::Behaviour* b) { return *b->GetGameObject()->GetComponent<Engine::Collider>(); }
};

}  // namespace

TEST(VehicleContainerGrid, CellsFillRowsThenRowsThenLayersWithTheSinglePrecisionPitch) {
  // About 0.14 between neighbouring cells. Larger offsets below are written as 3 * 0.70000005f /
  // 5.0f and not as 3 * p, because in single precision the two orders can round differently.
  const float p = (0.70000005f * 1.0f) / 5.0f;
  EXPECT_EQ(VehicleContainer::CellPosition(0, 4, 4), Vector3(0, 0, 0));
  EXPECT_EQ(VehicleContainer::CellPosition(3, 4, 4), Vector3(3 * 0.70000005f / 5.0f, 0, 0));
  // The 5th stone starts the second row behind the first.
  EXPECT_EQ(VehicleContainer::CellPosition(4, 4, 4), Vector3(0, 0, -p));
  // The last cell of the bottom layer: 15 = 3 * 4 + 3, so column 3 of row 3, and rows run towards
  // negative z.
  EXPECT_EQ(VehicleContainer::CellPosition(15, 4, 4), Vector3(3 * 0.70000005f / 5.0f, 0, -(3 * 0.70000005f / 5.0f)));
  // The 17th sits straight above the first.
  EXPECT_EQ(VehicleContainer::CellPosition(16, 4, 4), Vector3(0, p, 0));
  // 37 = 2 * 16 + 5 puts it in layer 2, and the remaining 5 = 1 * 4 + 1 is row 1, column 1.
  EXPECT_EQ(VehicleContainer::CellPosition(37, 4, 4), Vector3(p, 2 * 0.70000005f / 5.0f, -p));
  // An empty container's "top" cell is one step left of the first.
  EXPECT_EQ(VehicleContainer::CellPosition(-1, 4, 4), Vector3(-p, 0, 0));
  // A grid that is not square shows which size is which: with 2 columns and 3 rows, 5 = 2 * 2 + 1
  // is row 2, column 1, still in the bottom layer of 6.
  EXPECT_EQ(VehicleContainer::CellPosition(5, 2, 3), Vector3(p, 0, -(2 * 0.70000005f / 5.0f)));
}

TEST_F(VehicleFixture, StonesEaseIntoTheirCellsAndTheSameStoneIsNeverAddedTwice) {
  // 17 stones fill one layer of 4 by 4 and start the next, so index 16 lies straight above index
  // 0, and index 4 opens the second row.
  std::vector<TestStone*> loaded = Load(17);
  TestStone* first = loaded.front();
  vehicle->AddItem(first, 0.1f);
  ASSERT_EQ(vehicle->GetItems().size(), 17u);
  EXPECT_TRUE(first->GetRigidbody()->IsKinematic());
  // Longer than the 0.1 given to each placement, so all of them have ended before positions are
  // compared.
  world.Step(0.3f);
  VehicleContainer* container = vehicle->Container();
  EXPECT_EQ(container->RunningSequences(), 0) << "finished placements are forgotten";
  EXPECT_EQ(first->GetTransform()->Parent(), container->GetTransform());
  const Vector3 a = first->GetTransform()->LocalPosition();
  const Vector3 b = loaded[16]->GetTransform()->LocalPosition();
  EXPECT_NEAR(b.x, a.x, 1e-5f);
  EXPECT_NEAR(b.z, a.z, 1e-5f);
  EXPECT_NEAR(b.y - a.y, 0.14f, 1e-5f);
  EXPECT_NEAR(loaded[4]->GetTransform()->LocalPosition().z, a.z - 0.14f, 1e-5f);
  EXPECT_NEAR(first->GetTransform()->LocalScale().x, VehicleContainer::ITEM_SCALE, 1e-5f);
  // The next item position is the top cell, in world space.
  const Vector3 top = container->GetTransform()->TransformPoint(VehicleContainer::CellPosition(16, 4, 4));
  // With 17 stones aboard the index is 16, the cell of the topmost stone itself and not the free
  // one after it.
  EXPECT_NEAR((vehicle->GetNextItemPosition() - top).Magnitude(), 0.0f, 1e-5f);
}

TEST_F(VehicleFixture, RemovingSequencesStopsPlacementsWhereTheyAre) {
  std::vector<TestStone*> loaded = Load(2);
  loaded[1]->GetTransform()->SetPosition(vehicle->GetTransform()->Position() + Vector3(0, 3, 0));
  // A placement of 1.0 cut off after 0.1 is still well short of its cell. Standing still for the
  // following second therefore shows that it was stopped, not that it had already arrived.
  vehicle->Container()->Move(loaded[1], 1.0f);
  world.Step(0.1f);
  vehicle->Container()->RemoveSequences();
  EXPECT_EQ(vehicle->Container()->RunningSequences(), 0);
  const Vector3 held = loaded[1]->GetTransform()->LocalPosition();
  world.Step(1.0f);
  EXPECT_EQ(loaded[1]->GetTransform()->LocalPosition(), held);
}

TEST_F(VehicleFixture, AStoneThrownWhileEasingIntoItsCellFliesFromWhereItWas) {
  // Away from the world origin, where a cell's local position read as a world one lies.
  vehicle->GetTransform()->SetPosition(Vector3(30, 0, 40));
  TestStone* stone = Load(1).front();
  stone->GetTransform()->SetPosition(Vector3(30, 3, 40));
  vehicle->Container()->Move(stone, 1.0f);
  world.Step(0.1f);
  const Vector3 thrownAt = stone->GetTransform()->Position();
  // A thrown stone has no parent, so its local position is now its world position. A placement
  // left running would go on writing cell coordinates and drag it towards the origin.
  vehicle->DropStones(1);
  EXPECT_EQ(vehicle->Container()->RunningSequences(), 0) << "dropping a stone ends its placement";
  world.Step(0.5f);
  const Vector3 now = stone->GetTransform()->Position();
  EXPECT_LT(Vector3::Distance(now, thrownAt), 5.0f) << "it tumbles off the truck";
  // The truck stands 50 units from the origin (30 and 40 along the axes), so a limit of 40 leaves
  // room for the tumble and still catches a stone pulled away.
  EXPECT_GT(now.Magnitude(), 40.0f) << "it must not fly to the world origin";
}

TEST_F(VehicleFixture, TheCargoIsHandedOutTopFirst) {
  std::vector<TestStone*> loaded = Load(5);
  std::vector<IStonePickup*> items = vehicle->GetItems();
  ASSERT_EQ(items.size(), loaded.size());
  for (size_t i = 0; i < items.size(); ++i)
    EXPECT_EQ(dynamic_cast<TestStone*>(items[i]), loaded[loaded.size() - 1 - i]) << "position " << i;
  // The first one handed out is the one a hit would throw off first.
  vehicle->DropStones(1);
  // The list was taken before the drop, so its second entry is the one expected in front now.
  EXPECT_EQ(vehicle->GetItems().front(), items[1]);
}

TEST_F(VehicleFixture, AHitThrowsOffAQuarterOfTheCargoRoundedDown) {
  // (carried, thrown off)
  for (auto [carried, lost] : {std::tuple{7, 1}, {3, 0}, {8, 2}}) {
    SCOPED_TRACE(carried);
    // Empties what the round before left aboard. In the first round the count is 0, so dropping
    // none has to work as well.
    vehicle->DropStones(static_cast<int>(vehicle->GetItems().size()));
    stones->Clear();
    std::vector<TestStone*> loaded = Load(carried);
    world.Step(0.5f);
    auto* obstacle = MakeOn<TestObstacle>(Engine::PhysicsLayers::kObstacle);
    vehicle->OnTriggerEnter(ColliderOf(obstacle));
    EXPECT_EQ(static_cast<int>(vehicle->GetItems().size()), carried - lost);
    EXPECT_EQ(stones->Count(), carried - lost) << "each thrown stone leaves the inventory";
    // Gives physics a frame to turn the impulse of the throw into velocity before it is read.
    world.StepFrames(1);
    for (int i = 0; i < carried; ++i) {
      const bool thrown = i >= carried - lost;  // the top of the stack goes first
      EXPECT_EQ(loaded[i]->suicides, thrown ? 1 : 0) << i;
      EXPECT_EQ(loaded[i]->GetRigidbody()->IsKinematic(), !thrown) << i;
      if (thrown) {
        EXPECT_EQ(loaded[i]->GetTransform()->Parent(), nullptr);
        const Vector3 v = loaded[i]->GetRigidbody()->Velocity();
        EXPECT_GT(v.Magnitude(), 3.0f) << "thrown with an impulse";
        // Thrown along the bed's forward, turned by at most a few tens of degrees.
        const Vector3 forward = vehicle->Container()->GetTransform()->Forward();
        // For unit vectors the dot product is the cosine of the angle between them, so 0.85 allows
        // about 32 degrees.
        EXPECT_GT(Vector3::Dot(v.Normalized(), forward), 0.85f);
      }
    }
    // Lets the health interval of this hit run out, since an obstacle met within it would not
    // count as damage in the next round.
    world.Step(0.5f);
  }
}

// An obstacle's trigger that notes who entered and left it, and whether an entering
// stone still sat in the cargo grid then.
class ListeningObstacle : public TestObstacle {
 public:
  void OnTriggerEnter(Engine::Collider& other) override {
    entered.push_back(&other);
    const Engine::Transform* parent = other.GetTransform()->Parent();
    // A stone thrown off has lost its parent and is not counted here, even if it falls into the
    // trigger.
    if (parent && parent == grid) ++seatedEntered;
  }
  void OnTriggerExit(Engine::Collider& other) override { left.push_back(&other); }
  // Has to be set before the truck moves. While it is null no stone counts as seated, because the
  // parent must be both present and equal to it.
  const Engine::Transform* grid = nullptr;
  std::vector<Engine::Collider*> entered, left;
  int seatedEntered = 0;
};

// The loaded truck drives through an obstacle as one piece: the obstacle hears the truck
// enter and leave once, never the stones riding on it, and the stones the hit throws off
// are stones of the world again: they fall and come to rest on the road.
TEST_F(VehicleFixture, ALoadedTruckHitsAnObstacleOnceAndTheThrownStonesLandOnTheRoad) {
  auto& physics = world.Runtime().System<Engine::PhysicsWorld>();
  physics.SetGroundPlaneEnabled(true);
  std::vector<TestStone*> loaded;
  for (int i = 0; i < 8; ++i) {
    TestStone* stone = Stone();
    stone->GetGameObject()->SetLayer(Engine::PhysicsLayers::kPickup);
    // An unscaled cube of edge 0.2 lying flat has its centre 0.1 above the ground, the height
    // expected at the end with a tolerance of 0.06.
    stone->GetGameObject()->AddComponent<Engine::BoxCollider>(Vector3::One() * 0.2f);
    stone->GetTransform()->SetPosition(Vector3(0, 1, 0));
    vehicle->AddItem(stone, 0.1f);
    stones->Enqueue(StoneData{});
    loaded.push_back(stone);
  }
  world.Step(0.3f);

  auto* go = Engine::GameObject::Create("Obstacle");
  go->SetLayer(Engine::PhysicsLayers::kObstacle);
  go->GetTransform()->SetPosition(Vector3(0, 0.5f, 6));
  go->AddComponent<Engine::BoxCollider>(Vector3::One())->SetIsTrigger(true);
  auto* obstacle = go->AddComponent<ListeningObstacle>();
  obstacle->grid = vehicle->Container()->GetTransform();
  Engine::Collider* truck = vehicle->GetGameObject()->GetComponent<Engine::Collider>();
  int damage = 0;
  vehicle->DamageTaken().Add([&](IDamageable*, IDamaging*) { ++damage; });

  // Through the obstacle and on, 6 world units a second.
  for (int frame = 0; frame < 150; ++frame) {
    // The truck goes from z = 0 to 14.9 and the obstacle's box spans 5.5 to 6.5, so entering and
    // leaving both fall within the run. Steps of 0.1 are small against that depth, so the overlap
    // is not jumped over.
    vehicle->GetTransform()->SetPosition(Vector3(0, 0, 0.1f * static_cast<float>(frame)));
    world.StepFrames(1);
  }

  // Counted by the truck's own collider, because a thrown stone is free to enter or leave the
  // trigger as well.
  EXPECT_EQ(std::count(obstacle->entered.begin(), obstacle->entered.end(), truck), 1);
  EXPECT_EQ(std::count(obstacle->left.begin(), obstacle->left.end(), truck), 1);
  EXPECT_EQ(obstacle->seatedEntered, 0) << "the stones on the bed are part of the truck";
  EXPECT_EQ(damage, 1);
  EXPECT_EQ(obstacle->hits, 1);
  ASSERT_EQ(vehicle->GetItems().size(), 6u) << "a quarter of eight thrown off";
  for (int i = 6; i < 8; ++i) {
    Engine::Transform* t = loaded[static_cast<size_t>(i)]->GetTransform();
    EXPECT_EQ(t->Parent(), nullptr) << i;
    EXPECT_FALSE(loaded[static_cast<size_t>(i)]->GetRigidbody()->IsKinematic()) << i;
    // Resting on the ground plane: neither floating where it was thrown nor fallen through.
    EXPECT_NEAR(t->Position().y, 0.1f, 0.06f) << i;
    EXPECT_LT(t->Position().z, 6.0f) << i << ": left behind by the truck";
  }
  for (int i = 0; i < 6; ++i) EXPECT_EQ(loaded[static_cast<size_t>(i)]->GetTransform()->Parent(), obstacle->grid) << i;
}

TEST_F(VehicleFixture, ThrownStonesLeftOutOfSightGoAtOnce) {
  // Out of the follow camera's sight a thrown stone is only work: it goes once it lies
  // far enough behind the truck, while the ones in front of it, and the load, stay.
  vehicle->GetTransform()->SetRotation(Engine::Quaternion::Identity());  // driving along +z
  std::vector<TestStone*> loaded = Load(8);
  world.Step(0.3f);
  vehicle->Container()->Drop(2);
  ASSERT_EQ(vehicle->GetItems().size(), 6u);
  // The two on top are the ones dropped, and these pointers stay usable because the probe never
  // destroys itself.
  TestStone* behind = loaded[7];
  TestStone* ahead = loaded[6];
  Engine::Rigidbody* aheadBody = ahead->GetRigidbody();
  aheadBody->SetIsKinematic(true);  // held where it is by the test, as if it had landed there
  // The truck ends at z = 30, so this stone stays in front of it throughout.
  ahead->GetTransform()->SetPosition(Vector3(0, 0, 40));
  behind->GetRigidbody()->SetIsKinematic(true);
  behind->GetTransform()->SetPosition(Vector3(0, 0, 0));
  for (int frame = 1; frame <= 30; ++frame) {
    vehicle->GetTransform()->SetPosition(Vector3(0, 0, static_cast<float>(frame)));
    world.StepFrames(1);
    // The exact distance is left open: at 10 units behind the stone must still be there, and by 30
    // it must be gone.
    if (frame <= 10) {
      ASSERT_EQ(behind->endedEarly, 0) << "still in sight with the truck at " << frame;
    }
  }
  // Exactly one call also shows that the vehicle stops watching a stone it has dismissed, for the
  // probe is still there on the later frames.
  EXPECT_EQ(behind->endedEarly, 1) << "went once, 30 units behind";
  EXPECT_EQ(ahead->endedEarly, 0);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(loaded[static_cast<size_t>(i)]->endedEarly, 0) << i;
}

TEST_F(VehicleFixture, ObstaclesWithinTheHealthIntervalHurtTheTruckOnceButBothTakeTheirHit) {
  const float before = vehicle->Health();
  int damageEvents = 0;
  vehicle->DamageTaken().Add([&](IDamageable*, IDamaging*) { ++damageEvents; });
  auto* a = MakeOn<TestObstacle>(Engine::PhysicsLayers::kObstacle);
  auto* b = MakeOn<TestObstacle>(Engine::PhysicsLayers::kObstacle);
  vehicle->OnTriggerEnter(ColliderOf(a));
  world.Step(0.1f);
  vehicle->OnTriggerEnter(ColliderOf(b));
  EXPECT_EQ(damageEvents, 1);
  EXPECT_FLOAT_EQ(vehicle->Health(), before - 1.0f);
  EXPECT_EQ(a->hits, 1);
  EXPECT_EQ(b->hits, 1);
  world.Step(0.35f);
  // 0.45 seconds after the first hit the interval is over. The comparison is exact, so the
  // countdown must stop at 0 and not run below it.
  EXPECT_EQ(vehicle->HealthInterval(), 0.0f);
  vehicle->OnTriggerEnter(ColliderOf(a));
  EXPECT_EQ(damageEvents, 2) << "after the interval a new hit counts";
}

TEST_F(VehicleFixture, GatesWithinTheGateIntervalApplyOnlyTheFirst) {
  auto* a = MakeOn<TestGate>(Engine::PhysicsLayers::kGate);
  auto* b = MakeOn<TestGate>(Engine::PhysicsLayers::kGate);
  vehicle->OnTriggerEnter(ColliderOf(a));
  world.Step(0.1f);
  vehicle->OnTriggerEnter(ColliderOf(b));
  EXPECT_EQ(a->passes, 1);
  EXPECT_EQ(b->passes, 0);
  world.Step(0.25f);
  // 0.35 seconds after the first gate the interval has passed. The gate ignored before now
  // applies, so being ignored once does not use it up.
  vehicle->OnTriggerEnter(ColliderOf(b));
  EXPECT_EQ(b->passes, 1);
}

TEST_F(VehicleFixture, TriggersDispatchOnlyByLayerAndPart) {
  auto* pickup = MakeOn<TestPickup>(Engine::PhysicsLayers::kPickup);
  // Here and in the next two lines the part and the layer do not belong together; dispatch needs
  // both to match.
  auto* wrongLayer = MakeOn<TestPickup>(Engine::PhysicsLayers::kGate);
  auto* gateOnPickupLayer = MakeOn<TestGate>(Engine::PhysicsLayers::kPickup);
  auto* obstacleOnDefault = MakeOn<TestObstacle>(Engine::PhysicsLayers::kDefault);
  vehicle->OnTriggerEnter(ColliderOf(pickup));
  vehicle->OnTriggerEnter(ColliderOf(pickup));
  vehicle->OnTriggerEnter(ColliderOf(wrongLayer));
  vehicle->OnTriggerEnter(ColliderOf(gateOnPickupLayer));
  vehicle->OnTriggerEnter(ColliderOf(obstacleOnDefault));
  EXPECT_EQ(pickup->picks, 2) << "pickups have no interval";
  EXPECT_EQ(wrongLayer->picks, 0);
  EXPECT_EQ(gateOnPickupLayer->passes, 0);
  EXPECT_EQ(obstacleOnDefault->hits, 0);
  // The gates met here were not applied, so they must not have started the interval that would
  // block a real one.
  EXPECT_EQ(vehicle->GateInterval(), 0.0f);
}

// The floating counter takes up the count at once when it attaches and counts every change
// exactly as the screen's stone counter does, frame for frame.
TEST_F(VehicleFixture, TheCounterCountsTheCarriedStonesInStepWithTheScreensCounter) {
  auto* counter = vehicle->GetGameObject()->GetComponentInChildren<VehicleCounter>();
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->Text(), "0");
  auto* label = Engine::GameObject::Create("ScreenCounter")->AddComponent<Engine::UI::Text>();
  auto* screen = label->GetGameObject()->AddComponent<Korvo::UI::Accessory::CounterText>();
  world.StepFrames(1);
  std::vector<std::string> seen;
  // A failed ASSERT in here leaves only the lambda, which must return void for that; the test
  // itself goes on with its next line.
  auto watch = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      world.StepFrames(1);
      ASSERT_EQ(counter->Text(), screen->Text()) << "frame " << i;
      seen.push_back(counter->Text());
    }
  };
  Load(5);
  // The vehicle's counter hears of each stone through the inventory. The screen's is fed the same
  // steps 1 to 5 by hand, since the two can match frame for frame only with the same history of
  // values.
  for (int i = 0; i < 5; ++i) screen->SetValue(i + 1);
  // Value is the number counted towards and jumps at once, while Text is what shows and catches up
  // over the following frames.
  EXPECT_EQ(counter->Value(), 5) << "the count is taken at once";
  watch(20);
  EXPECT_NE(seen.front(), "5") << "it counts up";
  watch(40);
  EXPECT_EQ(counter->Text(), "5");
  vehicle->DropStones(2);
  screen->SetValue(3);
  watch(60);
  EXPECT_EQ(counter->Text(), "3");
  // Two stones whose icons still fly to the screen's counter: both hold them back.
  StonesOnTheirWay::Set(2);
  // Three carried less two still flying gives 1. Once none are on their way, the full 3 is due
  // again.
  screen->SetValue(1);
  watch(60);
  EXPECT_EQ(counter->Text(), "1");
  StonesOnTheirWay::Set(0);
  screen->SetValue(3);
  watch(60);
  EXPECT_EQ(counter->Text(), "3");

  // No frame is stepped between detaching, attaching and the checks, so the text has to change
  // within the calls themselves, without counting.
  stones->Detach(counter);
  EXPECT_EQ(counter->Text(), "0") << "detached: at once";
  stones->Attach(counter);
  EXPECT_EQ(counter->Text(), "3") << "attached: the count at once";
}

TEST_F(VehicleFixture, ShakeRunsOnceAtATimeAndRestsTheBody) {
  vehicle->Shake();
  EXPECT_TRUE(vehicle->IsShaking());
  // A call during a shake must not stack a second one or take the tilted pose for the rest pose;
  // either could leave the body off identity at the end.
  vehicle->Shake();
  world.Step(0.2f);
  EXPECT_FALSE(vehicle->IsShaking());
  const Engine::Quaternion r = vehicle->Body()->LocalRotation();
  EXPECT_NEAR(Engine::Quaternion::Angle(r, Engine::Quaternion::Identity()), 0.0f, 1e-3f);
}

// The shake's strength is drawn, but a run played again shakes the truck the same way.
TEST(VehicleShake, TheSameRunShakesTheSameWay) {
  // Each call builds its own world and takes the same steps in it, so both runs make their draws
  // from the same start and in the same order.
  auto shakenBody = [] {
    ::Testing::TestWorld world;
    Engine::GameObject::Create("VehicleFactory")->AddComponent<VehicleFactory>();
    world.StepFrames(1);
    Vehicle* vehicle = VehicleFactory::Instance()->Create("Truck");
    // EXPECT with an explicit return, because gtest's ASSERT returns void and cannot be used in a
    // lambda that returns a vector.
    EXPECT_NE(vehicle, nullptr);
    if (!vehicle) return std::vector<Engine::Quaternion>{};
    world.Step(0.5f);
    std::vector<Engine::Quaternion> poses;
    for (int shake = 0; shake < 3; ++shake) {
      vehicle->Shake();
      // Two frames in, the shake is still showing. The longer step after the reading lets it end,
      // as a new call during a shake would not start another.
      world.StepFrames(2);
      poses.push_back(vehicle->Body()->LocalRotation());
      world.Step(0.2f);
    }
    return poses;
  };
  const std::vector<Engine::Quaternion> first = shakenBody();
  const std::vector<Engine::Quaternion> second = shakenBody();
  ASSERT_EQ(first.size(), 3u);
  ASSERT_EQ(second.size(), 3u);
  for (size_t i = 0; i < first.size(); ++i) {
    // Without this check, two runs in which nothing moved would also agree.
    EXPECT_GT(Engine::Quaternion::Angle(first[i], Engine::Quaternion::Identity()), 0.1f) << "shake " << i << " shows";
    EXPECT_LT(Engine::Quaternion::Angle(first[i], second[i]), 1e-4f) << "shake " << i;
  }
}

TEST_F(VehicleFixture, TheFactoryParsesIdsByNameOrNumberInAnyCase) {
  auto* factory = VehicleFactory::Instance();
  // A null className marks an id for which the factory must make nothing.
  struct Case {
    const char* id;
    const char* className;
  };
  for (Case c : {Case{"van", "FamilyVan"}, {"JEEP", "Jeep4x4"}, {"0", "Forklift"}, {"11", "RegularTruck"},
                 {"old", "OldCar"}, {"Bus", nullptr}, {"12", nullptr}, {"", nullptr}}) {
    SCOPED_TRACE(c.id);
    // The fixture's truck and the vehicles of earlier cases are still in the world, so only the
    // difference tells whether something was made.
    const size_t before = Engine::FindObjectsOfType<Vehicle>().size();
    Vehicle* made = factory->Create(c.id);
    // The id is kept as it was given, letter case included, even when no vehicle comes of it.
    EXPECT_EQ(factory->VehicleID(), c.id);
    if (!c.className) {
      EXPECT_EQ(made, nullptr);
      EXPECT_EQ(Engine::FindObjectsOfType<Vehicle>().size(), before) << "nothing is made";
      continue;
    }
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetGameObject()->Name(), c.className);
    // Vehicles do not get a follower each: every one made here is driven by the factory's own.
    EXPECT_EQ(made->GetMovementController()->Controller(), factory->Controller());
    const Engine::Quaternion expected = Engine::Quaternion::Euler(0, -150, 0);
    EXPECT_NEAR(Engine::Quaternion::Angle(made->GetTransform()->Rotation(), expected), 0.0f, 1e-3f);
  }
  EXPECT_NE(dynamic_cast<FamilyVan*>(factory->Create("van")), nullptr);
  EXPECT_NE(dynamic_cast<Truck*>(factory->CreateBySelectedID(nullptr)), nullptr) << "the default model";
}

TEST(VehicleModelsTest, EveryModelIsATemplateWithItsPartsFilled) {
  ::Testing::TestWorld world;
  VehicleModels::RegisterTemplates();
  // Walks the members of the enum itself, so a vehicle type added without a registered template
  // fails here.
  for (const auto& m : Korvo::Attributes::EnumInfo<VehicleType>::Members) {
    const std::string name(m.attribute->Type.Name());
    SCOPED_TRACE(name);
    ASSERT_TRUE(Engine::Templates::Has(name));
    auto* go = Engine::Resources::Instantiate(name);
    ASSERT_NE(go, nullptr);
    auto* v = go->GetComponent<Vehicle>();
    ASSERT_NE(v, nullptr);
    EXPECT_NE(v->GetMovementController(), nullptr);
    EXPECT_NE(v->Container(), nullptr);
    EXPECT_NE(v->FollowTarget(), nullptr);
    EXPECT_NE(v->Body(), nullptr);
    auto* collider = go->GetComponent<Engine::Collider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->IsTrigger());
    EXPECT_TRUE(go->GetComponent<Engine::Rigidbody>()->IsKinematic());
    EXPECT_GT(VehicleModels::MeshOf(name)->VertexCount(), 200);
  }
}

TEST(VehicleInGame, AfterPlayTheTruckDrivesDownTheRoadAndADragSteersIt) {
  ::Testing::TestWorld world;
  auto* wrapper = ::Testing::BootToMenu(world);
  ASSERT_NE(wrapper, nullptr);
  ASSERT_NE(dynamic_cast<HUDMenuState*>(wrapper->HUD()->State()), nullptr);
  world.StepFrames(1);

  auto* vehicle = Engine::FindObjectOfType<Vehicle>();
  ASSERT_NE(vehicle, nullptr) << "the truck stands at the start under the menu";
  Engine::SplineFollower* follower = vehicle->GetMovementController()->Controller();
  ASSERT_NE(follower, nullptr);
  ASSERT_NE(follower->GetSpline(), nullptr);
  EXPECT_NEAR(follower->Distance(), 10.0, 0.5);
  const double start = follower->Distance();

  auto* menu = Engine::FindObjectOfType<MenuHUD>();
  ASSERT_NE(menu, nullptr);
  ::Testing::TapButton(world, menu->PlayButton());
  world.Step(3.0f);
  EXPECT_GT(follower->Distance(), start + 1.0) << "the truck drives forward";

  // This distance is the sideways offset, unlike the follower's, which runs along the road.
  const float x0 = vehicle->GetMovementController()->Distance();
  const Engine::Vector2 from(200, 900);
  world.Press(from);
  world.StepFrames(1);
  // The 150 pixels are spread over ten frames, so the input arrives as a drag and not as a single
  // jump.
  for (int i = 1; i <= 10; ++i) {
    world.Move(from + Engine::Vector2(15.0f * static_cast<float>(i), 0));
    world.StepFrames(1);
  }
  world.Release(from + Engine::Vector2(150, 0));
  world.Step(0.5f);
  // Only the size of the shift is checked, not its direction.
  EXPECT_GT(std::abs(vehicle->GetMovementController()->Distance() - x0), 0.05f) << "a drag moves it sideways";
}

TEST_F(VehicleFixture, TrailsPlayWhileRunningAndStopWhileHanging) {
  std::vector<Engine::ParticleSystem*> trails;
  // Looks at direct children only; a particle system nested deeper would not be found.
  for (Engine::Transform* child : vehicle->GetTransform()->Children())
    if (auto* p = child->GetGameObject()->GetComponent<Engine::ParticleSystem>()) trails.push_back(p);
  // With no trails the loops below would pass without checking anything.
  ASSERT_FALSE(trails.empty());
  for (auto* t : trails) EXPECT_FALSE(t->IsPlaying()) << "a parked truck raises no dust";
  vehicle->Run();
  for (auto* t : trails) EXPECT_TRUE(t->IsPlaying());
  EXPECT_EQ(vehicle->GetMovementController()->State(), MovementController::MovementState::Run);
  vehicle->Hanging(true);
  for (auto* t : trails) EXPECT_FALSE(t->IsPlaying());
  vehicle->Hanging(false);
  for (auto* t : trails) EXPECT_TRUE(t->IsPlaying());
  int finished = 0;
  vehicle->Finished().Add([&] { ++finished; });
  vehicle->Victory();
  EXPECT_EQ(finished, 1);
}

TEST_F(VehicleFixture, ThrowDirectionsFollowTheSharedSeed) {
  auto throwOne = [&](int seed) {
    TestStone* stone = Load(1).front();
    // The placement has to end first, so that each throw starts with the stone at rest in its
    // cell.
    world.Step(0.2f);
    // Reseeding comes right before the drop, so that no other draw falls between the seed and the
    // throw.
    RandomGenerator::Reseed(seed);
    vehicle->DropStones(1);
    world.StepFrames(1);
    const Vector3 v = stone->GetRigidbody()->Velocity();
    // Each throw starts without the stone of the previous one in the world.
    Engine::Object::Destroy(stone->GetGameObject());
    return v;
  };
  const Vector3 a = throwOne(42);
  const Vector3 b = throwOne(42);
  const Vector3 c = throwOne(7);
  EXPECT_NEAR((a - b).Magnitude(), 0.0f, 1e-4f) << "the same seed throws the same way";
  EXPECT_GT((a - c).Magnitude(), 1e-3f) << "another seed throws another way";
}
