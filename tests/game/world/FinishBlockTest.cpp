// The finish block: who triggers it, what the victory does and when, and reuse from the pool.
#include <gtest/gtest.h>

#include "framework/pool/PoolManager.h"
#include "game/shared/GameConfiguration.h"
#include "game/truck/InputManager.h"
#include "game/truck/MovementController.h"
#include "game/truck/VirtualCameraManager.h"
#include "game/world/FinishBlock.h"
#include "game/shared/IVehicle.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"

using namespace Korvo::Blockhaul;
using Engine::Vector3;

namespace {

// What the finish uses of a vehicle is its movement controller and its victory; the rest
// is the least that drives nowhere.
class TestVehicle : public Korvo::BaseBehaviour, public IVehicle {
 public:
  // Looked up on each call, so the controller has to sit on the same object; Body() adds it just
  // before this component.
  MovementController* GetMovementController() const override { return GetComponent<MovementController>(); }
  // A count rather than a flag, so that a victory declared twice shows up as 2.
  void Victory() override { ++victories; }
  int victories = 0;

  Engine::Event<>& Finished() override { return finished; }
  Engine::Event<IVehicle*>& Dead() override { return dead; }
  Engine::Event<IDamageable*, IDamaging*>& DamageTaken() override { return damageTaken; }
  float Health() const override { return 1.0f; }
  Engine::Transform* FollowTarget() const override { return GetTransform(); }
  Engine::Vector3 Up() const override { return Engine::Vector3(0, 1, 0); }
  void SetAbsolutePosition(float) override {}
  Engine::Vector3 GetNextItemPosition() const override { return Engine::Vector3(); }
  void AddItem(IStonePickup*, float) override {}
  std::vector<IStonePickup*> GetItems() const override { return {}; }
  IStonePickup* PopItem() override { return nullptr; }
  int IncomingItems() const override { return 0; }
  void Run(float) override {}
  void Pause(bool) override {}
  void UnscaledTimeEnabled(bool) override {}
  void Slide(float) override {}
  // The qualified call matters: a plain Destruct() here would call this override again without
  // end.
  void Destruct() override { BaseBehaviour::Destruct(); }

 private:
  Engine::Event<> finished;
  Engine::Event<IVehicle*> dead;
  Engine::Event<IDamageable*, IDamaging*> damageTaken;
};

class FinishBlockTest : public ::testing::Test {
 protected:
  // The order counts: the template is registered before the pool entry that refers to it by name,
  // and the pool exists before the block is taken from it. Each test therefore starts with one
  // block already out of the pool.
  void SetUp() override {
    GameConfiguration::SetInstance(GameConfigurationData{});
    FinishBlock::RegisterTemplate(2.8f);
    // Built as the scene builds it: the pool's list is set before it wakes.
    world.Runtime().BeginConstruction();
    pool = Engine::GameObject::Create("Pool")->AddComponent<Korvo::PoolManager>();
    pool->SetItems({Korvo::PooledItemData{FinishBlock::kPoolID, 1, Engine::Template{FinishBlock::kTemplateName}, true}});
    world.Runtime().EndConstruction();
    auto camera = [](const char* name, int priority) {
      auto* c = Engine::GameObject::Create(name)->AddComponent<Engine::VirtualCamera>();
      c->SetPriority(priority);
      return c;
    };
    success = camera("Success", 5);
    // Follow starts on top with 10 against 5 and 5, so a test that finds the success camera
    // current knows that the finish switched it.
    follow = camera("Follow", 10);
    menu = camera("Menu", 5);
    VirtualCameraManager::Instance()->SetCameras(success, follow, menu);
    block = pool->Get<FinishBlock>(FinishBlock::kPoolID);
    // Bodies are parked at z 0, fifty units away, so nothing touches the block until a test calls
    // DriveIn.
    block->GetTransform()->SetPosition({0, 0, 50});
  }

  // A moving body with a collider, parked away from the block.
  Engine::GameObject* Body(const char* name, bool vehicle) {
    auto* go = Engine::GameObject::Create(name);
    go->GetTransform()->SetPosition({0, 0.5f, 0});
    go->AddComponent<Engine::BoxCollider>(Vector3{1.5f, 1.0f, 3.0f});
    // Kinematic, so gravity and contacts leave the body where the test puts it and only
    // SetPosition moves it.
    go->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
    // Without this part the body has the same collider and rigidbody but no IVehicle, which is the
    // one difference that the stone test relies on.
    if (vehicle) {
      go->AddComponent<MovementController>();
      go->AddComponent<TestVehicle>();
    }
    return go;
  }
  // A jump straight into the block, not a drive. Nothing is triggered by the call itself as far as
  // the tests assume: they step the world afterwards before looking at the block.
  void DriveIn(Engine::GameObject* go) { go->GetTransform()->SetPosition({0, 0.5f, 50}); }

  Testing::TestWorld world;
  Korvo::PoolManager* pool = nullptr;
  FinishBlock* block = nullptr;
  Engine::VirtualCamera *success = nullptr, *follow = nullptr, *menu = nullptr;
};

TEST_F(FinishBlockTest, VehicleEnteringStartsTheVictoryThatEndsTwoSecondsLater) {
  Engine::GameObject* truck = Body("Truck", true);
  auto* movement = truck->GetComponent<MovementController>();
  movement->Run(2.0f);
  // Two frames while parked show that the block does not trigger merely because a vehicle exists.
  world.StepFrames(2);
  EXPECT_FALSE(block->IsTriggered());
  DriveIn(truck);
  world.StepFrames(2);
  ASSERT_TRUE(block->IsTriggered());
  EXPECT_TRUE(block->IsVictoryRunning());
  EXPECT_EQ(VirtualCameraManager::Instance()->Current(), success);
  EXPECT_GT(success->Priority(), follow->Priority());
  EXPECT_FALSE(InputManager::Instance()->Enabled());
  EXPECT_EQ(movement->State(), MovementController::MovementState::Finish);
  // The vehicle is told to brake, not stopped dead: the target speed is already zero here, while
  // the smoothing value is 2.
  EXPECT_EQ(movement->TargetSpeed(), 0.0f);
  EXPECT_EQ(movement->SpeedSmooth(), 2.0f);

  auto* vehicle = truck->GetComponent<TestVehicle>();
  // The two frames above plus 1.8 seconds stay short of the two-second mark, and 0.3 more passes
  // it at a little over 2.1. The last three seconds show that the victory is not repeated.
  world.Step(1.8f);
  EXPECT_EQ(vehicle->victories, 0);
  world.Step(0.3f);
  EXPECT_EQ(vehicle->victories, 1);
  world.Step(3.0f);
  EXPECT_EQ(vehicle->victories, 1);
}

TEST_F(FinishBlockTest, TwoVehiclesOrTwoCollidersStartOneVictory) {
  Engine::GameObject* a = Body("A", true);
  Engine::GameObject* b = Body("B", true);
  // A second collider on the first vehicle.
  a->AddComponent<Engine::BoxCollider>(Vector3{1.0f, 1.0f, 1.0f}, Vector3{0, 0, 1.0f});
  world.StepFrames(1);
  // Both vehicles arrive between the same two steps, so the block has to choose one while several
  // colliders are inside it.
  DriveIn(a);
  DriveIn(b);
  world.StepFrames(2);
  world.Step(2.5f);
  // The sum catches both ways of going wrong: one victory for each vehicle (1 + 1) and two for the
  // vehicle with two colliders (2 + 0).
  int total = a->GetComponent<TestVehicle>()->victories + b->GetComponent<TestVehicle>()->victories;
  EXPECT_EQ(total, 1);
  EXPECT_EQ(a->GetComponent<TestVehicle>()->victories, 1) << "the first one in wins";
}

TEST_F(FinishBlockTest, CollidersWithoutAVehicleDoNothing) {
  Engine::GameObject* stone = Body("Stone", false);
  world.StepFrames(1);
  DriveIn(stone);
  // Input and camera are checked as well as the flag, since a victory started by mistake would
  // change all three.
  world.Step(0.5f);
  EXPECT_FALSE(block->IsTriggered());
  EXPECT_TRUE(InputManager::Instance()->Enabled());
  EXPECT_EQ(VirtualCameraManager::Instance()->Current(), follow);
  // A vehicle after the stone still triggers it.
  Engine::GameObject* truck = Body("Truck", true);
  world.StepFrames(1);
  DriveIn(truck);
  world.StepFrames(2);
  EXPECT_TRUE(block->IsTriggered());
}

TEST_F(FinishBlockTest, ReleasedAndTakenAgainItTriggersAgain) {
  Engine::GameObject* truck = Body("Truck", true);
  world.StepFrames(1);
  DriveIn(truck);
  world.Step(2.5f);
  ASSERT_EQ(truck->GetComponent<TestVehicle>()->victories, 1);

  // Destruct hands the block back to the pool instead of destroying it, which is why the pointer
  // can still be used on the next line and is compared with the one taken later.
  block->Destruct();
  EXPECT_FALSE(block->GetGameObject()->ActiveSelf());
  // The truck has to leave before the block is taken again; otherwise it would already be standing
  // inside when the block wakes, and the second DriveIn would not be an entry.
  truck->GetTransform()->SetPosition({0, 0.5f, 0});
  world.StepFrames(2);
  FinishBlock* again = pool->Get<FinishBlock>(FinishBlock::kPoolID);
  ASSERT_EQ(again, block);
  EXPECT_FALSE(again->IsTriggered());
  // The block is not placed again after Get, so this relies on it still standing at z 50 from
  // SetUp.
  DriveIn(truck);
  world.Step(2.5f);
  // The count runs over both passes, so 2 means one victory for each.
  EXPECT_EQ(truck->GetComponent<TestVehicle>()->victories, 2);
}

TEST_F(FinishBlockTest, VehicleGoneBeforeTheEndIsNotDeclaredVictorious) {
  Engine::GameObject* truck = Body("Truck", true);
  world.StepFrames(1);
  DriveIn(truck);
  world.StepFrames(2);
  ASSERT_TRUE(block->IsVictoryRunning());
  // Destroyed while the countdown is running, so the routine outlives the vehicle it was started
  // for.
  Engine::Object::Destroy(truck);
  world.Step(2.5f);  // nothing to touch: no crash, the routine just ends
  EXPECT_FALSE(block->IsVictoryRunning());
}

}  // namespace
