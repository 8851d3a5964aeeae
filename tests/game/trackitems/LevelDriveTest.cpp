#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "game/core/GameManager.h"
#include "game/shared/LevelEventArgs.h"
#include "game/core/Wrapper.h"
#include "game/data/CollectedPrefsData.h"
#include "game/data/PlayerData.h"
#include "game/items/CoinInventory.h"
#include "game/items/InventorySystem.h"
#include "game/trackitems/gates/GateManager.h"
#include "game/trackitems/pickups/CoinPickup.h"
#include "game/trackitems/pickups/KeyPickup.h"
#include "game/trackitems/pickups/PickupManagers.h"
#include "game/trackitems/stones/StonePickupManager.h"
#include "game/level/DataSource.h"
#include "game/screens/HUDMenuState.h"
#include "game/shared/IHUDManager.h"
#include "game/screens/MenuHUD.h"
#include "game/truck/MovementController.h"
#include "game/truck/Vehicle.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "support/TestWorld.h"
#include "support/game/GameWorld.h"

using namespace Korvo::Blockhaul;

namespace {

// What the truck met on one drive.
struct DriveReport : IInventoryNotify<CoinData> {
  int stones = 0;
  int coins = 0;
  int coinAmount = 0;
  int keys = 0;
  std::vector<std::string> gates;  // "label: before -> after"
  void OnUpdatedInventory(int, const std::vector<CoinData>& datas) override {
    for (const CoinData& d : datas) {
      ++coins;
      coinAmount += d.amount;
    }
  }
  void OnAttachedInventory(int, const std::vector<CoinData>&) override {}
  void OnDetachedInventory() override {}
  std::string Json() const {
    std::string g;
    for (const std::string& s : gates) g += (g.empty() ? "\"" : ",\"") + s + "\"";
    return "{\"stonesPicked\":" + std::to_string(stones) + ",\"gates\":[" + g + "],\"coins\":" + std::to_string(coins) +
           ",\"coinAmount\":" + std::to_string(coinAmount) + ",\"keys\":" + std::to_string(keys) + "}";
  }
};

size_t CountIn(const DistanceTable& table, float key) {
  const DistanceList* lane = table.Find(key);
  return lane ? lane->size() : 0;
}

}  // namespace

// The real game scene, level 2, from the play button to the finish with the truck held in
// one lane: everything it meets is what the level's layout puts in that lane.
class LevelDrive : public ::testing::TestWithParam<float> {};

TEST_P(LevelDrive, LevelTwoInOneLaneMeetsWhatTheLayoutPutsThere) {
  const float lane = GetParam();
  ::Testing::TestWorld world;
  auto* wrapper = ::Testing::BootToMenuAtLevel(world, 2);
  ASSERT_NE(wrapper, nullptr);
  ASSERT_NE(dynamic_cast<HUDMenuState*>(wrapper->HUD()->State()), nullptr);
  ASSERT_EQ(PlayerData::Level().NumberOf(), 2);

  auto* game = dynamic_cast<GameManager*>(wrapper->Game());
  ASSERT_NE(game, nullptr);
  const DataSource* layout = game->GetDataSource();
  ASSERT_NE(layout, nullptr);
  auto* stonesManager = Engine::FindObjectOfType<StonePickupManager>();
  auto* gatesManager = Engine::FindObjectOfType<GateManager>();
  auto* coinsManager = Engine::FindObjectOfType<CoinPickupManager>();
  auto* keysManager = Engine::FindObjectOfType<KeyPickupManager>();
  ASSERT_TRUE(stonesManager && gatesManager && coinsManager && keysManager);

  // Everything the layout lays is on the road before the run.
  size_t blocks = 0, gateCount = 0;
  for (const auto& [key, list] : layout->Stones()) blocks += list.size();
  for (const auto& [key, kinds] : layout->Gates())
    for (const auto& [data, list] : kinds) gateCount += list.size();
  EXPECT_EQ(stonesManager->Items().size(), blocks * 16);
  EXPECT_EQ(gatesManager->Gates().size(), gateCount);
  EXPECT_EQ(coinsManager->Items().size(), CountIn(layout->Coins(), -1.55f) + CountIn(layout->Coins(), 0.0f) +
                                              CountIn(layout->Coins(), 1.55f));

  DriveReport report;
  for (StonePickup* s : stonesManager->Items()) s->Executed.Add([&report](Pickup*) { ++report.stones; });
  for (Gate* g : gatesManager->Gates())
    g->Passed.Add([&report](Gate* gate, int32_t before, int32_t after) {
      report.gates.push_back(gate->Data().text + ": " + std::to_string(before) + " -> " + std::to_string(after));
    });
  for (KeyPickup* k : keysManager->Items()) k->Executed.Add([&report](Pickup*) { ++report.keys; });
  CoinInventory* coins = InventorySystem::Instance()->Get<CoinInventory>();
  coins->Attach(&report);

  int completed = 0;
  game->LevelCompleted.Add([&](LevelCompletedEventArgs&) { ++completed; });
  auto* menu = Engine::FindObjectOfType<MenuHUD>();
  const Engine::Vector2 at =
      Engine::UI::ScreenCenterOf(static_cast<Engine::UI::RectTransform*>(menu->PlayButton()->GetTransform()));
  world.Press(at);
  world.StepFrames(2);
  world.Release(at);
  // A steady hand: small slides toward the lane until the truck is in it.
  Vehicle* truck = Engine::FindObjectOfType<Vehicle>();
  ASSERT_NE(truck, nullptr);
  MovementController* movement = truck->GetMovementController();
  for (int frame = 0; frame < 120 * 60 && completed == 0; ++frame) {
    const float off = lane - movement->Distance();
    if (std::abs(off) > 0.01f && std::abs(movement->X()) < 0.02f) truck->Slide(std::clamp(off * 0.02f, -0.01f, 0.01f));
    world.StepFrames(1);
  }
  ASSERT_EQ(completed, 1) << "the run reaches the finish";
  coins->Detach(&report);

  std::printf("level 2, lane %.2f: %s\n", lane, report.Json().c_str());
  ::testing::Test::RecordProperty("drive", report.Json());
  EXPECT_EQ(report.stones, static_cast<int>(CountIn(layout->Stones(), lane) * 16)) << "every stone of the lane, no other";
  size_t laneGates = 0;
  const GateTable gateLayout = layout->Gates();
  if (const auto* kinds = gateLayout.Find(lane))
    for (const auto& [data, list] : *kinds) laneGates += list.size();
  EXPECT_EQ(report.gates.size(), laneGates);
  EXPECT_EQ(report.coins, static_cast<int>(CountIn(layout->Coins(), lane) + CountIn(layout->Golds(), lane)));
  EXPECT_EQ(report.keys, static_cast<int>(CountIn(layout->Keys(), lane)));
  EXPECT_GT(report.stones, 0) << "level 2 has stones in both lanes";
}

// Preparing the level again takes the old attempt's items off the road before placing
// the new ones: the road never holds two attempts' items.
TEST(LevelItems, PreparingAgainReplacesTheItemsInsteadOfAddingToThem) {
  ::Testing::TestWorld world;
  auto* wrapper = ::Testing::BootToMenuAtLevel(world, 2);
  ASSERT_NE(wrapper, nullptr);
  auto counts = [] {
    return std::vector<size_t>{Engine::FindObjectsOfType<StonePickup>().size(), Engine::FindObjectsOfType<Gate>().size(),
                               Engine::FindObjectsOfType<CoinPickup>().size(), Engine::FindObjectsOfType<KeyPickup>().size()};
  };
  const std::vector<size_t> first = counts();
  // Level 2's 14 blocks and the truck's 5 starting stones, its 4 gates, 16 coins and a key.
  EXPECT_EQ(first, (std::vector<size_t>{14 * 16 + 5, 4, 16, 1}));
  auto* game = dynamic_cast<GameManager*>(wrapper->Game());
  game->LoadLevel(2);
  // The new road is laid a second after the old attempt is gone; give it ten.
  for (int frame = 0; frame < 600 && counts()[0] < first[0]; ++frame) world.StepFrames(1);
  world.Step(0.5f);
  // (Gates back in their pool are inactive and not counted.)
  EXPECT_EQ(counts(), first);
}

INSTANTIATE_TEST_SUITE_P(MiddleAndRight, LevelDrive, ::testing::Values(0.0f, 1.55f));
