// The rewards around a won level as the player meets them in the real game scene: the
// chests opened with a full set of keys, and the treasure bar filled by the stones.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "framework/services/PopupService.h"
#include "game/core/GameManager.h"
#include "game/core/Wrapper.h"
#include "game/data/PlayerData.h"
#include "game/items/InventorySystem.h"
#include "game/items/StoneInventory.h"
#include "game/data/TreasurePrefsData.h"
#include "game/rewards/ItemData.h"
#include "game/rewards/VehiclesDataManager.h"
#include "game/screens/HUDMenuState.h"
#include "game/screens/HUDPlayState.h"
#include "game/screens/chests/ChestItem.h"
#include "game/screens/chests/ChestsPopupView.h"
#include "game/screens/chests/KeyCollector.h"
#include "game/screens/popups/ResultPopups.h"
#include "game/screens/widgets/ChanceBar.h"
#include "game/screens/widgets/ImageProgress.h"
#include "game/screens/widgets/RewardedButton.h"
#include "game/shared/GameConfiguration.h"
#include "game/shared/IHUDManager.h"
#include "game/shared/MessageAggregator.h"
#include "game/shared/Messages.h"
#include "game/treasures/DeserveTreasureManager.h"
#include "game/treasures/TreasureCreator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "support/TestWorld.h"
#include "support/game/GameWorld.h"

using namespace Korvo::Blockhaul;

namespace {

// Plays in the real scenes: BootToMenu has to run first, as it fills wrapper, and after that the
// tests tap buttons and let time pass in world. What the player owns or holds can be set before
// booting, when the scenes should find it already there.
class Rewards : public ::testing::Test {
 protected:
  // A failed ASSERT leaves only this helper and not the test that called it, and it needs a
  // function that returns void.
  void BootToMenu() {
    wrapper = ::Testing::BootToMenuAtLevel(world, 2);
    ASSERT_NE(wrapper, nullptr);
    ASSERT_NE(dynamic_cast<HUDMenuState*>(wrapper->HUD()->State()), nullptr);
  }
  // Shown on the screen, and not shrunk to nothing while it waits to pop in.
  static bool Shown(const Korvo::UI::UIBaseBehaviour* element) {
    // A null element counts as not shown, so a test can pass what a getter returned without
    // checking it. The lossy scale includes the parents, so an element inside a shrunken panel is
    // not shown either.
    return element && Engine::UI::IsShownOnScreen(element->GetGameObject()) &&
           element->GetTransform()->LossyScale().x > 0.01f;
  }
  static bool Shown(const UIButton* button) {
    return button && Engine::UI::IsShownOnScreen(button->GetGameObject()) && button->GetTransform()->LossyScale().x > 0.01f;
  }
  static Engine::UI::Button* ShownButton(const std::string& name) { return ::Testing::ShownButton(name); }
  void Tap(const std::string& name) { ::Testing::TapShown(world, name); }
  // Takes the chest itself rather than a button name, as nine chests are on the screen at once. A
  // tap lets frames pass, which the timings in the tests have to allow for.
  void TapChest(ChestItem* chest) {
    ASSERT_TRUE(chest && Engine::UI::IsShownOnScreen(chest->GetGameObject()));
    ::Testing::TapButton(world, chest->Button());
  }
  static int32_t Coins() { return PlayerData::Collected().Coin(); }
  // The coins the given chests hold.
  static int32_t CoinsIn(const ChestsPopupView& popup, std::vector<int> chests) {
    // The prizes are looked up because their places are not known beforehand. The pointer form of
    // any_cast gives null for another type, so a chest holding a vehicle adds nothing instead of
    // throwing.
    int32_t sum = 0;
    for (int i : chests)
      if (const auto* amount = std::any_cast<int32_t>(&popup.Prizes()[static_cast<size_t>(i)].Data)) sum += *amount;
    return sum;
  }

  ::Testing::TestWorld world;
  Wrapper* wrapper = nullptr;
};

TEST_F(Rewards, EachKeyOpensAChestThenMoreKeysAreOfferedAndLaterTheLoseItButton) {
  BootToMenu();
  auto* popup = Korvo::PopupService::Show<ChestsPopupView>(false);
  ASSERT_NE(popup, nullptr);
  world.StepFrames(2);
  std::vector<ChestItem*> chests = popup->Chests();
  ASSERT_EQ(chests.size(), 9u);
  ASSERT_EQ(popup->Prizes().size(), 9u);
  int vehicles = 0;
  // The type is compared by name, as a prize carries its kind as text.
  for (const KeyPrizeCreator& prize : popup->Prizes()) vehicles += prize.Type == "BestKeyPrizeItem" ? 1 : 0;
  EXPECT_EQ(vehicles, 1) << "one best prize, a vehicle while there are vehicles to win";
  EXPECT_EQ(popup->KeyCount(), 3);
  EXPECT_FALSE(Shown(popup->MoreKeysButton()));
  EXPECT_FALSE(Shown(popup->LoseItButton()));

  const int32_t before = Coins();
  // Uses up the three keys the popup starts with, so the tap after the loop meets an empty key
  // count.
  for (int i = 0; i < 3; ++i) TapChest(chests[static_cast<size_t>(i)]);
  EXPECT_EQ(popup->OpenCount(), 3);
  EXPECT_EQ(popup->KeyCount(), 0);
  TapChest(chests[3]);
  EXPECT_FALSE(chests[3]->IsOpen()) << "no key left for a fourth chest";
  EXPECT_FALSE(chests[0]->ChestGraphic()->ActiveSelf()) << "an open chest shows its prize, not the chest";

  // The third chest was opened about four frames before the fourth tap ended.
  world.Step(1.25f);
  // The waits run from the third chest: 1.25 s is short of the 1.5 s, and another 0.3 s passes it.
  EXPECT_FALSE(Shown(popup->MoreKeysButton())) << "the offer waits 1.5 s after the last key";
  world.Step(0.3f);
  EXPECT_TRUE(Shown(popup->MoreKeysButton()));
  EXPECT_FALSE(Shown(popup->LoseItButton()));
  // The lose-it button is due about 3.5 s after the last key. By here 1.25 + 0.3 + 1.6 = 3.15 s
  // have gone by, and the next 0.5 s brings it to 3.65 s.
  world.Step(1.6f);
  EXPECT_FALSE(Shown(popup->LoseItButton())) << "and the lose-it button 2 s after the offer";
  world.Step(0.5f);
  EXPECT_TRUE(Shown(popup->LoseItButton()));
  // Checked this late because a chest's coins fly first and are added when they land.
  EXPECT_EQ(Coins(), before + CoinsIn(*popup, {0, 1, 2})) << "the coins of the open chests have landed";

  // Without a video network the game's stand-in grants the video at once.
  Tap("MoreKeysButton");
  EXPECT_EQ(popup->KeyCount(), 3);
  EXPECT_FALSE(Shown(popup->MoreKeysButton()));
  EXPECT_FALSE(Shown(popup->LoseItButton()));
  // The chest that refused to open before is tapped again, which shows that the first tap left it
  // usable.
  TapChest(chests[3]);
  EXPECT_TRUE(chests[3]->IsOpen()) << "the new keys open chests";
  EXPECT_EQ(popup->KeyCount(), 2);
}

TEST_F(Rewards, OpeningAllNineChestsPaysEveryPrizeAndClosesThePopup) {
  BootToMenu();
  auto* popup = Korvo::PopupService::Show<ChestsPopupView>(false);
  ASSERT_NE(popup, nullptr);
  world.StepFrames(2);
  std::vector<ChestItem*> chests = popup->Chests();
  std::string best;
  std::vector<int> coinChests;
  for (int i = 0; i < 9; ++i) {
    const KeyPrizeCreator& prize = popup->Prizes()[static_cast<size_t>(i)];
    // The data holds a pointer to the catalogue's item, so any_cast gives a pointer to that
    // pointer and has to be followed twice.
    if (const auto* item = std::any_cast<VehicleItemData*>(&prize.Data)) best = (*item)->ID();
    else coinChests.push_back(i);
  }
  ASSERT_FALSE(best.empty());
  // The best prize must be a vehicle the player lacks, or owning it at the end would prove
  // nothing.
  ASSERT_FALSE(PlayerData::Customization().IsCollected(best));
  const int32_t prizeCoins = CoinsIn(*popup, coinChests);
  EXPECT_EQ(prizeCoins, 2300) << "50, 50, 100, 100, 250, 250, 500 and 1000";
  const int32_t before = Coins();
  // The popup is destroyed when it closes, and a plain pointer could not tell. The reference turns
  // false then, which makes it the thing to test after the last chest.
  Engine::Ref<ChestsPopupView> alive(popup);
  for (int round = 0; round < 3; ++round) {
    // Round 0 opens chests 0 to 2, round 1 chests 3 to 5 and round 2 chests 6 to 8.
    for (int i = 0; i < 3; ++i) TapChest(chests[static_cast<size_t>(round * 3 + i)]);
    // Keys are fetched after the first two rounds only, as nine chests need three sets of three.
    // The 1.9 s cover the 1.5 s after which the offer appears.
    if (round < 2) {
      world.Step(1.9f);
      Tap("MoreKeysButton");
    }
  }
  EXPECT_EQ(popup->OpenCount(), 9);
  // The popup closes by itself 1.5 s after the last chest: it is still there after 1.3 s and gone
  // after 1.7 s.
  world.Step(1.3f);
  EXPECT_TRUE(alive) << "the popup stays 1.5 s after the last chest";
  EXPECT_FALSE(Shown(popup->MoreKeysButton())) << "nothing left to offer keys for";
  world.Step(0.4f);
  EXPECT_FALSE(alive);
  EXPECT_TRUE(Korvo::PopupService::GetPopups().empty());
  EXPECT_EQ(Coins(), before + prizeCoins);
  EXPECT_EQ(PlayerData::Customization().SelectedVehicleID().value_or(""), best) << "the best prize is driven from now on";
  EXPECT_TRUE(PlayerData::Customization().IsCollected(best));
}

}  // namespace

namespace {

TEST_F(Rewards, CoinsStillInTheAirWhenThePopupClosesArePaidAllTheSame) {
  BootToMenu();
  auto* popup = Korvo::PopupService::Show<ChestsPopupView>(false);
  ASSERT_NE(popup, nullptr);
  world.StepFrames(2);
  // Looks for the first chest that holds coins. The search ends within the nine, as just one of
  // them holds the best prize.
  int chest = 0;
  while (popup->Prizes()[static_cast<size_t>(chest)].Type != "CurrencyKeyPrizeItem") ++chest;
  const int32_t prize = CoinsIn(*popup, {chest});
  const int32_t before = Coins();
  TapChest(popup->Chests()[static_cast<size_t>(chest)]);
  // Makes sure that the popup really is closed during the flight; with the coins already landed
  // the rest would test nothing.
  EXPECT_LT(Coins(), before + prize) << "the coins are on their way";
  Korvo::PopupService::Close();
  world.StepFrames(2);
  EXPECT_EQ(Coins(), before + prize);
  // Long enough for the flight to have ended, so a second payment on landing would show up here.
  world.Step(1.5f);
  EXPECT_EQ(Coins(), before + prize) << "and paid once";
}

TEST_F(Rewards, WinningTheTreasureVehicleInAChestChoosesANewTreasure) {
  // Every vehicle but the jeep owned: the jeep is both the treasure and the best prize.
  for (VehicleItemData* item : VehiclesDataManager::Instance().GetItems())
    if (item->ID() != "Jeep") PlayerData::Customization().AddVehicle(item->ID());
  // The other vehicles are given before the game starts, because the treasure is chosen from those
  // still missing when the manager first looks.
  BootToMenu();
  DeserveTreasureManager* treasures = DeserveTreasureManager::Instance();
  ASSERT_NE(treasures->GetTreasureData(), nullptr);
  ASSERT_EQ(treasures->GetTreasureData()->ID(), "Jeep");
  // A bar that is partly filled, so that the drop to 0 below can be seen.
  treasures->SetCount(30);

  auto* popup = Korvo::PopupService::Show<ChestsPopupView>(false);
  ASSERT_NE(popup, nullptr);
  world.StepFrames(2);
  int best = -1;
  for (int i = 0; i < 9; ++i)
    if (popup->Prizes()[static_cast<size_t>(i)].Type == "BestKeyPrizeItem") best = i;
  ASSERT_GE(best, 0);
  // The vehicle is won past the treasure manager, which must still notice that its own treasure is
  // now owned and choose again.
  TapChest(popup->Chests()[static_cast<size_t>(best)]);
  EXPECT_EQ(PlayerData::Customization().SelectedVehicleID().value_or(""), "Jeep");
  EXPECT_EQ(treasures->Record().Count(), 0) << "a new treasure with an empty bar";
  EXPECT_EQ(treasures->GetTreasureData(), nullptr) << "with every vehicle owned there is none to earn";
}

TEST_F(Rewards, AWonLevelWithAFullSetOfKeysOpensTheChestsThenTheSuccessPopup) {
  // Set before booting, so the level starts and ends with the full set and nothing has to be
  // picked up on the way.
  PlayerData::Collected().SetKey(GameConfiguration::Instance().KeyTotalCount());
  BootToMenu();
  auto* keys = Engine::FindObjectOfType<KeyCollector>();
  ASSERT_NE(keys, nullptr);
  Tap("PlayButton");
  ASSERT_NE(dynamic_cast<HUDPlayState*>(wrapper->HUD()->State()), nullptr);
  EXPECT_EQ(keys->LitCount(), 3) << "the keys held light up on the play screen";

  // The level plays itself to the finish while the world is stepped; the limit keeps the test from
  // hanging if the chests never come.
  ASSERT_TRUE(world.StepUntil([] { return Engine::FindObjectOfType<ChestsPopupView>() != nullptr; }, 120))
      << "the chests after the finish";
  EXPECT_EQ(Engine::FindObjectOfType<SuccessPopupView>(), nullptr) << "the chests come first";
  EXPECT_EQ(PlayerData::Collected().Key(), 0) << "the keys are spent on opening the chests";
  // A copy taken now, since the success popup must show these numbers later even though a chest
  // may have rebuilt the truck in between.
  const LevelCompletedData level = wrapper->Game()->CompletedData();
  auto* chests = Engine::FindObjectOfType<ChestsPopupView>();
  // The best prize among the three: the finished level's truck is rebuilt as the vehicle won.
  std::vector<int> picks;
  for (int i = 0; i < 9; ++i)
    if (chests->Prizes()[static_cast<size_t>(i)].Type == "BestKeyPrizeItem") picks.push_back(i);
  // Fills up to three with the lowest chests that are not the best one: with the best in chest 5
  // the picks are 5, 0 and 1, and with the best in chest 0 they are 0, 1 and 2.
  for (int i = 0; picks.size() < 3; ++i)
    if (i != picks.front()) picks.push_back(i);
  for (int i : picks) TapChest(chests->Chests()[static_cast<size_t>(i)]);
  EXPECT_EQ(chests->OpenCount(), 3);
  // The wait is built from the popup's own delays plus half a second, so it follows if those are
  // changed.
  world.Step(ChestsPopupView::kAfterLastKey + ChestsPopupView::kLoseItDelay + 0.5f);
  Tap("LoseItButton");

  world.StepFrames(2);
  EXPECT_EQ(Engine::FindObjectOfType<ChestsPopupView>(), nullptr);
  auto* success = Engine::FindObjectOfType<SuccessPopupView>();
  ASSERT_NE(success, nullptr) << "the success popup follows the chests";
  // The figures must be those of the finished level, without the coins won from the chests.
  EXPECT_EQ(success->Coins(), level.coin);
  EXPECT_EQ(success->Stones(), level.stone);
  ASSERT_TRUE(world.StepUntil([] { return ShownButton("NextButton") != nullptr; }, 10));
  Tap("NextButton");
  ASSERT_TRUE(world.StepUntil([&] { return dynamic_cast<HUDMenuState*>(wrapper->HUD()->State()) != nullptr; }, 10));
  // The game was booted at level 2, and going through both popups must count as one level won, not
  // two.
  EXPECT_EQ(PlayerData::Level().NumberOf(), 3);
  world.StepFrames(1);
  Tap("PlayButton");
  // Keys are spent as a set, so the row has to start dark again.
  EXPECT_EQ(keys->LitCount(), 0) << "the spent keys are dark on the next level";
}

TEST_F(Rewards, AKeyPickedUpLightsTheNextKeyOfTheRow) {
  BootToMenu();
  auto* keys = Engine::FindObjectOfType<KeyCollector>();
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(keys->LitCount(), 0);
  // The count is set before the message is published, so the row finds 2 when it hears of it. The
  // message carries no number here, and it needs a later frame to arrive.
  PlayerData::Collected().SetKey(2);
  MessageAggregator::Instance().Publish(KeyMessage{});
  world.StepFrames(2);
  EXPECT_EQ(keys->LitCount(), 2);
}

// The success popup's treasure bar, fed with a level's stones.
class TreasureBar : public Rewards {
 protected:
  // The order matters: the count is set before the popup is shown, and the listener is added
  // before Initialize starts the stones, so a bar that fills cannot be missed. Initialize is what
  // hands over the level's coins and stones; Show alone does not.
  SuccessPopupView* Open(int32_t stored, int32_t coins, int32_t stones) {
    BootToMenu();
    treasures = DeserveTreasureManager::Instance();
    treasures->SetCount(stored);
    total = GameConfiguration::Instance().SuccessTreasureProgress();
    auto* popup = Korvo::PopupService::Show<SuccessPopupView>(false);
    // A fill reported without a creator is noted as "?", so it still shows up in the list and
    // fails the comparison.
    popup->FillCompleted.Add([this](TreasureCreator* creator) { filled.push_back(creator ? creator->CurrentID() : "?"); });
    popup->Initialize(coins, stones);
    return popup;
  }
  static std::string Percent(SuccessPopupView* popup) {
    return popup->TreasureBar()->GetTransform()->Find("Track/Percent")->GetGameObject()->GetComponent<Engine::UI::Text>()->GetText();
  }
  DeserveTreasureManager* treasures = nullptr;
  int32_t total = 0;
  std::vector<std::string> filled;
};

TEST_F(TreasureBar, StonesFlyIntoTheBarAndTheNeedleFollowsWhileItIsNotFull) {
  SuccessPopupView* popup = Open(0, 20, 25);
  ASSERT_NE(popup->TreasureItem(), nullptr);
  EXPECT_TRUE(popup->TreasureBar()->GetGameObject()->ActiveInHierarchy());
  // The count and the picture run apart: all 25 stones are in the record before the first has
  // landed, while the bar still reads 0%. Closing the popup early therefore loses no stones.
  EXPECT_EQ(treasures->Count(), 25) << "the level's stones count towards the treasure at once";
  EXPECT_EQ(Percent(popup), "0%");
  EXPECT_FALSE(popup->GetChanceBar()->GetGameObject()->ActiveSelf()) << "the needle waits for the stones";
  world.Step(1.5f);
  // Whole-number division drops the fraction: with a total of 60, for example, 2500 / 60 would
  // read as 41%.
  EXPECT_EQ(Percent(popup), std::to_string(25 * 100 / total) + "%");
  // Half a second after the last stone.
  world.Step(0.5f);
  // The needle must have appeared by 2 s, after the flight and the half second that follows it.
  EXPECT_TRUE(popup->GetChanceBar()->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(popup->IsUnlocked());
  EXPECT_TRUE(filled.empty());
}

TEST_F(TreasureBar, AFullBarOffersTheTreasureInsteadOfTheNeedle) {
  // Starts 10 short and adds 15, so the bar fills before the last stones are in and 5 are left
  // over.
  SuccessPopupView* popup = Open(GameConfiguration::Instance().SuccessTreasureProgress() - 10, 20, 15);
  // Read before the bar is full, to compare with the creator that the popup reports.
  const std::string id = treasures->GetTreasureData()->ID();
  world.Step(1.8f);
  EXPECT_TRUE(popup->IsUnlocked());
  // One entry in the list also means that the fill is reported once, though stones go on arriving
  // after the bar is full.
  EXPECT_EQ(filled, std::vector<std::string>{id});
  EXPECT_FALSE(popup->TreasureBar()->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(popup->GetChanceBar()->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(Shown(popup->TreasureButton()));
  EXPECT_FALSE(Shown(popup->LostItButton())) << "losing it is offered a little later";
  EXPECT_FALSE(Shown(popup->NextButton()));
  world.Step(2.2f);
  EXPECT_TRUE(Shown(popup->LostItButton()));
  // The count runs on past the total, as total - 10 + 15 gives total + 5; filling the bar does not
  // cut it or reset it.
  EXPECT_EQ(treasures->Count(), total + 5);
}

TEST_F(TreasureBar, NoTreasureMeansNoBarAndNoStoneFlight) {
  // All vehicles are owned before the manager is first asked for, so it starts without a treasure.
  for (VehicleItemData* item : VehiclesDataManager::Instance().GetItems()) PlayerData::Customization().AddVehicle(item->ID());
  SuccessPopupView* popup = Open(0, 20, 25);
  EXPECT_EQ(popup->TreasureItem(), nullptr);
  EXPECT_FALSE(popup->TreasureBar()->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(popup->GetChanceBar()->GetGameObject()->ActiveSelf()) << "the needle comes at once";
  // The level brought 25 stones, but without a treasure they are not counted.
  EXPECT_EQ(treasures->Count(), 0);
}

}  // namespace

namespace {

// A level won with the treasure's bar one stone short, played through the screens.
class TreasureFlow : public Rewards {
 protected:
  // Any number above 0 would do, as the bar is left one stone short.
  static constexpr int kCarried = 4;
  // Plays level 2 to its success popup.
  SuccessPopupView* PlayToSuccess() {
    BootToMenu();
    treasures = DeserveTreasureManager::Instance();
    // Noted before the level is played, because a new treasure takes its place in the record once
    // this one is taken or lost.
    id = treasures->GetTreasureData()->ID();
    treasures->SetCount(GameConfiguration::Instance().SuccessTreasureProgress() - 1);
    // What the level hands the popup is the stones the truck still holds when it
    // completes; a few are kept back for it, whatever the building took.
    wrapper->Game()->LevelCompleting.Add([](LevelCompletingEventArgs&) {
      if (StoneInventory* stones = InventorySystem::Instance()->Get<StoneInventory>())
        if (stones->Count() == 0) stones->Enqueue(std::vector<StoneData>(kCarried));
    });
    // The listener has to be in place before play begins, as the level then runs to its end
    // without further taps.
    Tap("PlayButton");
    // Answers null when the popup does not come in time. The callers check for it, as ASSERT
    // cannot be used in a function that returns a value.
    if (!world.StepUntil([] { return Engine::FindObjectOfType<SuccessPopupView>() != nullptr; }, 120)) return nullptr;
    return Engine::FindObjectOfType<SuccessPopupView>();
  }
  DeserveTreasureManager* treasures = nullptr;
  std::string id;
};

TEST_F(TreasureFlow, TakingTheTreasureForAVideoGivesTheVehicleAndGoesOn) {
  // The admin mode lets rewarded offers through without a video network.
  PlayerData::SettingsData().SetAdminMode(true);
  SuccessPopupView* popup = PlayToSuccess();
  ASSERT_NE(popup, nullptr);
  // The bar lacks one stone, so a level that hands over none would never unlock the treasure; this
  // tells that case from a fault in the popup.
  ASSERT_GT(popup->Stones(), 0);
  ASSERT_TRUE(world.StepUntil([&] { return popup->IsUnlocked(); }, 5));
  // The play state stays in charge while the popup is open and remembers which treasure was
  // unlocked.
  auto* state = dynamic_cast<HUDPlayState*>(wrapper->HUD()->State());
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->TreasureID(), id);
  ASSERT_TRUE(world.StepUntil([] { return ShownButton("TreasureButton") != nullptr; }, 2));
  Tap("TreasureButton");
  EXPECT_EQ(PlayerData::Customization().SelectedVehicleID().value_or(""), id);
  EXPECT_TRUE(PlayerData::Customization().IsCollected(id));
  EXPECT_EQ(treasures->Record().Count(), 0) << "a new treasure";
  // The vehicle just taken is owned now, so it can't be chosen a second time.
  EXPECT_NE(treasures->Record().ID(), id);
  // Taking the treasure leads on to the menu by itself; the test taps no next button.
  ASSERT_TRUE(world.StepUntil([&] { return dynamic_cast<HUDMenuState*>(wrapper->HUD()->State()) != nullptr; }, 10));
  EXPECT_EQ(PlayerData::Level().NumberOf(), 3);
}

TEST_F(TreasureFlow, LosingTheTreasureChoosesAnotherOneAndGoesOn) {
  SuccessPopupView* popup = PlayToSuccess();
  ASSERT_NE(popup, nullptr);
  ASSERT_GT(popup->Stones(), 0);
  ASSERT_TRUE(world.StepUntil([&] { return popup->IsUnlocked(); }, 5));
  // This button comes later than the one for taking the treasure, so the wait is given a higher
  // limit than in the test above.
  ASSERT_TRUE(world.StepUntil([] { return ShownButton("LostItButton") != nullptr; }, 3));
  Tap("LostItButton");
  // Losing the treasure empties the bar just as taking it does, but the vehicle stays unowned.
  EXPECT_FALSE(PlayerData::Customization().IsCollected(id));
  EXPECT_EQ(treasures->Record().Count(), 0);
  ASSERT_TRUE(world.StepUntil([&] { return dynamic_cast<HUDMenuState*>(wrapper->HUD()->State()) != nullptr; }, 10));
  // The level counts as won either way.
  EXPECT_EQ(PlayerData::Level().NumberOf(), 3);
}

}  // namespace
