// What the player sees of a road pickup on the play screen: its icons pop up where it
// was picked up, fly to the counter it adds to, and the counter counts them as they land.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/pool/PoolManager.h"
#include "framework/ui/accessory/CounterText.h"
#include "game/core/Wrapper.h"
#include "game/data/CollectedPrefsData.h"
#include "game/data/PlayerData.h"
#include "game/items/InventorySystem.h"
#include "game/items/PickupCollected.h"
#include "game/items/StoneInventory.h"
#include "game/items/effects/CollectText.h"
#include "game/items/effects/ParticleManager.h"
#include "game/screens/MenuHUD.h"
#include "game/screens/PlayHUD.h"
#include "game/screens/popups/ResultPopups.h"
#include "game/screens/widgets/UIButton.h"
#include "game/screens/collect/CollectFlights.h"
#include "game/screens/collect/PickupFlights.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector2.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"
#include "support/game/GameWorld.h"

using namespace Korvo::Blockhaul;
using Kind = PickupCollectedEventArgs::Kind;
using UI_Counter = Korvo::UI::Accessory::CounterText;

namespace {

// Level 3 driven straight down the middle lane: a row of stones at 25 m, five coins from
// 36 m, a gold bar at 109 m and five more coins from 130 m.
class PickupFlightsInGame : public ::testing::Test {
 protected:
  // The order matters: the play screen must already listen when the fixture adds its own handler,
  // so that each recorded counter value is the one left after the screen has handled the pickup.
  // The checks stop a test early instead of letting it use a null screen.
  void SetUp() override {
    ASSERT_NE(::Testing::BootToMenuAtLevel(world, 3), nullptr);
    ::Testing::TapPlay(world);
    // After the play screen's listener, which began listening as the run started.
    _token = PickupCollected().Add([this](const PickupCollectedEventArgs& args) { OnPickup(args); });
    hud = Engine::FindObjectOfType<PlayHUD>();
    ASSERT_NE(hud, nullptr);
    flights = hud->Flights();
    ASSERT_NE(flights, nullptr);
    ASSERT_TRUE(flights->IsListening());
  }
  // The handler captures this fixture, while the event lives outside it. Left registered, it would
  // be called on a destroyed object by a later pickup.
  void TearDown() override { PickupCollected().Remove(_token); }

  // Frames until `pred` holds, at most `seconds` of them.

  // The pill a counter stands in, as a rectangle of window pixels.
  static bool InsidePill(UI_Counter* counter, Engine::Vector3 point) {
    // The counter's parent must be a RectTransform for this cast to hold. Corners 0 and 2 are
    // opposite ones, used as the lower and upper bounds, and points on the edge count as inside.
    auto* pill = static_cast<Engine::UI::RectTransform*>(counter->GetTransform()->Parent());
    Engine::Vector3 corners[4];
    pill->GetWorldCorners(corners);
    return point.x >= corners[0].x && point.x <= corners[2].x && point.y >= corners[0].y && point.y <= corners[2].y;
  }

  // One pickup as it was at its moment. Camera and counter both move on, so neither value could be
  // worked out later.
  struct Seen {
    PickupCollectedEventArgs args;
    Engine::Vector3 screen;   // where the camera saw the pickup
    int32_t counterThen = 0;  // the counter's target just after it paid out
  };
  void OnPickup(const PickupCollectedEventArgs& args) {
    Seen seen{args, Engine::Camera::Main()->WorldToScreenPoint(args.position), 0};
    // Kinds other than Coin are read from the stone counter.
    seen.counterThen = (args.kind == Kind::Coin ? hud->CoinCollector() : hud->StoneCollector())->Value();
    pickups.push_back(seen);
  }
  // How far an icon may have drifted from its start in its first frames, in window pixels.
  float Spread() const { return PickupFlights::kIconSpread * flights->GetTransform()->LossyScale().x; }
  // Counts events, not amounts: a gold bar worth 250 adds one, just like a single coin.
  size_t Count(Kind kind) const {
    size_t n = 0;
    for (const Seen& s : pickups) n += s.args.kind == kind;
    return n;
  }
  // An amount of 0 matches any amount. The pointer leads into the vector, so the next recorded
  // pickup may invalidate it; copy the entry before stepping the world further. Null means there
  // is no match yet.
  const Seen* First(Kind kind, int32_t amount = 0) const {
    for (const Seen& s : pickups)
      if (s.args.kind == kind && (amount == 0 || s.args.amount == amount)) return &s;
    return nullptr;
  }

  ::Testing::TestWorld world;
  PlayHUD* hud = nullptr;
  PickupFlights* flights = nullptr;
  std::vector<Seen> pickups;

 private:
  Engine::Event<const PickupCollectedEventArgs&>::Token _token = 0;
};

TEST_F(PickupFlightsInGame, ACoinFliesFromWhereItWasPickedUpToTheCoinCounterWhichCountsItOnLanding) {
  // Read before the truck reaches a coin, as the base for both the balance and the counter.
  const int32_t before = PlayerData::Collected().Coin();
  ASSERT_TRUE(world.StepUntil([&] { return First(Kind::Coin) != nullptr; }, 8)) << "the truck passes the first coin";
  // Copied, since more coins are recorded while this one is followed.
  const Seen coin = *First(Kind::Coin);
  ASSERT_EQ(coin.args.amount, 1) << "a coin is worth the first coin upgrade";
  EXPECT_EQ(PlayerData::Collected().Coin(), before + 1) << "the balance is credited at once";
  // Balance and counter part here on purpose: the balance already holds the coin, while the
  // counter still shows the old number until the icon lands.
  EXPECT_EQ(coin.counterThen, before) << "the counter waits for the icon";
  ASSERT_TRUE(world.StepUntil([&] { return !flights->Flying(Kind::Coin).empty(); }, 0.3f)) << "its icon pops up";
  ASSERT_EQ(flights->Flying(Kind::Coin).size(), 1u);
  Engine::Ref<CollectedBehaviour> icon(flights->Flying(Kind::Coin)[0]);
  const Engine::Vector3 start = icon->GetTransform()->Position();
  // Only x and y are compared, within the distance an icon may drift from its start.
  EXPECT_LE(Engine::Vector2(start.x - coin.screen.x, start.y - coin.screen.y).Magnitude(), Spread())
      << "the icon pops up where the coin was seen";

  UI_Counter* counter = hud->CoinCollector();
  // The limit of 2 s leaves room beyond the flight time.
  EXPECT_TRUE(world.StepUntil([&] { return !icon->IsFlying(); }, 2)) << "it lands within the flight's 1.2 s";
  EXPECT_TRUE(InsidePill(counter, icon->GetTransform()->Position())) << "it lands on the coin counter";
  EXPECT_FALSE(icon->GetGameObject()->ActiveSelf()) << "landed, it waits in the pool";
  // At least, not exactly, because other coins of the same row may have landed by now.
  EXPECT_GE(counter->Value(), before + 1) << "the counter counts the landed coin";
  auto* collector = counter->GetTransform()->Parent()->GetGameObject()->GetComponent<UICollector>();
  ASSERT_NE(collector, nullptr);
  EXPECT_TRUE(world.StepUntil([&] { return collector->IsShaking(); }, 0.2f)) << "the counter shakes as its number moves";

  world.Step(3.0f);
  // Three more seconds let the rest of the row land and the shown number catch up with its target,
  // so here equality can be asked for.
  EXPECT_EQ(counter->DisplayedValue(), PlayerData::Collected().Coin()) << "every coin of the row landed";
  EXPECT_EQ(flights->Pending(Kind::Coin), 0);
}

TEST_F(PickupFlightsInGame, StonesFlyToTheStoneCounterWhichEndsAtTheCountTheTruckCarries) {
  ASSERT_TRUE(world.StepUntil([&] { return Count(Kind::Stone) > 0; }, 6)) << "the truck drives into the stones";
  world.Step(0.3f);
  auto* stones = InventorySystem::Instance()->Get<StoneInventory>();
  UI_Counter* counter = hud->StoneCollector();
  EXPECT_FALSE(flights->Flying(Kind::Stone).empty()) << "the stones are on their way";
  // One stone is pending for each pickup event seen so far, so none has landed after 0.3 s.
  EXPECT_EQ(flights->Pending(Kind::Stone), static_cast<int32_t>(Count(Kind::Stone)));
  EXPECT_LT(counter->Value(), stones->Count()) << "the counter has not counted them yet";

  world.Step(2.5f);
  EXPECT_TRUE(flights->Flying(Kind::Stone).empty());
  // Value is the target and DisplayedValue the number on show; both must have reached the
  // inventory's count.
  EXPECT_EQ(counter->Value(), stones->Count()) << "landed, the counter shows what the inventory counts";
  EXPECT_EQ(counter->DisplayedValue(), stones->Count());
}

TEST_F(PickupFlightsInGame, ARetryWhileStonesAreInTheAirLeavesNoneForTheNextRun) {
  ASSERT_TRUE(world.StepUntil([&] { return Count(Kind::Stone) > 0; }, 6));
  world.Step(0.2f);
  // Without icons in the air the retry would prove nothing, so the test stops here if there are
  // none.
  ASSERT_FALSE(flights->Flying(Kind::Stone).empty());
  ::Testing::TapButton(world, hud->PauseButton()->Button());
  auto* retry = Engine::FindObjectOfType<PausePopupView>();
  ASSERT_NE(retry, nullptr);
  ::Testing::TapButton(world, retry->RetryButton()->Button());
  // Checked straight after the tap, before the menu returns: the icons must not finish their
  // flight during the reload.
  EXPECT_TRUE(flights->Flying(Kind::Stone).empty()) << "the icons go with the run";
  ASSERT_TRUE(world.StepUntil([] { return Engine::FindObjectOfType<MenuHUD>()->Visibility(); }, 10));
  world.StepFrames(1);
  ::Testing::TapPlay(world);
  world.Step(1.0f);
  auto* stones = InventorySystem::Instance()->Get<StoneInventory>();
  // A share left over from the abandoned run would show up here as pending, or below as a counter
  // above the inventory.
  EXPECT_EQ(flights->Pending(Kind::Stone), 0);
  EXPECT_EQ(hud->StoneCollector()->Value(), stones->Count()) << "the new run counts its own stones only";
}

TEST_F(PickupFlightsInGame, AGoldBarShowsAPlus250LabelRisingAndItsCoinsLandAsTenShares) {
  // The amount is needed to pick out the bar, because the single coins from 36 m on are met first
  // and are of the same kind.
  ASSERT_TRUE(world.StepUntil([&] { return First(Kind::Coin, 250) != nullptr; }, 20)) << "the truck passes the gold bar";

  // The pool also holds labels that are not in use, so only an active one is taken.
  CollectText* label = nullptr;
  for (Korvo::IPooledItem* item : ParticleManager::Instance()->Pool()->PooledObjects("CollectText"))
    if (item->GetGameObject()->ActiveSelf()) label = dynamic_cast<CollectText*>(item);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Text(), "+250");
  // Taken before the step, to have a height to measure the rise against.
  const float y0 = label->GetTransform()->Position().y;
  world.Step(0.4f);
  std::vector<CollectedBehaviour*> icons = flights->Flying(Kind::Coin);
  // 250 splits evenly into ten shares of 25, so the last icon has no remainder to carry. After 0.4
  // s all ten are out and none has landed.
  ASSERT_EQ(icons.size(), 10u);
  int32_t carried = 0;
  for (CollectedBehaviour* icon : icons) carried += icon->Amount();
  EXPECT_EQ(carried, 250) << "ten icons of 25";
  EXPECT_GT(label->GetTransform()->Position().y, y0 + 0.3f) << "the label rises";
  // The ratio is passed in explicitly, 540 / 960 = 0.5625. Viewport coordinates run from 0 to 1
  // across the screen, which gives the bounds checked below.
  const Engine::Vector3 seen =
      Engine::Camera::Main()->WorldToViewportPoint(label->GetTransform()->Position(), 540.0f / 960.0f);
  EXPECT_GT(seen.z, 0.0f) << "in front of the camera";
  EXPECT_TRUE(seen.x > 0 && seen.x < 1 && seen.y > 0 && seen.y < 1) << "on the screen";

  // Noted while the bar's ten icons exist. The next row needs only five, so landed icons are
  // enough for it and the number must not grow.
  const size_t made = flights->IconsMade(Kind::Coin);
  world.Step(1.5f);
  EXPECT_EQ(flights->Pending(Kind::Coin), 0);
  EXPECT_EQ(hud->CoinCollector()->Value(), PlayerData::Collected().Coin()) << "the counter counts to the balance";
  // The next row of coins flies on icons that have landed before.
  ASSERT_TRUE(world.StepUntil([&] { return Count(Kind::Coin) >= 11; }, 6)) << "the last row of coins";
  // Eleven coin events are five coins, the bar and the next row's five. The extra time lets the
  // last flights start and land before the icons are counted again.
  world.Step(1.5f);
  EXPECT_EQ(flights->IconsMade(Kind::Coin), made) << "flights reuse their icons";
}

}  // namespace
