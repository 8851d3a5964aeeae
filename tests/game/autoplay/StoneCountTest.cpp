// Whole levels played by the scripted player through the real game scene. On every frame the
// stone inventory holds exactly the stones in the truck's grid and those flying onto it, and
// the screen's stone counter reads what the truck's floating counter reads (both count a
// stone once its icon has reached the screen's counter); at the end the
// level's stones are the ones the truck brought, and the building received them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "framework/ui/accessory/CounterText.h"
#include "game/autoplay/LevelSimulation.h"
#include "game/core/GameManager.h"
#include "game/core/GameMode.h"
#include "game/core/Wrapper.h"
#include "game/items/InventorySystem.h"
#include "game/items/StoneInventory.h"
#include "game/items/StonesOnTheirWay.h"
#include "game/screens/MenuHUD.h"
#include "game/screens/PlayHUD.h"
#include "game/truck/Vehicle.h"
#include "game/truck/VehicleCounter.h"
#include "game/world/BuildingsManager.h"
#include "platform/core/GameObject.h"
#include "support/TestWorld.h"

using namespace Korvo::Blockhaul;

namespace {

Vehicle* CurrentTruck() {
  auto* wrapper = Engine::FindObjectOfType<Wrapper>();
  GameMode* mode = wrapper && wrapper->Game() ? wrapper->Game()->CurrentGameMode() : nullptr;
  return mode ? dynamic_cast<Vehicle*>(mode->GetVehicle()) : nullptr;
}

StoneInventory* Stones() {
  InventorySystem* system = InventorySystem::Instance();
  return system ? system->Get<StoneInventory>() : nullptr;
}

// The stone counter of the screen on show, or null while neither the menu nor the play
// screen shows (the loading screen).
const Korvo::UI::Accessory::CounterText* ScreenCounter(bool& menu) {
  for (MenuHUD* view : Engine::FindObjectsOfType<MenuHUD>())
    if (view->Visibility()) {
      menu = true;
      return view->StoneCollector();
    }
  for (PlayHUD* view : Engine::FindObjectsOfType<PlayHUD>())
    if (view->Visibility()) {
      menu = false;
      return view->StoneCollector();
    }
  return nullptr;
}

struct Case {
  int32_t level;
  float skill;
};

class StoneCount : public ::testing::TestWithParam<Case> {};

TEST_P(StoneCount, TheCountersShowTheStonesTheTruckCarriesOnEveryFrame) {
  ::Testing::TestWorld world;  // a fresh save folder: the level as a new player plays it
  SimulationOptions options;
  options.level = GetParam().level;
  options.skill = GetParam().skill;
  options.seed = 3;
  LevelSimulation run(options);
  long frame = 0, menuFrames = 0, drivingFrames = 0, finishFrames = 0;
  int mostCarried = 0, mostHeldBack = 0;
  bool drove = false;
  while (!run.Done()) {
    run.StepFrame();
    ++frame;
    StoneInventory* stones = Stones();
    Vehicle* truck = CurrentTruck();
    if (!stones || !truck) continue;
    const int carried = static_cast<int>(truck->GetItems().size()) + truck->IncomingItems();
    ASSERT_EQ(stones->Count(), carried) << "frame " << frame << ": counted against in the grid ("
                                        << truck->GetItems().size() << ") and flying in (" << truck->IncomingItems() << ")";
    mostCarried = std::max(mostCarried, carried);

    bool menu = false;
    const auto* screen = ScreenCounter(menu);
    auto* floating = truck->GetGameObject()->GetComponentInChildren<VehicleCounter>();
    if (!screen || !floating) continue;
    ASSERT_EQ(screen->Text(), floating->Text()) << "frame " << frame << (menu ? " in the menu" : " in play");
    mostHeldBack = std::max(mostHeldBack, StonesOnTheirWay::Count());
    drove = drove || run.Driving();
    if (menu) ++menuFrames;
    else if (run.Driving()) ++drivingFrames;
    else if (drove) ++finishFrames;
  }
  const SimulationResult& result = run.Finish();
  ASSERT_TRUE(result.completed) << result.error;
  EXPECT_GT(menuFrames, 0);
  EXPECT_GT(drivingFrames, 600);
  EXPECT_GT(finishFrames, 60) << "the assembly and the result";
  EXPECT_GT(mostCarried, 20) << "the player collected stones";
  EXPECT_GT(mostHeldBack, 0) << "both counters waited for stone icons flying to the screen";

  auto* site = Engine::FindObjectOfType<BuildingsManager>();
  ASSERT_NE(site, nullptr);
  ASSERT_TRUE(result.building.has_value());
  const int delivered = static_cast<int>(site->Stones().size());
  EXPECT_EQ(delivered, std::min(result.stonesAtFinish, site->Cells()));
  EXPECT_EQ(result.building->cellsFilled, delivered);
  EXPECT_EQ(Stones()->Count(), result.stonesAtFinish - delivered) << "what a full building left on the truck";
}

// A steady hand that fills buildings, an unsteady one that hits obstacles and loses stones
// at "-" gates, and a beginner.
INSTANTIATE_TEST_SUITE_P(Levels, StoneCount,
                         ::testing::Values(Case{2, 1.0f}, Case{33, 0.5f}, Case{3, 0.0f}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return "Level" + std::to_string(info.param.level) + "Skill" +
                                  std::to_string(static_cast<int>(info.param.skill * 10));
                         });

}  // namespace
