// A level's end in the real game scene, from the menu's play button: the truck enters the
// finish, the stones assemble the building, and the attempt completes on its timeline; an
// attempt replaced during the assembly says nothing more.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/core/GameManager.h"
#include "game/core/GameMode.h"
#include "game/core/Wrapper.h"
#include "game/data/PlayerData.h"
#include "game/items/InventorySystem.h"
#include "game/items/StoneInventory.h"
#include "game/trackitems/pickups/PickupManagers.h"
#include "game/world/Gesture.h"
#include "platform/render/Camera.h"
#include "game/screens/HUDMenuState.h"
#include "game/shared/IHUDManager.h"
#include "game/screens/MenuHUD.h"
#include "game/truck/Vehicle.h"
#include "game/world/BuildingsManager.h"
#include "game/world/FinishBlock.h"
#include "game/world/Track.h"
#include "game/world/TrackManager.h"
#include "platform/spline/Spline.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "support/TestWorld.h"
#include "support/game/GameWorld.h"

using namespace Korvo::Blockhaul;

namespace {

constexpr double kFrame = 1.0 / 60.0;

int CarriedStones() { return InventorySystem::Instance()->Get<StoneInventory>()->Count(); }

// Level 2 from the play button up to the truck's Finished, with the game times of the
// finish gate and of Finished.
struct FinishedRun {
  ::Testing::TestWorld world;
  Wrapper* wrapper = nullptr;
  BuildingsManager* site = nullptr;
  double entered = -1, finished = -1;
  int stonesAtFinish = -1;

  void Run() {
    wrapper = ::Testing::BootToMenuAtLevel(world, 2);
    ASSERT_NE(wrapper, nullptr);
    site = Engine::FindObjectOfType<BuildingsManager>();
    ASSERT_NE(site, nullptr);
    ASSERT_GT(site->Cells(), 0) << "the site shows the building's outline before the run";
    auto* vehicle = Engine::FindObjectOfType<Vehicle>();
    auto* tracks = Engine::FindObjectOfType<TrackManager>();
    ASSERT_NE(vehicle, nullptr);
    ASSERT_NE(tracks, nullptr);
    // The assembly starts inside Finished and takes stones at once: count them before.
    int carried = 0;
    vehicle->Finished().Add([this, &carried] {
      finished = Engine::Time::GameTime();
      stonesAtFinish = carried;
    });
    ::Testing::TapPlay(world);
    for (int frame = 0; frame < 60 * 120 && finished < 0; ++frame) {
      carried = CarriedStones();
      world.StepFrames(1);
      FinishBlock* gate = tracks->GetFinishBlock();
      if (entered < 0 && gate && gate->IsTriggered()) entered = Engine::Time::GameTime();
    }
    ASSERT_GT(finished, 0.0) << "the truck never finished";
  }
};

}  // namespace

// From the finish gate: 2.0 s → Finished → the assembly → one frame → Completing → 1.0 s →
// one frame → 2.0 s → Completed, and the building holds the stones the truck brought.
TEST(FinishTimeline, TheBuildingIsAssembledAndTheAttemptCompletesOnTime) {
  FinishedRun run;
  run.Run();
  if (HasFatalFailure()) return;
  GameManager* game = run.wrapper->Game();
  double completing = -1, completed = -1, lastLaunch = run.finished;
  int levelStones = -1, countedAtCompletion = -1;
  game->LevelCompleting.Add([&](LevelCompletingEventArgs& a) {
    EXPECT_TRUE(a.IsSucceed);
    completing = Engine::Time::GameTime();
  });
  game->LevelCompleted.Add([&](LevelCompletedEventArgs& a) {
    completed = Engine::Time::GameTime();
    levelStones = a.Data.stone;
    countedAtCompletion = CarriedStones();
  });
  int filled = run.site->CellsFilled();
  for (int frame = 0; frame < 60 * 10 && completed < 0; ++frame) {
    run.world.StepFrames(1);
    if (run.site->CellsFilled() != filled) {
      filled = run.site->CellsFilled();
      lastLaunch = Engine::Time::GameTime();
    }
  }
  ASSERT_GT(completed, 0.0);

  EXPECT_NEAR(run.finished - run.entered, 2.0, 2.5 * kFrame) << "the truck stops and is declared finished";
  const int cells = run.site->Cells();
  EXPECT_EQ(run.site->CellsFilled(), std::min(run.stonesAtFinish, cells));
  EXPECT_EQ(run.site->IsCompleted(), run.stonesAtFinish >= cells);
  EXPECT_EQ(levelStones, run.stonesAtFinish) << "the level's stones are the ones the truck brought";
  EXPECT_EQ(countedAtCompletion, run.stonesAtFinish - run.site->CellsFilled()) << "the stones left on the truck are counted";
  // The assembly ends at its last launch, or a tenth later when that launch began a row.
  EXPECT_GE(completing - lastLaunch, 0.5 * kFrame);
  EXPECT_LE(completing - lastLaunch, 0.1 + 3.5 * kFrame);
  EXPECT_GE(completed - completing, 3.0 + 0.5 * kFrame);
  EXPECT_LE(completed - completing, 3.0 + 3.5 * kFrame);
  EXPECT_EQ(PlayerData::Level().Status(), LevelStatus::Succeed);
  EXPECT_EQ(run.world.Log()->Count(Engine::LogLevel::Error), 0);
}

// A retry during the assembly: the replaced attempt completes nothing, no routine of it
// reaches a destroyed host, and the new attempt's site shows the building empty again.
TEST(FinishTimeline, AnAttemptReplacedDuringTheAssemblyRaisesNothingMore) {
  FinishedRun run;
  run.Run();
  if (HasFatalFailure()) return;
  GameManager* game = run.wrapper->Game();
  run.world.StepFrames(2);
  const int filled = run.site->CellsFilled();
  ASSERT_GT(filled, 0);
  ASSERT_LT(filled, std::min(run.stonesAtFinish, run.site->Cells())) << "still assembling";
  int completions = 0;
  game->LevelCompleting.Add([&](LevelCompletingEventArgs&) { ++completions; });
  game->LevelCompleted.Add([&](LevelCompletedEventArgs&) { ++completions; });
  bool initialized = false;
  game->LevelInitialized.Add([&] { initialized = true; });

  ASSERT_TRUE(game->Restart());
  run.world.Step(6.0f);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(initialized) << "the new attempt comes up";
  EXPECT_EQ(run.site->CellsFilled(), 0);
  EXPECT_TRUE(run.site->Stones().empty());
  EXPECT_GT(run.site->Cells(), 0);
  EXPECT_EQ(run.site->RunningFlights(), 0);
  EXPECT_EQ(PlayerData::Level().Status(), LevelStatus::None);
  EXPECT_EQ(run.world.Log()->Count(Engine::LogLevel::Error), 0);
}

// The tutorial level of the real scene points at its first coin, over the road.
TEST(TutorialHints, TheFirstLevelPointsAtItsFirstCoin) {
  ::Testing::TestWorld world;
  Wrapper* wrapper = ::Testing::BootToMenuAtLevel(world, 1);
  ASSERT_NE(wrapper, nullptr);
  ASSERT_TRUE(PlayerData::IsTutorial());
  auto* hint = Engine::FindObjectOfType<CollectGesture>();
  ASSERT_NE(hint, nullptr);
  auto* coins = Engine::FindObjectOfType<CoinPickupManager>();
  ASSERT_NE(coins, nullptr);
  ASSERT_FALSE(coins->Items().empty());
  auto* track = Engine::FindObjectOfType<Track>();
  ASSERT_NE(track, nullptr);
  const Engine::Vector3 coin = coins->Items().front()->GetTransform()->Position();
  const Engine::Vector3 road = track->Spline()->Project(coin).position;
  const Engine::Vector3 at = hint->GetTransform()->Position();
  EXPECT_NEAR(at.x, road.x, 1e-3f);
  EXPECT_NEAR(at.y, road.y + 1.5f, 1e-3f) << "1.5 above the road where it passes the first coin";
  EXPECT_NEAR(at.z, road.z, 1e-3f);
  EXPECT_LT(Engine::Vector3::Distance(road, coin), 2.0f);
  // It reads the right way round: its face toward the camera, its right-hand side on the
  // right of the picture.
  const Engine::Camera* camera = Engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  const Engine::Vector3 away = (at - camera->GetTransform()->Position()).Normalized();
  EXPECT_GT(Engine::Vector3::Dot(hint->GetTransform()->Forward(), away), 0.999f);
  EXPECT_GT(camera->WorldToViewportPoint(at + hint->GetTransform()->Right(), 1.0f).x,
            camera->WorldToViewportPoint(at, 1.0f).x + 0.01f);
}
