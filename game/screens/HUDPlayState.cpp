/*
 * Runs the screen from the start of play until it hands over to the loading state.
 * RegisteredEvents has to come first, because the counters and popups work through the view it
 * saves. Coin and stone totals arrive by message, inventory notification and flight arrival, and
 * each counter shows its total less what is still flying. When the level ends, its result is kept
 * and leads to the game-over popup, or to the success popup with the chests before it if the keys
 * are complete. Retrying and moving on both finish in ToLoading.
 */
#include "game/screens/HUDPlayState.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "framework/advertisement/AdvertService.h"
#include "framework/advertisement/RewardRequest.h"
#include "framework/audio/AudioService.h"
#include "framework/services/PopupService.h"
#include "framework/ui/accessory/CounterText.h"
#include "game/core/GameManager.h"
#include "game/core/IWrapper.h"
#include "game/data/ICollected.h"
#include "game/data/ILevel.h"
#include "game/items/InventorySystem.h"
#include "game/items/StonesOnTheirWay.h"
#include "game/rewards/RewardData.h"
#include "game/shared/GameConfiguration.h"
#include "game/shared/MessageAggregator.h"
#include "game/screens/HUDLoadingState.h"
#include "game/shared/IHUDManager.h"
#include "game/screens/chests/KeyCollector.h"
#include "game/screens/collect/CollectFlights.h"
#include "game/screens/collect/PickupFlights.h"
#include "game/screens/popups/ResultPopups.h"
#include "game/screens/widgets/UIButton.h"
#include "platform/ui/Text.h"

namespace Korvo::Blockhaul {

namespace {
// Counters drawn above the popups while a result is shown, so payouts land visibly.
constexpr int32_t kCountersOverPopups = 121;
// The music stays faint behind a lost level.
constexpr float kGameOverVolume = 0.1f;

// The whole counter (its pill, icon and number) goes over the popups, not the number alone.
UICollector* PillOf(UI::Accessory::CounterText* counter) {
  // The collector component sits on the counter's parent; a missing counter, parent or component
  // gives null, which callers must check.
  if (!counter || !counter->GetTransform()->Parent()) return nullptr;
  return counter->GetTransform()->Parent()->GetGameObject()->GetComponent<UICollector>();
}
}  // namespace

HUDPlayState::~HUDPlayState() {
  if (_registered) UnregisteredEvents();
  // Only a state destroyed while active still holds the inventory. After a normal deactivation the
  // shared figure is left alone, as a newer screen may be using it by then.
  if (StoneInventory* stones = _stones.Get()) {
    stones->Detach(this);
    StonesOnTheirWay::Set(0);
  }
}

void HUDPlayState::RegisteredEvents() {
  if (_registered) return;
  _registered = true;
  PlayHUD* view = View();
  _hud = view;
  if (UIButton* pause = view->PauseButton()) pause->Click.Add(this, &HUDPlayState::OnPauseClicked);
  view->PauseRequested.Add(this, &HUDPlayState::OnPauseClicked);
  if (PickupFlights* flights = view->Flights()) flights->Arrived.Add(this, &HUDPlayState::OnFlightArrived);
  if (GameManager* game = Manager->Game()) game->LevelCompleted.Add(this, &HUDPlayState::OnLevelCompleted);
}

void HUDPlayState::UnregisteredEvents() {
  if (!_registered) return;
  _registered = false;
  if (PlayHUD* view = _hud.Get()) {
    if (UIButton* pause = view->PauseButton()) pause->Click.Remove(this, &HUDPlayState::OnPauseClicked);
    view->PauseRequested.Remove(this, &HUDPlayState::OnPauseClicked);
    if (PickupFlights* flights = view->Flights()) flights->Arrived.Remove(this, &HUDPlayState::OnFlightArrived);
  }
  if (GameManager* game = Manager->Game()) game->LevelCompleted.Remove(this, &HUDPlayState::OnLevelCompleted);
  ForgetPopups();
}

void HUDPlayState::ForgetPopups() {
  // The volume was lowered for the game-over popup, so its reference has to be tested before the
  // resets below clear it.
  if (_gameOverPopup) Media::AudioService::SetMasterVolume(1.0f);
  _pausePopup.Reset();
  _gameOverPopup.Reset();
  _successPopup.Reset();
  _chestsPopup.Reset();
}

void HUDPlayState::OnActivated(bool activated) {
  if (!activated) {
    // Detaching can call back into ShowStones, which writes the number of flying stones, so the
    // zero is written after it.
    if (StoneInventory* stones = _stones.Get()) stones->Detach(this);
    _stones.Reset();
    if (PlayHUD* view = _hud.Get())
      if (PickupFlights* flights = view->Flights()) flights->End();
    // Away, the screen holds nothing back.
    StonesOnTheirWay::Set(0);
    return;
  }
  PlayHUD* view = View();
  // Flights of a previous run are gone; this run's pickups fly from here on.
  if (PickupFlights* flights = view->Flights()) flights->Begin();
  _stoneCount = 0;
  if (Engine::UI::Text* level = view->LevelText(); level && Manager->Level())
    level->SetText("LEVEL " + std::to_string(Manager->Level()->NumberOf()));
  if (UI::Accessory::CounterText* coins = view->CoinCollector()) {
    // Takes back the raised drawing order that OpenChests or OpenSuccess left on the pill.
    if (UICollector* pill = PillOf(coins)) pill->SetOverrideSorting(false);
    coins->SetValue(Manager->Collected() ? Manager->Collected()->Coin() : 0, false);
  }
  if (UI::Accessory::CounterText* stones = view->StoneCollector()) {
    if (UICollector* pill = PillOf(stones)) pill->SetOverrideSorting(false);
    stones->SetValue(0, false);
  }
  // HidePause switches off both the button and its object, so both are switched on again.
  if (UIButton* pause = view->PauseButton()) {
    pause->SetEnabled(true);
    pause->GetGameObject()->SetActive(true);
  }
  // Keys spent on chests at the end of the last level go dark.
  if (auto* keys = view->GetGameObject()->GetComponentInChildren<KeyCollector>(); keys && Manager->Collected())
    keys->ShowKeys(Manager->Collected()->Key());
  MessageAggregator::Instance().Subscribe(this);
  if (InventorySystem* system = InventorySystem::Instance())
    if (StoneInventory* stones = system->Get<StoneInventory>()) {
      _stones = stones;
      stones->Attach(this);
    }
}

void HUDPlayState::OnReceiveMessage(const CurrencyMessage& message) {
  if (!_registered) return;
  ShowCoins(message.Coin);
}

// Road coins and stones are counted when their icons land: until then the counters show
// the figure without them (the balance and the inventory themselves are up to date).
void HUDPlayState::ShowCoins(int32_t balance) {
  PlayHUD* view = _hud.Get();
  if (!view) return;
  const int32_t flying = view->Flights() ? view->Flights()->Pending(PickupCollectedEventArgs::Kind::Coin) : 0;
  // With a balance of 120 and 3 coins flying the counter shows 117; a balance of 2 would show 0,
  // not -1.
  if (UI::Accessory::CounterText* coins = view->CoinCollector()) coins->SetValue(std::max(0, balance - flying));
}

void HUDPlayState::ShowStones(int count, bool animated) {
  // Kept even when there is no view, so that a later landing redraws the right total.
  _stoneCount = count;
  PlayHUD* view = _hud.Get();
  if (!view) return;
  const int32_t flying = view->Flights() ? view->Flights()->Pending(PickupCollectedEventArgs::Kind::Stone) : 0;
  // A count of 8 with 2 flying shows 6. On detaching the count is 0, and the lower limit keeps
  // stones still in the air from making it negative.
  if (UI::Accessory::CounterText* stones = view->StoneCollector()) stones->SetValue(std::max(0, count - flying), animated);
  StonesOnTheirWay::Set(flying);
}

// The amount that landed is not added to the counter. Either counter is worked out again from the
// full total less what is still pending, so a landing cannot be counted twice.
void HUDPlayState::OnFlightArrived(PickupCollectedEventArgs::Kind kind, int32_t) {
  if (kind == PickupCollectedEventArgs::Kind::Stone) {
    ShowStones(_stoneCount, true);
    return;
  }
  ShowCoins(Manager->Collected() ? Manager->Collected()->Coin() : 0);
}

// The counter takes up what the truck carries at once, as the truck's own counter does, and
// counts each change in step with it.
void HUDPlayState::OnUpdatedInventory(int count, const std::vector<StoneData>&) { ShowStones(count, true); }
void HUDPlayState::OnAttachedInventory(int count, const std::vector<StoneData>&) { ShowStones(count, false); }
void HUDPlayState::OnDetachedInventory() { ShowStones(0, true); }

void HUDPlayState::OnPauseClicked() {
  // Pause() is the last test below, so the game is paused only when the other checks allow it. If
  // the popup then cannot be shown, the pause is taken back, or the level would stay stopped.
  GameManager* game = Manager->Game();
  // Once the level is over its result popup has the screen: nothing to pause.
  if (!game || _pausePopup || _completedArgs || !game->Pause()) return;
  auto* popup = PopupService::Show<PausePopupView>(false);
  if (!popup) {
    game->Resume();
    return;
  }
  _pausePopup = popup;
  if (UIButton* resume = popup->ResumeButton())
    resume->Click.Add([this] {
      if (GameManager* g = Manager->Game()) g->Resume();
      PopupService::Close();
      // Otherwise OnPauseClicked would turn down the next pause for as long as the old popup
      // exists.
      _pausePopup.Reset();
    });
  if (UIButton* retry = popup->RetryButton())
    retry->Click.Add([this] {
      GameManager* g = Manager->Game();
      if (!g || !g->Restart()) return;
      PopupService::Close();
      ToLoading();
    });
}

void HUDPlayState::OnLevelCompleted(LevelCompletedEventArgs& args) {
  PlayHUD* view = _hud.Get();
  if (!view) return;
  HidePause();
  // Besides feeding the success popup, which may open only after the chests, the stored result
  // blocks any further pause.
  _completedArgs = args;
  if (!args.IsSucceed) {
    auto* popup = PopupService::Show<GameOverPopupView>(false);
    if (!popup) return;
    _gameOverPopup = popup;
    Media::AudioService::SetMasterVolume(kGameOverVolume);
    if (UIButton* retry = popup->RetryButton())
      retry->Click.Add([this] {
        PopupService::Close();
        // Unlike GoToNextLevel, this prepares without NextLevelLoad, so the player does not move
        // on after a loss.
        if (GameManager* g = Manager->Game()) g->Prepare();
        ToLoading();
      });
    return;
  }
  // A full set of keys opens the chests first; the success popup follows them.
  if (Manager->Collected() && Manager->Collected()->Key() == GameConfiguration::Instance().KeyTotalCount()) {
    // OpenChests resets the keys and leads to OpenSuccess itself, when the chests close or when
    // their popup cannot be shown.
    OpenChests();
    return;
  }
  OpenSuccess();
}

void HUDPlayState::HidePause() {
  if (PlayHUD* view = _hud.Get())
    if (UIButton* pause = view->PauseButton()) {
      pause->SetEnabled(false);
      pause->GetGameObject()->SetActive(false);
    }
}

void HUDPlayState::OpenSuccess() {
  PlayHUD* view = _hud.Get();
  if (!view) return;
  if (UICollector* pill = PillOf(view->CoinCollector())) pill->SetSortingOrder(kCountersOverPopups);
  if (UICollector* pill = PillOf(view->StoneCollector())) pill->SetSortingOrder(kCountersOverPopups);
  auto* popup = PopupService::Show<SuccessPopupView>(false);
  if (!popup) return;
  _successPopup = popup;
  popup->Claimed.Add([this](int32_t amount) { OnClaimed(amount); });
  popup->ClaimedExtra.Add([this] { GoToNextLevel(); });
  if (UIButton* next = popup->NextButton())
    next->Click.Add([this] {
      if (GameManager* g = Manager->Game()) g->ClearDeserveTreasure();
      GoToNextLevel();
    });
  ConnectTreasure(popup);
  const LevelCompletedData data = _completedArgs ? _completedArgs->Data : LevelCompletedData{};
  // Initialize comes after the handlers are connected, so that nothing it raises is missed.
  popup->Initialize(data.coin, data.stone);
}

void HUDPlayState::OnClaimed(int32_t amount) {
  // The multiplied coins are paid only for a watched video; "no videos" leaves the offer.
  Engine::Ref<SuccessPopupView> popup = _successPopup;
  // The callbacks hold the popup's reference and the amount, not this state, so a video that ends
  // after the popup is gone changes nothing here.
  auto request = std::make_shared<Advertisement::RewardRequest>(
      std::make_shared<CurrencyRewardData>("Success", amount),
      [popup, amount] {
        if (SuccessPopupView* view = popup.Get()) view->ClaimExtra(amount);
      },
      [popup](Advertisement::RewardedResult result) {
        if (result == Advertisement::RewardedResult::NoVideos) return;
        if (SuccessPopupView* view = popup.Get()) view->CancelClaim();
      });
  AdvertService::Current().ShowRewardedVideo(request);
}

void HUDPlayState::GoToNextLevel() {
  // Several buttons and video callbacks lead here, and a second call would load the next level
  // twice.
  if (_leaving) return;
  GameManager* game = Manager->Game();
  if (!game) return;
  // Set before Close, because a popup's Closed handler may run from it; OnChestsClosed checks this
  // flag before opening the success popup.
  _leaving = true;
  PopupService::Close();
  _successPopup.Reset();
  _completedArgs.reset();
  game->NextLevelLoad();
  game->Prepare();
  ToLoading();
}

void HUDPlayState::ToLoading() {
  IWrapper* wrapper = Manager;
  if (IHUDManager* hud = wrapper->HUD()) hud->SetState(std::make_shared<HUDLoadingState>(wrapper));
}

void HUDTutorialState::OnActivated(bool activated) {
  // The base class shows the pause button on activation, so hiding it has to follow. On
  // deactivation the button's object is made active again, ready for an ordinary level on the same
  // view.
  HUDPlayState::OnActivated(activated);
  // The tutorial teaches steering alone: nothing to pause into while it runs.
  if (PlayHUD* view = _hud.Get())
    if (UIButton* pause = view->PauseButton()) pause->GetGameObject()->SetActive(!activated);
}

}  // namespace Korvo::Blockhaul
