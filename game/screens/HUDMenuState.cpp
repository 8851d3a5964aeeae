/*
 * Connects the menu view to the player's saved data: it fills the counters and upgrade buttons,
 * charges for upgrades and starts the level. RegisteredEvents has to run before OnActivated, since
 * it saves the view that ShowLevel and RefreshUpgrades draw on; without it they do nothing. While
 * active, messages and the stone inventory's notifications keep the figures current. A purchase
 * changes the stored data first and then redraws both buttons from it. Pressing play leaves for
 * the play or tutorial state once the game agrees to start.
 */
#include "game/screens/HUDMenuState.h"

#include <memory>

#include "framework/services/PopupService.h"
#include "game/shared/GameConfiguration.h"
#include "game/core/GameManager.h"
#include "game/core/IWrapper.h"
#include "game/core/TutorialGameMode.h"
#include "game/data/CollectedPrefsData.h"
#include "game/data/GamePrefsData.h"
#include "game/data/ICollected.h"
#include "game/data/ILevel.h"
#include "game/data/PlayerData.h"
#include "game/items/InventorySystem.h"
#include "game/shared/MessageAggregator.h"
#include "game/screens/HUDPlayState.h"
#include "game/shared/IHUDManager.h"
#include "game/screens/popups/RewardedShopPopupView.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace Korvo::Blockhaul {

// Covers a state destroyed while still registered or active. UnregisteredEvents returns at once if
// it has already run, and _stones is empty after a normal deactivation, so nothing is removed
// twice.
HUDMenuState::~HUDMenuState() {
  UnregisteredEvents();
  if (StoneInventory* stones = _stones.Get()) stones->Detach(this);
}

void HUDMenuState::RegisteredEvents() {
  if (_registered) return;
  _registered = true;
  MenuHUD* view = View();
  _hud = view;
  if (Engine::UI::Button* play = view->PlayButton()) {
    _play = play;
    _playToken = play->Click.Add([this] { OnPlayClicked(); });
  }
  if (MultiplierButton* stone = view->StoneButton()) stone->CoinClick.Add(this, &HUDMenuState::OnStoneCoinClick);
  if (MultiplierButton* income = view->IncomeButton()) income->CoinClick.Add(this, &HUDMenuState::OnIncomeCoinClick);
  if (UIButton* settings = view->SettingsButton()) settings->Click.Add(this, &HUDMenuState::OnSettingsClick);
  if (UIButton* store = view->StoreButton()) store->Click.Add(this, &HUDMenuState::OnEntryClick);
  if (UIButton* coins = view->CoinButton()) coins->Click.Add(this, &HUDMenuState::OnCoinCounterClick);
  if (GameManager* game = Manager ? Manager->Game() : nullptr) game->LevelInitialized.Add(this, &HUDMenuState::ShowLevel);
}

void HUDMenuState::UnregisteredEvents() {
  if (!_registered) return;
  _registered = false;
  if (Engine::UI::Button* play = _play.Get()) play->Click.Remove(_playToken);
  _play.Reset();
  _playToken = 0;
  // The saved reference is used instead of View(), so a view already destroyed is skipped; the
  // game's event is still removed below in that case.
  if (MenuHUD* view = _hud.Get()) {
    if (MultiplierButton* stone = view->StoneButton()) stone->CoinClick.Remove(this, &HUDMenuState::OnStoneCoinClick);
    if (MultiplierButton* income = view->IncomeButton())
      income->CoinClick.Remove(this, &HUDMenuState::OnIncomeCoinClick);
    if (UIButton* settings = view->SettingsButton()) settings->Click.Remove(this, &HUDMenuState::OnSettingsClick);
    if (UIButton* store = view->StoreButton()) store->Click.Remove(this, &HUDMenuState::OnEntryClick);
    if (UIButton* coins = view->CoinButton()) coins->Click.Remove(this, &HUDMenuState::OnCoinCounterClick);
  }
  if (GameManager* game = Manager ? Manager->Game() : nullptr)
    game->LevelInitialized.Remove(this, &HUDMenuState::ShowLevel);
  _shopPopup.Reset();
  _noticePopup.Reset();
  ForgetSettingsPopups();
}

void HUDMenuState::OnActivated(bool activated) {
  if (!activated) {
    if (StoneInventory* stones = _stones.Get()) stones->Detach(this);
    _stones.Reset();
    return;
  }
  if (!Manager) return;
  MenuHUD* view = View();
  ShowLevel();
  if (ICollected* collected = Manager->Collected()) view->ShowCoins(collected->Coin());
  if (auto* stones = view->StoneCollector()) stones->SetValue(0, false);
  RefreshUpgrades();
  // The tutorial teaches steering first: no upgrades and no garage before it is done.
  GameManager* game = Manager->Game();
  // The cast of a null mode gives null, so without a game or a mode this is false and both panels
  // are shown.
  const bool tutorial = game && dynamic_cast<TutorialGameMode*>(game->CurrentGameMode());
  if (auto* panel = view->MultiplierPanelButtons()) panel->SetVisibility(!tutorial);
  if (auto* panel = view->StorePanelButtons()) panel->SetVisibility(!tutorial);
  MessageAggregator::Instance().Subscribe(this);
  if (InventorySystem* system = InventorySystem::Instance())
    if (StoneInventory* stones = system->Get<StoneInventory>()) {
      _stones = stones;
      stones->Attach(this);
    }
}

void HUDMenuState::ShowLevel() {
  MenuHUD* view = _hud.Get();
  if (view && Manager && Manager->Level()) view->ShowLevel(Manager->Level()->NumberOf());
}

void HUDMenuState::RefreshUpgrades() {
  MenuHUD* view = _hud.Get();
  if (!view) return;
  const GameConfigurationData& config = GameConfiguration::Instance();
  const GamePrefsData& prefs = PlayerData::GameData();
  const int32_t coins = PlayerData::Collected().Coin();
  // The multiplier is the stored value in whole steps: 15 stored with a step of 5 gives 3, and so
  // does 17. A step of zero or less cannot divide, so the stored value is then used as it is.
  // UpdateAppear comes last, when the new cost and multiplier are in place.
  auto refresh = [coins](MultiplierButton* button, int32_t cost, int32_t stored, int32_t step) {
    if (!button) return;
    button->SetCost(cost);
    button->SetMultiplier(step > 0 ? stored / step : stored);
    button->UpdateAppear(coins);
  };
  refresh(view->StoneButton(), config.InitialStoneCost(), prefs.StoneMultiplier(), config.StoneMultiplier());
  refresh(view->IncomeButton(), config.InitialIncomeCost(), prefs.CoinMultiplier(), config.IncomeMultiplier());
}

void HUDMenuState::OnReceiveMessage(const CurrencyMessage& message) {
  // Leaving the screen does not end the message subscription here, so this flag drops what arrives
  // after the events were unregistered.
  if (!_registered) return;
  if (MenuHUD* view = _hud.Get()) {
    if (auto* counter = view->CoinCollector())
      counter->SetValue(message.Coin);
    else
      view->ShowCoins(message.Coin);
  }
  RefreshUpgrades();
}

void HUDMenuState::OnReceiveMessage(const GameDataMessage&) {
  if (_registered) RefreshUpgrades();
}

void HUDMenuState::ShowStones(int count, bool animated) {
  if (MenuHUD* view = _hud.Get())
    if (auto* stones = view->StoneCollector()) stones->SetValue(count, animated);
}
// The counter takes up what the truck carries at once, as the truck's own counter does, and
// counts each change in step with it.
void HUDMenuState::OnUpdatedInventory(int count, const std::vector<StoneData>&) { ShowStones(count, true); }
void HUDMenuState::OnAttachedInventory(int count, const std::vector<StoneData>&) { ShowStones(count, false); }
void HUDMenuState::OnDetachedInventory() { ShowStones(0, true); }

namespace {
// Pays the upgrade's price and raises its stored value by one step; false when the
// player cannot pay (the button then shows its video look and never calls this).
bool Buy(MultiplierButton* button) {
  CollectedPrefsData& collected = PlayerData::Collected();
  // The price grows with the multiplier: a cost of 100 at multiplier 3 makes 300. The product is
  // taken in 64 bits so that large values do not wrap and slip past the check below. A balance
  // equal to the price is enough.
  const int64_t price = static_cast<int64_t>(button->Cost()) * button->Multiplier();
  if (collected.Coin() < price) return false;
  collected.AddCoin(-price);
  return true;
}
}  // namespace

// Buy only takes the coins; the step is added here, after payment succeeded. With a step of 5, 15
// becomes 20, and RefreshUpgrades then gives the button multiplier 4, which also raises the next
// price.
void HUDMenuState::OnStoneCoinClick(MultiplierButton* button) {
  if (!Buy(button)) return;
  GamePrefsData& prefs = PlayerData::GameData();
  prefs.SetStoneMultiplier(prefs.StoneMultiplier() + GameConfiguration::Instance().StoneMultiplier());
  RefreshUpgrades();
}

void HUDMenuState::OnIncomeCoinClick(MultiplierButton* button) {
  if (!Buy(button)) return;
  GamePrefsData& prefs = PlayerData::GameData();
  prefs.SetCoinMultiplier(prefs.CoinMultiplier() + GameConfiguration::Instance().IncomeMultiplier());
  RefreshUpgrades();
}

// The reference stays set while the notice exists, so repeated taps do not stack popups; the coin
// counter's shop below works the same way.
void HUDMenuState::OnEntryClick() {
  // The garage is not in the game yet; its entry says so.
  if (!_noticePopup) _noticePopup = PopupService::Show<NoticePopupView>(true);
}

void HUDMenuState::OnCoinCounterClick() {
  // Free coins come for a video; until videos exist its button stays locked.
  if (!_shopPopup) _shopPopup = PopupService::Show<RewardedShopPopupView>(true);
}

void HUDMenuState::OnPlayClicked() {
  View()->PlayClick();
  GameManager* game = Manager ? Manager->Game() : nullptr;
  // A game that is missing or refuses to start leaves the menu in place.
  if (!game || !game->Play()) return;
  IWrapper* wrapper = Manager;
  IHUDManager* hud = wrapper->HUD();
  if (!hud) return;
  // SetState is the last step in either branch because it replaces this state, after which no
  // member may be used.
  if (PlayerData::IsTutorial())
    hud->SetState(std::make_shared<HUDTutorialState>(wrapper));
  else
    hud->SetState(std::make_shared<HUDPlayState>(wrapper));
}

}  // namespace Korvo::Blockhaul
