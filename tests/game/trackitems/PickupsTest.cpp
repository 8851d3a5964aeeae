/*
 * Checks what the truck gets from coins, gold bars and keys, and how these items stand and spin on
 * the road. The fixture builds a truck, and each test has a manager lay items in a single lane.
 * The tests call Execute on the items directly instead of driving into them, then read the outcome
 * from inventory updates, the key count, the sounds and the pooled effects. The spinner test
 * stands apart: it builds its own worlds and compares a Rotator with a twin turned by hand.
 */
#include <gtest/gtest.h>

#include "ItemsFixture.h"
#include "framework/pool/PoolManager.h"
#include "game/data/CollectedPrefsData.h"
#include "game/data/GamePrefsData.h"
#include "game/data/PlayerData.h"
#include "game/items/effects/CollectText.h"
#include "game/items/effects/ParticleManager.h"
#include "game/trackitems/pickups/PickupManagers.h"
#include "game/trackitems/pickups/Rotator.h"
#include "game/shared/SplineTransformUtil.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Time.h"
#include "support/TestWorld.h"

using namespace Korvo::Blockhaul;
using Engine::Vector3;
using ItemsTesting::ItemsFixture;

namespace {

struct Pickups : ItemsFixture {
  Vehicle* truck = nullptr;
  void SetUp() override {
    ItemsFixture::SetUp();
    ParticleManager::CreateDefault();
    // Execute needs a vehicle to hand the item to; this one starts with 0 stones in its bed.
    truck = TruckOf(ModeWithTruck(StonePickupManager::CreateDefault(), 0));
  }
  template <class M>
  M* Lay(M* manager, float key, std::vector<float> distances) {
    // The table holds one lane only, so the manager lays items at exactly these distances and
    // nowhere else.
    DistanceTable table;
    table[key] = std::move(distances);
    manager->Initialize(table, track);
    return manager;
  }
  // Active copies of a pooled effect.
  static int Showing(const char* id) {
    int n = 0;
    // The pool also lists copies that are switched off, so only active ones add 1 to the count.
    for (Korvo::IPooledItem* item : ParticleManager::Instance()->Pool()->PooledObjects(id))
      n += item->GetGameObject()->ActiveSelf();
    return n;
  }
};

}  // namespace

TEST_F(Pickups, EachCoinPaysTheCoinUpgradeInItsOwnUpdateAndVanishes) {
  PlayerData::GameData().SetCoinMultiplier(3);
  ItemsTesting::Updates<CoinData> updates;
  coins->Attach(&updates);
  auto* manager = Lay(CoinPickupManager::CreateDefault(), 1.55f, {20, 21.5f, 23, 24.5f});
  // A copy of the list, so the loop below does not depend on the registry, which picked coins
  // leave.
  std::vector<CoinPickup*> items = manager->Items();
  ASSERT_EQ(items.size(), 4u);
  for (CoinPickup* c : items) c->Execute(*truck);
  // A second touch of the same coin must pay nothing: the checks below still expect 4 updates, 4
  // sounds and 4 * 3 = 12 coins.
  items.front()->Execute(*truck);
  ASSERT_EQ(updates.updates.size(), 4u);
  int total = 0;
  for (const auto& u : updates.updates) {
    ASSERT_EQ(u.datas.size(), 1u);
    EXPECT_EQ(u.datas[0].amount, 3);
    total += u.datas[0].amount;
  }
  EXPECT_EQ(total, 12);
  EXPECT_EQ(audio->Count(0), 4);
  EXPECT_GE(Showing("CollectCoin"), 1) << "a burst at each coin";
  world.StepFrames(1);
  EXPECT_TRUE(manager->Items().empty()) << "picked coins leave the road and the registry";
  EXPECT_FALSE(manager->Contains(1.55f, 20.0f));
  // The listener is a local of this test, so it is detached before it goes out of scope.
  coins->Detach(&updates);
}

TEST_F(Pickups, AGoldBarPaysTheConfiguredAmountWithAFloatingLabel) {
  auto* manager = Lay(GoldPickupManager::CreateDefault(), 0.0f, {40});
  ItemsTesting::Updates<CoinData> updates;
  coins->Attach(&updates);
  manager->Items().front()->Execute(*truck);
  ASSERT_EQ(updates.updates.size(), 1u);
  EXPECT_EQ(updates.updates[0].datas[0].amount, 250);
  CollectText* label = nullptr;
  for (Korvo::IPooledItem* item : ParticleManager::Instance()->Pool()->PooledObjects("CollectText"))
    if (item->GetGameObject()->ActiveSelf()) label = dynamic_cast<CollectText*>(item);
  // Fails both when no label is active and when the active object is not a CollectText.
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Text(), "+250");
  // The pooled label is switched off rather than destroyed, which is why its pointer can still be
  // read after the wait.
  world.Step(2.0f);
  EXPECT_FALSE(label->GetGameObject()->ActiveSelf()) << "the label rises and goes back to its pool";
  coins->Detach(&updates);
}

TEST_F(Pickups, KeysCountUpToTheTotalAndAKeyBeyondItOnlyShowsItself) {
  // Starting one short of the total of 3, the first key takes the count from 2 to 3 and the second
  // leaves it there.
  PlayerData::Collected().SetKey(2);
  auto* manager = Lay(KeyPickupManager::CreateDefault(), 0.0f, {30, 60});
  std::vector<KeyPickup*> keys = manager->Items();
  ASSERT_EQ(keys.size(), 2u);
  keys[0]->Execute(*truck);
  EXPECT_EQ(PlayerData::Collected().Key(), 3);
  keys[1]->Execute(*truck);
  EXPECT_EQ(PlayerData::Collected().Key(), 3) << "capped at the total";
  EXPECT_EQ(audio->Count(1), 2) << "both still sound";
  EXPECT_EQ(Showing("CollectKey"), 2);
  world.StepFrames(1);
  // The key that no longer counted is taken off the road like the other.
  EXPECT_TRUE(manager->Items().empty());
}

TEST_F(Pickups, CoinsAndBarsFloatAboveTheRoadAndKeysLeanAt60Degrees) {
  auto* coinManager = Lay(CoinPickupManager::CreateDefault(), -1.55f, {50});
  auto* goldManager = Lay(GoldPickupManager::CreateDefault(), 0.0f, {50});
  auto* keyManager = Lay(KeyPickupManager::CreateDefault(), 1.55f, {50});
  // The bare road point under each item, the base from which the expected offsets are measured.
  auto road = [&](float key) { return SplineTransformUtil::GetPositionAndRotation(*spline, key, 50.0f).position; };
  EXPECT_NEAR((coinManager->Items()[0]->GetTransform()->Position() - (road(-1.55f) + Vector3(0, 0.7f, 0))).Magnitude(), 0,
              1e-4f);
  EXPECT_NEAR((goldManager->Items()[0]->GetTransform()->Position() - (road(0) + Vector3(0, 0.7f, 0))).Magnitude(), 0, 1e-4f);
  Engine::Transform* key = keyManager->Items()[0]->GetTransform();
  // The key's up axis leans 60 degrees about z, giving roughly (-0.87, 0.5, 0). The key sits one
  // unit along that axis, so it is half a unit above the road and shifted sideways.
  const Vector3 up = Engine::Quaternion::Euler(0, 0, 60) * Vector3::Up();
  EXPECT_NEAR((key->Position() - (road(1.55f) + up)).Magnitude(), 0, 1e-4f);
  EXPECT_NEAR((key->Up() - up).Magnitude(), 0, 1e-4f);
  EXPECT_FALSE(coinManager->Add(-1.55f, 50.0f, track)) << "one item per place";

  world.Step(0.5f);
  EXPECT_GT(Engine::Quaternion::Angle(coinManager->Items()[0]->GetTransform()->Rotation(), Engine::Quaternion::Identity()),
            10.0f)
      << "coins spin";
  coinManager->Clear();
  goldManager->Clear();
  keyManager->Clear();
  // The cleared objects are looked for only after a frame has run, both in the registry and in the
  // scene.
  world.StepFrames(1);
  EXPECT_TRUE(coinManager->Items().empty());
  EXPECT_TRUE(Engine::FindObjectsOfType<CoinPickup>().empty());
  EXPECT_TRUE(Engine::FindObjectsOfType<KeyPickup>().empty());
}

// A spinner turns by its speed times each frame's scaled time, also when the frame time
// changes (slow motion, a pause, back to normal), about its own up or the world's.
TEST(Spinner, TurnsByItsSpeedTimesEachFramesTime) {
  const Engine::Space spaces[] = {Engine::Space::Self, Engine::Space::World};
  for (Engine::Space space : spaces) {
    Testing::TestWorld world;
    Engine::GameObject* parent = Engine::GameObject::Create("Tilted");
    // The tilt makes the coin's own up differ from the world's; with an upright parent both spaces
    // would give the same turn.
    parent->GetTransform()->SetLocalRotation(Engine::Quaternion::Euler(20.0f, 0.0f, 35.0f));
    Engine::GameObject* coin = Engine::GameObject::Create("Coin", parent->GetTransform());
    coin->GetTransform()->SetLocalRotation(Engine::Quaternion::Euler(0.0f, 10.0f, 0.0f));
    auto* spinner = coin->AddComponent<Rotator>();
    spinner->SetSpeed(-150.0f);
    spinner->SetSpace(space);
    Engine::GameObject* twin = Engine::GameObject::Create("Twin", parent->GetTransform());
    twin->GetTransform()->SetLocalRotation(coin->GetTransform()->LocalRotation());
    world.StepFrames(1);
    // Takes over whatever the spinner did in its first frame, so both start the comparison from
    // the same rotation.
    twin->GetTransform()->SetLocalRotation(coin->GetTransform()->LocalRotation());

    const float scales[] = {1.0f, 1.0f, 0.25f, 0.25f, 0.0f, 1.0f, 1.0f};
    for (float scale : scales) {
      Engine::Time::SetTimeScale(scale);
      world.Frame();
      // Read after the frame has run, DeltaTime is the scaled time the spinner used; at scale 0
      // the turn is zero.
      twin->GetTransform()->Rotate(Engine::Vector3::Up(), Engine::Time::DeltaTime() * -150.0f, space);
      const Engine::Quaternion got = coin->GetTransform()->LocalRotation();
      const Engine::Quaternion want = twin->GetTransform()->LocalRotation();
      // Compared without tolerance: the twin repeats the same float steps in the same order, so
      // even a rounding difference fails.
      EXPECT_TRUE(got.x == want.x && got.y == want.y && got.z == want.z && got.w == want.w)
          << "time scale " << scale << (space == Engine::Space::Self ? " (self)" : " (world)");
    }
    // The scale is set through a static call, so it is put back before the next space is tried.
    Engine::Time::SetTimeScale(1.0f);
  }
}
