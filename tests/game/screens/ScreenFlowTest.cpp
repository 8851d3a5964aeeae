// The game played through its screens the way a player does: only buttons that show on
// the screen are pressed, found by their names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "framework/services/PopupService.h"
#include "framework/ui/UIBaseBehaviour.h"
#include "game/autoplay/ScriptedPlayer.h"
#include "game/core/GameManager.h"
#include "game/core/Wrapper.h"
#include "game/data/LevelPrefsData.h"
#include "game/data/PlayerData.h"
#include "game/screens/HUDLoadingState.h"
#include "game/screens/HUDManager.h"
#include "game/screens/HUDMenuState.h"
#include "game/screens/HUDPlayState.h"
#include "game/shared/IHUDManager.h"
#include "game/screens/MenuHUD.h"
#include "game/screens/PlayHUD.h"
#include "game/screens/collect/CollectFlights.h"
#include "game/screens/popups/ResultPopups.h"
#include "game/truck/MovementController.h"
#include "game/truck/Vehicle.h"
#include "game/data/CollectedPrefsData.h"
#include "game/data/GamePrefsData.h"
#include "game/items/InventorySystem.h"
#include "game/items/StoneInventory.h"
#include "game/screens/popups/RewardedShopPopupView.h"
#include "game/screens/widgets/MultiplierButton.h"
#include "game/screens/widgets/RewardedButton.h"
#include "game/rewards/VehiclesDataManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "support/TestWorld.h"
#include "support/game/GameWorld.h"

using namespace Korvo::Blockhaul;

namespace {

class ScreenFlow : public ::testing::Test {
 protected:
  // The real game at `level`, up to its menu.
  void StartToMenu(int level) {
    wrapper = ::Testing::BootToMenuAtLevel(world, level);
    ASSERT_NE(wrapper, nullptr);
    ASSERT_TRUE(InState<HUDMenuState>()) << "the menu after the loading screen";
  }

  template <class S>
  bool InState() const {
    return dynamic_cast<S*>(wrapper->HUD()->State()) != nullptr;
  }


  // The visible button of that name, if there is one on the screen (one shrunk to
  // nothing, waiting to pop in, is not).
  static Engine::UI::Button* ShownButton(const std::string& name) { return ::Testing::ShownButton(name); }

  // A finger's tap on the named button's centre.
  void Tap(const std::string& name) { ::Testing::TapShown(world, name); }

  void PressEscape() {
    Engine::Input::System().InjectKey(Engine::Key::Escape, true);
    world.StepFrames(1);
    Engine::Input::System().InjectKey(Engine::Key::Escape, false);
    world.StepFrames(2);
  }

  // The names of the full-screen HUDs that show now.
  static std::vector<std::string> VisibleScreens() {
    std::vector<std::string> names;
    auto* hud = Engine::FindObjectOfType<HUDManager>();
    if (!hud) return names;
    for (Engine::Transform* child : hud->GetTransform()->Children())
      if (auto* view = child->GetGameObject()->GetComponent<Korvo::UI::UIBaseBehaviour>(); view && view->Visibility())
        names.push_back(child->GetGameObject()->Name());
    return names;
  }

  ::Testing::TestWorld world;
  Wrapper* wrapper = nullptr;
};

using Screens = std::vector<std::string>;

TEST_F(ScreenFlow, MenuPlaySuccessNextArrivesAtTheNextLevelsMenu) {
  // A player who owns every vehicle has no treasure to earn, so the success popup offers
  // the needle and Next however many stones arrive (a well-driven level fills the
  // treasure's bar, and the popup then offers the treasure: its own tests follow that).
  for (VehicleItemData* item : VehiclesDataManager::Instance().GetItems()) PlayerData::Customization().AddVehicle(item->ID());
  StartToMenu(2);
  EXPECT_EQ(VisibleScreens(), Screens{"MenuHUD"});
  auto* menu = Engine::FindObjectOfType<MenuHUD>();
  EXPECT_EQ(menu->LevelText()->GetText(), "LEVEL 2");

  Tap("PlayButton");
  ASSERT_TRUE(InState<HUDPlayState>());
  EXPECT_FALSE(InState<HUDTutorialState>()) << "level 2 is not the tutorial";
  EXPECT_EQ(VisibleScreens(), Screens{"PlayHUD"});
  auto* play = Engine::FindObjectOfType<PlayHUD>();
  EXPECT_EQ(play->LevelText()->GetText(), "LEVEL 2");
  EXPECT_NE(ShownButton("PauseButton"), nullptr);

  // The scripted player takes the wheel: its finger drags on the screen like a player's,
  // through the same input the touches of a phone go.
  ASSERT_NE(Engine::FindObjectOfType<Vehicle>(), nullptr);
  ScriptedPlayer driver(1.0f, 3, /*pressesPlay=*/false);
  float widest = 0;
  for (int frame = 0; frame < 120 * 60 && !Engine::FindObjectOfType<SuccessPopupView>(); ++frame) {
    driver.BeforeFrame();
    world.StepFrames(1);
    if (Vehicle* t = Engine::FindObjectOfType<Vehicle>())
      widest = std::max(widest, std::abs(t->GetMovementController()->Distance()));
  }
  auto* success = Engine::FindObjectOfType<SuccessPopupView>();
  ASSERT_NE(success, nullptr) << "the success popup after the finish";
  EXPECT_GT(widest, 0.8f) << "the truck was steered off the centre line";
  EXPECT_EQ(success->Coins(), wrapper->Game()->CompletedData().coin);
  EXPECT_EQ(ShownButton("NextButton"), nullptr) << "Next waits a moment, the needle comes first";
  // The needle follows the stones' flight into the treasure bar, when they carried any.
  EXPECT_TRUE(world.StepUntil([] { return ShownButton("ClaimButton") != nullptr; }, 2.5f));
  // Behind a result there is nothing to pause: the button is gone, and neither a press
  // where it was nor Escape opens the pause.
  EXPECT_EQ(ShownButton("PauseButton"), nullptr);
  ::Testing::TapButton(world, play->PauseButton()->Button());
  PressEscape();
  EXPECT_EQ(Engine::FindObjectOfType<PausePopupView>(), nullptr);
  EXPECT_EQ(Korvo::PopupService::GetPopups().size(), 1u) << "the success popup stays";
  ASSERT_TRUE(world.StepUntil([&] { return ShownButton("NextButton") != nullptr; }, SuccessPopupView::kRevealDelay + 1.0f));
  world.Step(0.5f);

  Tap("NextButton");
  EXPECT_TRUE(Korvo::PopupService::GetPopups().empty());
  EXPECT_TRUE(InState<HUDLoadingState>());
  ASSERT_TRUE(world.StepUntil([&] { return InState<HUDMenuState>(); }, 10));
  world.StepFrames(1);
  EXPECT_EQ(VisibleScreens(), Screens{"MenuHUD"});
  EXPECT_EQ(PlayerData::Level().NumberOf(), 3);
  EXPECT_EQ(menu->LevelText()->GetText(), "LEVEL 3");
  EXPECT_NE(ShownButton("PlayButton"), nullptr) << "level 3 is ready to play";
  Tap("PlayButton");
  EXPECT_NE(ShownButton("PauseButton"), nullptr) << "the next run can be paused again";
}

TEST_F(ScreenFlow, ALostRunShowsGameOverWithNothingToPauseAndRetryStartsTheLevelAgain) {
  StartToMenu(2);
  Tap("PlayButton");
  world.Step(1.0f);
  auto* truck = Engine::FindObjectOfType<Vehicle>();
  ASSERT_NE(truck, nullptr);
  // Nothing on the road wrecks a truck for good yet; its Dead event is how a run is lost.
  truck->DeadEvent.Invoke(truck);
  ASSERT_TRUE(world.StepUntil([] { return Engine::FindObjectOfType<GameOverPopupView>() != nullptr; }, 5))
      << "the game-over popup after the wreck";
  EXPECT_EQ(ShownButton("PauseButton"), nullptr) << "nothing to pause behind a result";
  PressEscape();
  EXPECT_EQ(Engine::FindObjectOfType<PausePopupView>(), nullptr);
  EXPECT_EQ(Korvo::PopupService::GetPopups().size(), 1u) << "the game-over popup must be answered";

  Tap("RetryButton");
  ASSERT_TRUE(world.StepUntil([&] { return InState<HUDMenuState>(); }, 10));
  EXPECT_EQ(PlayerData::Level().NumberOf(), 2) << "a lost level is played again";
}

TEST_F(ScreenFlow, EscapePausesResumeGoesOnAndRetryStartsTheLevelAgain) {
  StartToMenu(2);
  Tap("PlayButton");
  ASSERT_TRUE(InState<HUDPlayState>());
  world.Step(2.0f);

  PressEscape();
  auto* pause = Engine::FindObjectOfType<PausePopupView>();
  ASSERT_NE(pause, nullptr) << "Escape pauses the run";
  auto* truck = Engine::FindObjectOfType<Vehicle>();
  ASSERT_NE(truck, nullptr);
  const Engine::Vector3 stopped = truck->GetTransform()->Position();
  world.Step(1.0f);
  EXPECT_LT((truck->GetTransform()->Position() - stopped).Magnitude(), 0.01f) << "the truck waits while paused";
  // Escape again does not close the pause: it must be answered.
  PressEscape();
  EXPECT_EQ(Korvo::PopupService::GetPopups().size(), 1u);

  Tap("ResumeButton");
  EXPECT_TRUE(Korvo::PopupService::GetPopups().empty());
  EXPECT_TRUE(InState<HUDPlayState>());
  world.Step(1.0f);
  EXPECT_GT((truck->GetTransform()->Position() - stopped).Magnitude(), 1.0f) << "the run goes on";

  Tap("PauseButton");
  ASSERT_NE(Engine::FindObjectOfType<PausePopupView>(), nullptr) << "the pause button pauses too";
  Tap("RetryButton");
  EXPECT_TRUE(Korvo::PopupService::GetPopups().empty());
  EXPECT_TRUE(InState<HUDLoadingState>());
  EXPECT_EQ(VisibleScreens(), Screens{"LoadingHUD"});
  ASSERT_TRUE(world.StepUntil([&] { return InState<HUDMenuState>(); }, 10));
  world.StepFrames(1);
  EXPECT_EQ(VisibleScreens(), Screens{"MenuHUD"});
  EXPECT_EQ(PlayerData::Level().NumberOf(), 2) << "a retry stays on the level";
}

}  // namespace

namespace {

int StartingStones() {
  auto* system = InventorySystem::Instance();
  auto* stones = system ? system->Get<StoneInventory>() : nullptr;
  return stones ? stones->Count() : -1;
}

TEST_F(ScreenFlow, BuyingTheStoneUpgradeSpendsItsPriceAndLoadsMoreStones) {
  PlayerData::Collected().SetCoin(400);
  StartToMenu(2);
  auto* menu = Engine::FindObjectOfType<MenuHUD>();
  MultiplierButton* stone = menu->StoneButton();
  ASSERT_NE(stone, nullptr);
  auto priceText = [](MultiplierButton* button) {
    return button->GetTransform()->Find("CoinLook/Price")->GetGameObject()->GetComponent<Engine::UI::Text>()->GetText();
  };
  auto levelText = [](MultiplierButton* button) {
    return button->GetTransform()->Find("Level")->GetGameObject()->GetComponent<Engine::UI::Text>()->GetText();
  };
  EXPECT_EQ(priceText(stone), "150");
  EXPECT_EQ(levelText(stone), "X1");
  EXPECT_EQ(stone->GetMode(), MultiplierButton::Mode::Coin);
  const int stonesBefore = StartingStones();
  ASSERT_GT(stonesBefore, 0);

  Tap("StoneButton");
  world.Step(1.0f);
  EXPECT_EQ(PlayerData::Collected().Coin(), 250);
  EXPECT_EQ(PlayerData::GameData().StoneMultiplier(), 2);
  EXPECT_EQ(priceText(stone), "300");
  EXPECT_EQ(levelText(stone), "X2");
  EXPECT_EQ(menu->CoinText()->GetText(), "250") << "the coin counter counts down to the balance";
  const int stonesAfter = StartingStones();
  EXPECT_EQ(stonesAfter, stonesBefore + 4) << "one upgrade loads four more stones";
  EXPECT_EQ(menu->StoneCollector()->DisplayedValue(), stonesAfter) << "the menu's stone counter shows them";

  // 250 coins do not pay 300: the button turns to its video offer, and a tap buys nothing.
  EXPECT_EQ(stone->GetMode(), MultiplierButton::Mode::Rewarded);
  Tap("StoneButton");
  EXPECT_EQ(PlayerData::Collected().Coin(), 250);
  EXPECT_EQ(PlayerData::GameData().StoneMultiplier(), 2);

  // The run sets off with the bought stones on the truck.
  Tap("PlayButton");
  ASSERT_TRUE(InState<HUDPlayState>());
  auto* truck = Engine::FindObjectOfType<Vehicle>();
  ASSERT_NE(truck, nullptr);
  EXPECT_EQ(static_cast<int>(truck->GetItems().size()), stonesAfter);
}

TEST_F(ScreenFlow, TheTutorialMenuHidesTheUpgradesAndItsRunHasNoPauseButton) {
  StartToMenu(1);
  EXPECT_EQ(ShownButton("StoneButton"), nullptr);
  EXPECT_EQ(ShownButton("StoreButton"), nullptr);
  EXPECT_NE(ShownButton("SettingsButton"), nullptr);
  Tap("PlayButton");
  ASSERT_TRUE(InState<HUDTutorialState>());
  EXPECT_EQ(ShownButton("PauseButton"), nullptr);
}

TEST_F(ScreenFlow, TheGarageSaysComingSoonAndTheCoinCounterOffersAVideo) {
  StartToMenu(2);
  Tap("StoreButton");
  ASSERT_NE(Engine::FindObjectOfType<NoticePopupView>(), nullptr);
  Tap("CloseButton");
  EXPECT_TRUE(Korvo::PopupService::GetPopups().empty());

  Tap("CoinCollector");
  auto* shop = Engine::FindObjectOfType<RewardedShopPopupView>();
  ASSERT_NE(shop, nullptr);
  EXPECT_FALSE(shop->Button()->Enabled()) << "no video can be shown yet";
  PressEscape();
  EXPECT_TRUE(Korvo::PopupService::GetPopups().empty()) << "Escape closes an offer";
  EXPECT_TRUE(InState<HUDMenuState>());
}

}  // namespace

namespace {

// What a watched video pays on the success popup: the coins fly from the needle to the
// coin counter, each landing adds its share, and the game goes on to the next level.
TEST_F(ScreenFlow, AWatchedVideoPaysTheMultipliedCoinsThroughTheirFlight) {
  StartToMenu(2);
  Tap("PlayButton");
  ASSERT_TRUE(world.StepUntil([] { return Engine::FindObjectOfType<SuccessPopupView>() != nullptr; }, 120));
  auto* success = Engine::FindObjectOfType<SuccessPopupView>();
  const int32_t before = PlayerData::Collected().Coin();
  success->ClaimExtra(25);
  world.Step(0.5f);
  EXPECT_LT(PlayerData::Collected().Coin(), before + 25) << "the coins are still in the air";
  EXPECT_FALSE(Engine::FindObjectsOfType<CoinCollectedBehaviour>().empty());
  world.Step(1.0f);
  EXPECT_EQ(PlayerData::Collected().Coin(), before + 25);
  auto* play = Engine::FindObjectOfType<PlayHUD>();
  EXPECT_EQ(play->CoinCollector()->Value(), before + 25) << "the counter counts up to the balance";
  ASSERT_TRUE(world.StepUntil([&] { return InState<HUDMenuState>(); }, 10)) << "paid out, the game goes on";
  EXPECT_EQ(PlayerData::Level().NumberOf(), 3);
}

}  // namespace
