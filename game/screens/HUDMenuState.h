#pragma once
#include <vector>

#include "framework/messaging/ISubscriber.h"
#include "game/items/IInventoryNotify.h"
#include "game/items/StoneInventory.h"
#include "game/shared/Messages.h"
#include "game/screens/MenuHUD.h"
#include "game/screens/State.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace Korvo::Blockhaul {

class RewardedShopPopupView;
class NoticePopupView;
class SettingsPopupView;
class AdminPanelPopupView;
class AdminPasswordPopupView;
class SwitchButton;

// The menu between levels: the level number, the coin and stone counters, the two
// upgrades bought with coins (or, when the player cannot pay, offered for a video), the
// settings and garage entries, and the play button, which starts the attempt and hands
// the screen to the play (or tutorial) state.
class HUDMenuState : public State<MenuHUD>,
                     public Messaging::ISubscriber<CurrencyMessage>,
                     public Messaging::ISubscriber<GameDataMessage>,
                     public IInventoryNotify<StoneData> {
 public:
  explicit HUDMenuState(IWrapper* manager) : State<MenuHUD>(manager) {}
  ~HUDMenuState() override;

  void OnActivated(bool activated) override;
  void RegisteredEvents() override;
  void UnregisteredEvents() override;

  void OnReceiveMessage(const CurrencyMessage& message) override;
  void OnReceiveMessage(const GameDataMessage& message) override;
  void OnUpdatedInventory(int count, const std::vector<StoneData>& datas) override;
  void OnAttachedInventory(int count, const std::vector<StoneData>& datas) override;
  void OnDetachedInventory() override;

  // What the play button does.
  void OnPlayClicked();

  // The settings popup and, behind the admin code, the admin panel (their wiring lives
  // in screens/settings).
  void OnSettingsClick();
  // The settings' hidden tap target asks for the admin mode on or off.
  void AdminActivated(bool activated);

 private:
  void RefreshUpgrades();
  void ShowLevel();
  void OnStoneCoinClick(MultiplierButton* button);
  void OnIncomeCoinClick(MultiplierButton* button);
  void OnEntryClick();
  void OnSettingsSwitchChanged(SwitchButton* button, bool isOn);
  void OnAdminPanelClick();
  void OnAdminPanelLoaded(int level);
  void OnPasswordOK();
  void ApplyAdminMode(bool activated);
  void ForgetSettingsPopups();
  void OnCoinCounterClick();
  void ShowStones(int count, bool animated);

  Engine::Ref<MenuHUD> _hud;
  Engine::Ref<Engine::UI::Button> _play;
  Engine::Event<>::Token _playToken = 0;
  Engine::Ref<RewardedShopPopupView> _shopPopup;
  Engine::Ref<NoticePopupView> _noticePopup;
  Engine::Ref<SettingsPopupView> _settingsPopup;
  Engine::Ref<AdminPanelPopupView> _adminPanel;
  Engine::Ref<AdminPasswordPopupView> _passwordPopup;
  uint64_t _settingsClosedToken = 0;
  uint64_t _adminPanelClosedToken = 0;
  uint64_t _passwordClosedToken = 0;
  Engine::Ref<StoneInventory> _stones;
  bool _registered = false;
};

}  // namespace Korvo::Blockhaul
