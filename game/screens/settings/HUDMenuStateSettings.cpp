// The menu state's side of the settings popup, the admin code popup and the admin panel:
// the popups only hold their elements; what their switches and buttons do is wired here.
#include <string>

#include "framework/services/PopupService.h"
#include "game/core/GameManager.h"
#include "game/core/IWrapper.h"
#include "game/data/PlayerData.h"
#include "game/data/SettingsPrefsData.h"
#include "game/screens/HUDMenuState.h"
#include "game/screens/settings/AdminPopups.h"
#include "game/screens/settings/SettingsPopupView.h"
#include "game/screens/widgets/SwitchButton.h"
#include "game/screens/widgets/UIButton.h"
#include "game/shared/GameConfiguration.h"
#include "game/shared/MessageAggregator.h"
#include "game/shared/Messages.h"

namespace Korvo::Blockhaul {

void HUDMenuState::OnSettingsClick() {
  if (_settingsPopup) return;
  SettingsPopupView* popup = PopupService::Show<SettingsPopupView>(true);
  if (!popup) return;
  _settingsPopup = popup;

  // The switches show the saved settings; setting them here raises nothing.
  SettingsPrefsData& settings = PlayerData::SettingsData();
  SwitchButton* switches[] = {popup->MusicSwitch(), popup->SoundSwitch(), popup->HapticSwicth()};
  const bool states[] = {!settings.MuteMaster(), !settings.MuteSfx(), settings.Vibration()};
  for (int i = 0; i < 3; ++i)
    if (SwitchButton* button = switches[i]) {
      button->SetIsOn(states[i]);
      button->Changed.Add(this, &HUDMenuState::OnSettingsSwitchChanged);
    }
  _settingsClosedToken = popup->AddClosed([this](IPopupView*) {
    // The popup goes with its switches; only the token and the reference are left to drop.
    _settingsClosedToken = 0;
    _settingsPopup.Reset();
  });

  GameManager* game = Manager ? Manager->Game() : nullptr;
  const bool adminMode = game && game->AdminMode();
  if (UIButton* adminPanel = popup->AdminPanelButton()) adminPanel->Click.Add(this, &HUDMenuState::OnAdminPanelClick);
  popup->ShowAdminPanelButton(adminMode);
  if (AdminButton* admin = popup->GetAdminButton()) {
    admin->SetIsAdminModeActivated(adminMode);
    admin->ModeActivated.Add(this, &HUDMenuState::AdminActivated);
  }
}

void HUDMenuState::OnSettingsSwitchChanged(SwitchButton* button, bool isOn) {
  SettingsPopupView* popup = _settingsPopup.Get();
  if (!popup) return;
  // Each write saves the record and the level controller applies it to the sound and
  // the vibration at once.
  SettingsPrefsData& settings = PlayerData::SettingsData();
  if (button == popup->MusicSwitch())
    settings.SetMuteMaster(!isOn);
  else if (button == popup->SoundSwitch())
    settings.SetMuteSfx(!isOn);
  else if (button == popup->HapticSwicth())
    settings.SetVibration(isOn);
}

void HUDMenuState::AdminActivated(bool activated) {
  if (!activated) {
    // Switching off needs no code.
    ApplyAdminMode(false);
    return;
  }
  if (_passwordPopup) return;
  AdminPasswordPopupView* popup = PopupService::Show<AdminPasswordPopupView>(false);
  if (!popup) return;
  _passwordPopup = popup;
  if (UIButton* ok = popup->OKButton()) ok->Click.Add(this, &HUDMenuState::OnPasswordOK);
  _passwordClosedToken = popup->AddClosed([this](IPopupView*) {
    _passwordClosedToken = 0;
    _passwordPopup.Reset();
    // Given up without the code: the tap target reads the real mode again, so that ten
    // more taps ask for the code again.
    GameManager* game = Manager ? Manager->Game() : nullptr;
    if (SettingsPopupView* settings = _settingsPopup.Get())
      if (AdminButton* admin = settings->GetAdminButton()) admin->SetIsAdminModeActivated(game && game->AdminMode());
  });
}

void HUDMenuState::OnPasswordOK() {
  AdminPasswordPopupView* popup = _passwordPopup.Get();
  if (!popup) return;
  if (!GameConfiguration::Instance().MatchesAdminModePassword(popup->Password())) {
    popup->Reject();
    return;
  }
  if (UIButton* ok = popup->OKButton()) ok->Click.Remove(this, &HUDMenuState::OnPasswordOK);
  popup->RemoveClosed(_passwordClosedToken);
  _passwordClosedToken = 0;
  _passwordPopup.Reset();
  PopupService::Close();
  ApplyAdminMode(true);
}

void HUDMenuState::ApplyAdminMode(bool activated) {
  if (SettingsPopupView* popup = _settingsPopup.Get()) {
    popup->ShowAdminPanelButton(activated);
    if (AdminButton* admin = popup->GetAdminButton()) admin->SetIsAdminModeActivated(activated);
  }
  if (GameManager* game = Manager ? Manager->Game() : nullptr) game->SetAdminMode(activated);
  MessageAggregator::Instance().Publish(AdminModeMessage{activated});
}

void HUDMenuState::OnAdminPanelClick() {
  if (_adminPanel) return;
  // Only reachable in admin mode; a stale tap after switching it off opens nothing.
  GameManager* game = Manager ? Manager->Game() : nullptr;
  if (!game || !game->AdminMode()) return;
  AdminPanelPopupView* panel = PopupService::Show<AdminPanelPopupView>(false);
  if (!panel) return;
  _adminPanel = panel;
  panel->Loaded.Add(this, &HUDMenuState::OnAdminPanelLoaded);
  _adminPanelClosedToken = panel->AddClosed([this](IPopupView*) {
    _adminPanelClosedToken = 0;
    _adminPanel.Reset();
  });
}

void HUDMenuState::OnAdminPanelLoaded(int level) {
  GameManager* game = Manager ? Manager->Game() : nullptr;
  if (!game) return;
  // The panel checked the number; the level record bounds it once more.
  game->LoadLevel(level);
  ShowLevel();
  if (AdminPanelPopupView* panel = _adminPanel.Get()) {
    panel->Fill();
    panel->ShowMessage("Level " + std::to_string(PlayerData::Level().NumberOf()) + " is loaded.", false);
  }
}

void HUDMenuState::ForgetSettingsPopups() {
  if (SettingsPopupView* popup = _settingsPopup.Get()) {
    for (SwitchButton* button : {popup->MusicSwitch(), popup->SoundSwitch(), popup->HapticSwicth()})
      if (button) button->Changed.RemoveAll(this);
    if (UIButton* adminPanel = popup->AdminPanelButton()) adminPanel->Click.RemoveAll(this);
    if (AdminButton* admin = popup->GetAdminButton()) admin->ModeActivated.RemoveAll(this);
    if (_settingsClosedToken) popup->RemoveClosed(_settingsClosedToken);
  }
  if (AdminPanelPopupView* panel = _adminPanel.Get()) {
    panel->Loaded.RemoveAll(this);
    if (_adminPanelClosedToken) panel->RemoveClosed(_adminPanelClosedToken);
  }
  if (AdminPasswordPopupView* password = _passwordPopup.Get()) {
    if (UIButton* ok = password->OKButton()) ok->Click.RemoveAll(this);
    if (_passwordClosedToken) password->RemoveClosed(_passwordClosedToken);
  }
  _settingsClosedToken = _adminPanelClosedToken = _passwordClosedToken = 0;
  _settingsPopup.Reset();
  _adminPanel.Reset();
  _passwordPopup.Reset();
}

}  // namespace Korvo::Blockhaul
