/*
 * Tries the small screen widgets one at a time, each in a world of its own with just the objects
 * it needs. A test builds the widget, sets its elements, presses it or steps the time, and then
 * reads back what the player would see: texts, colours, positions and visibility. Widgets that
 * depend on their elements from the start are put together inside Built, so that their first frame
 * already has them. Rewarded and Bar bundle such a build with a record of the events raised, and
 * they need the world to exist before them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/advertisement/IAdvertisement.h"
#include "game/shared/GameConfiguration.h"
#include "game/screens/widgets/ChanceBar.h"
#include "game/screens/widgets/ImageProgress.h"
#include "game/screens/widgets/MultiplierButton.h"
#include "game/screens/widgets/RewardedButton.h"
#include "game/screens/widgets/StarBurst.h"
#include "game/screens/widgets/SwitchButton.h"
#include "game/screens/widgets/ToggleGraphicSwap.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "support/TestWorld.h"

using namespace Korvo::Blockhaul;

namespace {

Engine::GameObject* Rect(const std::string& name, Engine::Transform* parent = nullptr) {
  return Engine::GameObject::CreateWith<Engine::UI::RectTransform>(name, parent);
}

// Builds with the creation steps held back until the elements are set, as a template does.
template <class F>
void Built(F&& build) {
  // Works on the current runtime, so the tests create their TestWorld before they call this.
  Engine::Runtime::Current().BeginConstruction();
  build();
  Engine::Runtime::Current().EndConstruction();
}

// A rewarded button with its parts and a click counter. The click handler keeps a pointer to this
// object, so it must stay where it was built and not be copied or moved.
struct Rewarded {
  Rewarded() {
    Built([&] {
      Engine::GameObject* go = Rect("Rewarded");
      go->AddComponent<Engine::UI::Button>();
      Engine::UI::Text* label = Rect("Label", go->GetTransform())->AddComponent<Engine::UI::Text>();
      (void)label;
      time = Rect("Time", go->GetTransform())->AddComponent<Engine::UI::Text>();
      lock = Rect("Lock", go->GetTransform())->AddComponent<Engine::UI::Image>();
      button = go->AddComponent<RewardedButton>();
      button->SetTimeText(time);
      button->SetLockImage(lock);
    });
    button->Click.Add([this] { ++clicks; });
  }
  // Reads the engine button underneath, which is what decides whether a press gets through.
  bool Pressable() const { return button->Button()->IsInteractable(); }
  RewardedButton* button = nullptr;
  Engine::UI::Text* time = nullptr;
  Engine::UI::Image* lock = nullptr;
  int clicks = 0;
};

// A rewarded-video service in the scene whose readiness a test sets.
class TestAdverts : public Engine::Behaviour, public Korvo::Advertisement::IAdvertisement {
 public:
  // The only thing the tests change. The other members are here to satisfy the interface, and the
  // events are never raised.
  bool ready = false;
  Engine::Event<IAdvertisement*>& Initialized() override { return _initialized; }
  Engine::Event<Korvo::Advertisement::RewardRequestPtr>& RewardedVideoAdShowed() override { return _showed; }
  Engine::Event<Korvo::Advertisement::RewardedResult, Korvo::Advertisement::RewardRequestPtr>& RewardedVideoAdResult()
      override {
    return _result;
  }
  bool IsRewardedVideoReady() override { return ready; }
  void Init() override {}
  void LoadRewardedVideo() override {}
  void ShowRewardedVideo(Korvo::Advertisement::RewardRequestPtr) override {}

 private:
  Engine::Event<IAdvertisement*> _initialized;
  Engine::Event<Korvo::Advertisement::RewardRequestPtr> _showed;
  Engine::Event<Korvo::Advertisement::RewardedResult, Korvo::Advertisement::RewardRequestPtr> _result;
};

// Without a video the countdown runs to its end and begins again, and the button never opens.
TEST(RewardedButton, StaysLockedWithoutAVideoAndCountsRound) {
  Testing::TestWorld world;  // no advertisement manager: the placeholder never has a video
  Rewarded r;
  const float interval = GameConfiguration::Instance().RewardedButtonInterval();
  // The interval comes from the configuration, so this guards the 1.5-second step below, which
  // must end within the first round.
  ASSERT_GT(interval, 1.5f);
  EXPECT_TRUE(r.button->IsLocked());
  EXPECT_FALSE(r.Pressable());
  EXPECT_TRUE(r.lock->Enabled());
  EXPECT_EQ(r.time->GetText(), std::to_string(static_cast<int>(interval)));

  r.button->SetEnabled(true);
  EXPECT_FALSE(r.Pressable()) << "enabling a locked button does nothing";
  // Pressed directly on the engine button, which ignores it while it is not interactable.
  r.button->Button()->Press();
  EXPECT_EQ(r.clicks, 0);

  world.Step(1.5f);
  EXPECT_TRUE(r.button->IsLocked());
  // The label cuts the fraction off: 3.5 seconds left would show as 3.
  EXPECT_EQ(r.time->GetText(), std::to_string(static_cast<int>(r.button->Countdown())));
  // The bound is 1.4 and not 1.5 to leave room for a few frames.
  EXPECT_LT(r.button->Countdown(), interval - 1.4f);
  // Together with the first step this is 1.5 seconds more than one interval, so a countdown that
  // did not start again would no longer be above zero.
  world.Step(interval);
  EXPECT_GT(r.button->Countdown(), 0.0f) << "the countdown starts again at the interval";
  EXPECT_TRUE(r.button->IsLocked());
}

TEST(RewardedButton, UnlocksWhileAVideoIsReadyAndLocksOnEveryPress) {
  Testing::TestWorld world;
  // The service is in the scene before the button is built, and it starts without a video.
  auto* adverts = Engine::GameObject::Create("Adverts")->AddComponent<TestAdverts>();
  Rewarded r;
  world.StepFrames(2);
  EXPECT_TRUE(r.button->IsLocked());

  adverts->ready = true;
  world.StepFrames(1);
  EXPECT_FALSE(r.button->IsLocked());
  EXPECT_TRUE(r.Pressable());
  EXPECT_FALSE(r.lock->Enabled());

  r.button->Button()->Press();
  EXPECT_EQ(r.clicks, 1);
  // Checked before another frame runs, because the video is still ready and the next frame could
  // unlock the button again.
  EXPECT_TRUE(r.button->IsLocked()) << "a press locks the button again";
  EXPECT_FALSE(r.Pressable());

  // Taking the video away keeps the button locked over the next frames, so the later unlock can be
  // put down to the video coming back.
  adverts->ready = false;
  world.StepFrames(3);
  EXPECT_TRUE(r.button->IsLocked());
  adverts->ready = true;
  world.StepFrames(1);
  EXPECT_TRUE(r.Pressable());
}

// The price is the cost times the multiplier. Enough coins for it select the coin look, and fewer
// select the rewarded look.
TEST(MultiplierButton, PriceLevelAndLookFollowTheCoins) {
  Testing::TestWorld world;
  MultiplierButton* button = nullptr;
  Engine::UI::Text *coin = nullptr, *level = nullptr;
  Engine::UI::CanvasGroup *rewardedLook = nullptr, *coinLook = nullptr;
  Engine::GameObject* marker = nullptr;
  Built([&] {
    Engine::GameObject* go = Rect("Upgrade");
    go->AddComponent<Engine::UI::Button>();
    coin = Rect("Price", go->GetTransform())->AddComponent<Engine::UI::Text>();
    level = Rect("Level", go->GetTransform())->AddComponent<Engine::UI::Text>();
    rewardedLook = Rect("RewardedLook", go->GetTransform())->AddComponent<Engine::UI::CanvasGroup>();
    coinLook = Rect("CoinLook", go->GetTransform())->AddComponent<Engine::UI::CanvasGroup>();
    marker = Rect("Arrow", go->GetTransform());
    button = go->AddComponent<MultiplierButton>();
    button->SetElements(nullptr, coin, level, rewardedLook, coinLook, marker);
  });
  // The mode before any coins are reported.
  EXPECT_EQ(button->GetMode(), MultiplierButton::Mode::Coin);
  std::vector<std::string> events;
  button->Click.Add([&] { events.push_back("click"); });
  // The handlers compare the sender with the button under test, and a wrong sender would show up
  // as a question mark in the list.
  button->CoinClick.Add([&](MultiplierButton* b) { events.push_back(b == button ? "coin" : "?"); });
  button->RewardedClick.Add([&](MultiplierButton* b) { events.push_back(b == button ? "rewarded" : "?"); });

  button->SetCost(150);
  button->SetMultiplier(2);
  // The price is 150 x 2 = 300, so 299 coins are one short and the button offers the video
  // instead.
  button->UpdateAppear(299);
  EXPECT_EQ(coin->GetText(), "300");
  EXPECT_EQ(level->GetText(), "X2");
  EXPECT_EQ(button->GetMode(), MultiplierButton::Mode::Rewarded);
  EXPECT_EQ(rewardedLook->Alpha(), 1.0f);
  EXPECT_EQ(coinLook->Alpha(), 0.0f);
  EXPECT_FALSE(marker->ActiveSelf());
  button->Button()->Press();

  // Exactly the price is enough, so the comparison includes equality.
  button->UpdateAppear(300);
  EXPECT_EQ(button->GetMode(), MultiplierButton::Mode::Coin);
  EXPECT_EQ(coinLook->Alpha(), 1.0f);
  EXPECT_TRUE(marker->ActiveSelf());
  button->Button()->Press();
  // Each press raises the general Click first and then the event of the current mode.
  EXPECT_EQ(events, (std::vector<std::string>{"click", "rewarded", "click", "coin"}));
}

// A press flips the switch and raises Changed, while SetIsOn only updates the look.
TEST(SwitchButton, ATapFlipsAndReportsWritingShowsQuietly) {
  Testing::TestWorld world;
  SwitchButton* sw = nullptr;
  Engine::UI::Image *icon = nullptr, *toggle = nullptr;
  const Engine::UI::Sprite on = Engine::UI::SpriteAtlas::Builtin(Engine::UI::SpriteId::Star);
  const Engine::UI::Sprite off = Engine::UI::SpriteAtlas::Builtin(Engine::UI::SpriteId::Lock);
  const Engine::Color onColor{0.2f, 0.9f, 0.3f, 1}, offColor{0.5f, 0.5f, 0.5f, 1};
  Built([&] {
    Engine::GameObject* go = Rect("Sound");
    go->AddComponent<Engine::UI::Button>();
    icon = Rect("Icon", go->GetTransform())->AddComponent<Engine::UI::Image>();
    toggle = Rect("Toggle", go->GetTransform())->AddComponent<Engine::UI::Image>();
    sw = go->AddComponent<SwitchButton>();
    // The look and the elements are set before construction ends, so the switch can draw its
    // starting state with them.
    sw->SetLook(on, off, onColor, offColor);
    sw->SetElements(icon, toggle, nullptr);
  });
  EXPECT_EQ(icon->GetColor(), offColor) << "the starting state is shown";
  std::vector<bool> changes;
  sw->Changed.Add([&](SwitchButton*, bool isOn) { changes.push_back(isOn); });
  sw->GetComponent<Engine::UI::Button>()->Press();
  EXPECT_TRUE(sw->IsOn());
  EXPECT_EQ(icon->GetColor(), onColor);
  EXPECT_EQ(toggle->GetSprite().x, on.x);
  sw->SetIsOn(false);
  EXPECT_EQ(icon->GetColor(), offColor);
  // The one entry comes from the press. Setting the switch to false added none.
  EXPECT_EQ(changes, (std::vector<bool>{true}));
}

// The multiplier grows as the distance from the centre shrinks.
TEST(ChanceBar, ThresholdsPickTheMultiplier) {
  struct Case {
    float distance;
    int multiplier;
  };
  // The cases come in pairs around the limits 1.2, 0.7 and 0.3. A distance exactly on a limit
  // still gets the lower multiplier: 0.7 gives 3 and 0.69 gives 4.
  const Case cases[] = {{1.5f, 2}, {1.2f, 2}, {1.19f, 3}, {0.7f, 3}, {0.69f, 4}, {0.3f, 4}, {0.29f, 5}, {0.0f, 5}};
  for (const Case& c : cases) EXPECT_EQ(ChanceBar::MultiplierFor(c.distance), c.multiplier) << c.distance;
}

// A whole chance bar with its claim button and win picture. As with Rewarded, the click handler
// points at this object, so it must not move.
struct Bar {
  Bar() {
    Built([&] {
      Engine::GameObject* go = Rect("ChanceBar");
      auto place = [&](const char* name, float x) {
        Engine::GameObject* mark = Rect(name, go->GetTransform());
        mark->GetTransform()->SetLocalPosition({x, 0, 0});
        return mark->GetTransform();
      };
      // The needle is put away from the starting mark on purpose, so finding it there later shows
      // that the bar moved it.
      handle = place("Needle", 40);
      origin = place("Centre", 0);
      // The swing runs from this mark to its mirror image on the other side of the centre, from
      // -150 to 150.
      Engine::Transform* first = place("Start", -150);
      Engine::GameObject* claimGo = Rect("Claim", go->GetTransform());
      claimGo->AddComponent<Engine::UI::Button>();
      claimLabel = Rect("Label", claimGo->GetTransform())->AddComponent<Engine::UI::Text>();
      claim = claimGo->AddComponent<RewardedButton>();
      Engine::GameObject* winGo = Rect("Win", go->GetTransform());
      win = winGo->AddComponent<Engine::UI::Image>();
      winText = Rect("WinText", winGo->GetTransform())->AddComponent<Engine::UI::Text>();
      bar = go->AddComponent<ChanceBar>();
      bar->SetElements(handle, origin, first, claim, winText, win);
      // The amplitude is how high the arc rises in the middle.
      bar->SetAmplitude(40);
      // Positions are divided by this unit before the multiplier is picked: the start at 150
      // becomes 1.5, which gives 2.
      bar->SetZoneUnit(100);
    });
    bar->Click.Add([this](int32_t m) { claimed.push_back(m); });
  }
  ChanceBar* bar = nullptr;
  Engine::Transform *handle = nullptr, *origin = nullptr;
  RewardedButton* claim = nullptr;
  Engine::UI::Text *claimLabel = nullptr, *winText = nullptr;
  Engine::UI::Image* win = nullptr;
  std::vector<int32_t> claimed;
};

// Follows the needle through one full swing there and back, 0.7 seconds each way, and then claims
// in the middle of the next.
TEST(ChanceBar, TheNeedleSwingsAnArcAndAClaimPaysWhereItStands) {
  Testing::TestWorld world;
  Bar b;
  b.bar->Initialize(50);
  world.StepFrames(1);
  EXPECT_NEAR(b.handle->LocalPosition().x, -150, 8) << "the needle starts on the starting mark";
  EXPECT_NEAR(b.handle->LocalPosition().y, 0, 4) << "lowest at the ends";
  EXPECT_FALSE(b.win->GetGameObject()->ActiveSelf());
  EXPECT_EQ(b.bar->Multiplier(), 2);
  // The offer is the coins times the multiplier under the needle: 50 x 2 = 100 here and 50 x 5 =
  // 250 in the middle.
  EXPECT_EQ(b.claimLabel->GetText(), "100<sprite index=0>");

  world.Step(0.35f);  // half a swing: the middle of the bar, at the top of the arc
  EXPECT_NEAR(b.handle->LocalPosition().x, 0, 8);
  EXPECT_NEAR(b.handle->LocalPosition().y, 40, 2);
  // The needle may be up to 8 off the centre, a distance of 0.08, which is still well inside the
  // 0.3 limit for 5.
  EXPECT_EQ(b.bar->Multiplier(), 5);
  EXPECT_EQ(b.claimLabel->GetText(), "250<sprite index=0>");

  world.Step(0.35f);
  EXPECT_NEAR(b.handle->LocalPosition().x, 150, 8) << "the far end";
  world.Step(0.7f);
  EXPECT_NEAR(b.handle->LocalPosition().x, -150, 8) << "and back";

  // Unlocked by hand, because this world has no video service that would do it.
  b.claim->Unlock();
  world.Step(0.35f);
  b.claim->Button()->Press();
  ASSERT_EQ(b.claimed.size(), 1u);
  // Compared with the bar's own multiplier and not a fixed number, since the needle stopped
  // wherever the press found it.
  EXPECT_EQ(b.claimed[0], b.bar->Multiplier());
  EXPECT_FALSE(b.bar->IsRunning());
  const float stoppedAt = b.handle->LocalPosition().x;
  world.Step(0.2f);
  EXPECT_EQ(b.handle->LocalPosition().x, stoppedAt) << "a claim stops the needle";

  // Kept before Completed hides the claim button, to check that the win text repeats the same
  // offer.
  const std::string shown = b.claimLabel->GetText();
  b.bar->Completed();
  EXPECT_FALSE(b.claim->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(b.win->GetGameObject()->ActiveSelf());
  EXPECT_EQ(b.winText->GetText(), shown);
}

TEST(ChanceBar, NoCoinsOffersZero) {
  Testing::TestWorld world;
  Bar b;
  // Zero times any multiplier is zero, so the label does not depend on where the needle stands.
  b.bar->Initialize(0);
  world.StepFrames(2);
  EXPECT_EQ(b.claimLabel->GetText(), "0<sprite index=0>");
  // Losing stops the needle and takes the claim button away without a claim.
  b.bar->Lost();
  EXPECT_FALSE(b.bar->IsRunning());
  EXPECT_FALSE(b.claim->GetGameObject()->ActiveSelf());
}

TEST(ImageProgress, FillsTheMaskAndRoundsThePercentHalfToEven) {
  Testing::TestWorld world;
  Engine::GameObject* go = Rect("Treasure");
  auto* picture = Rect("Picture", go->GetTransform())->AddComponent<Engine::UI::Image>();
  auto* mask = Rect("Mask", go->GetTransform())->AddComponent<Engine::UI::Image>();
  auto* text = Rect("Percent", go->GetTransform())->AddComponent<Engine::UI::Text>();
  auto* progress = go->AddComponent<ImageProgress>();
  progress->SetElements(picture, mask, text);
  struct Case {
    float amount;
    const char* text;
  };
  // 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 are true ties. They go to the even
  // neighbours 12 and 38, where rounding halves up would give 13.
  for (const Case& c : {Case{0.0f, "0%"}, Case{0.125f, "12%"}, Case{0.375f, "38%"}, Case{1.0f, "100%"}}) {
    progress->Fill(c.amount);
    EXPECT_EQ(text->GetText(), c.text);
    // The mask covers the part still missing, so it shrinks as the amount grows: 0.375 leaves
    // 0.625 of it.
    EXPECT_FLOAT_EQ(mask->FillAmount(), 1.0f - c.amount);
  }
  progress->SetSprite(Engine::UI::SpriteAtlas::Builtin(Engine::UI::SpriteId::Chest),
                      Engine::UI::SpriteAtlas::Builtin(Engine::UI::SpriteId::White));
  EXPECT_TRUE(picture->HasSprite());
}

// The pulse changes the scale and the turning changes the rotation. Stop ends only the turning.
TEST(StarBurst, PulsesAndTurnsUntilStopped) {
  Testing::TestWorld world;
  auto* burst = Rect("Rays")->AddComponent<StarBurst>();
  burst->Play();
  // Play sets the smallest scale at once, before any frame has run.
  EXPECT_FLOAT_EQ(burst->GetTransform()->LocalScale().x, 0.6f);
  world.Step(1.5f);
  EXPECT_NEAR(burst->GetTransform()->LocalScale().x, 1.0f, 0.02f);
  // The angle follows the total game time at five degrees per second clockwise, so 1.5 seconds
  // give about -7.5 degrees.
  const float expected = -5.0f * static_cast<float>(Engine::Time::GameTime());
  const Engine::Quaternion want = Engine::Quaternion::Euler(0, 0, expected);
  // A quaternion and its negative are the same rotation, so the dot product is compared without
  // its sign.
  EXPECT_NEAR(std::fabs(Engine::Quaternion::Dot(burst->GetTransform()->LocalRotation(), want)), 1.0f, 1e-3f);

  burst->Stop();
  const Engine::Quaternion stopped = burst->GetTransform()->LocalRotation();
  world.Step(0.75f);
  EXPECT_NEAR(std::fabs(Engine::Quaternion::Dot(burst->GetTransform()->LocalRotation(), stopped)), 1.0f, 1e-6f);
  // The scale was about 1 when Stop was called, so a lower one now means that the pulse kept
  // running.
  EXPECT_LT(burst->GetTransform()->LocalScale().x, 0.95f) << "the pulse goes on";
}

// The widget works on whatever graphic the toggle has as its target, here the background.
TEST(ToggleGraphicSwap, HidesTheTargetWhileOn) {
  Testing::TestWorld world;
  Engine::GameObject* go = Rect("Vibration");
  auto* background = go->AddComponent<Engine::UI::Image>();
  auto* toggle = go->AddComponent<Engine::UI::Toggle>();
  toggle->SetTargetGraphic(background);
  // Switched on before the swap component is added, so the component must take over the existing
  // state and not just wait for a change.
  toggle->SetIsOn(true);
  go->AddComponent<ToggleGraphicSwap>();
  EXPECT_FALSE(background->Enabled());
  toggle->SetIsOn(false);
  EXPECT_TRUE(background->Enabled());
}

}  // namespace
