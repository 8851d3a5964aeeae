/*
 * Counts quick taps on a hidden button to switch the admin mode, and gives the settings popup its
 * version text and admin section. Clicks only raise a counter; Update times the burst, flips the
 * flag and raises ModeActivated. The popup view stores its elements and changes nothing in
 * response to that event by itself.
 */
#include "game/screens/settings/SettingsPopupView.h"

#include <string>

#include "game/screens/widgets/SwitchButton.h"
#include "game/screens/widgets/UIButton.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Korvo::Blockhaul {

void AdminButton::Awake() {
  UIBaseBehaviour::Awake();
  _button = GetComponent<Engine::UI::Button>();
  if (Engine::UI::Button* button = _button.Get()) button->Click.Add(this, &AdminButton::OnClick);
}

void AdminButton::OnDestroy() {
  if (Engine::UI::Button* button = _button.Get()) button->Click.RemoveAll(this);
  UIBaseBehaviour::OnDestroy();
}

void AdminButton::ResetCount() {
  _count = 0;
  _interval = kInterval;
}

void AdminButton::Update() {
  UIBaseBehaviour::Update();
  if (_count <= 0) return;
  _interval -= Engine::Time::DeltaTime();
  // The clock above runs only while taps are pending, and the tenth tap must be seen with time
  // left. The count is cleared before the event, so a listener finds the button ready for a new
  // burst.
  if (_interval > 0 && _count >= kTaps) {
    _isAdminModeActivated = !_isAdminModeActivated;
    ResetCount();
    ModeActivated.Invoke(_isAdminModeActivated);
  } else if (_interval <= 0) {
    ResetCount();
  }
}

void SettingsPopupView::SetElements(const Elements& e) {
  _soundSwitch = e.soundSwitch;
  _musicSwitch = e.musicSwitch;
  _hapticSwitch = e.hapticSwitch;
  _version = e.version;
  _adminButton = e.adminButton;
  _adminPanelButton = e.adminPanelButton;
  _adminPanelGroup = e.adminPanelGroup;
}

void SettingsPopupView::Awake() {
  ClosedPopupView::Awake();
  if (Engine::UI::Text* version = _version.Get()) version->SetText(std::string("v ") + Engine::Application::Version());
}

void SettingsPopupView::ShowAdminPanelButton(bool shown) {
  // Deactivated rather than hidden: the popup manager shows a popup's canvases again
  // when the popup above it closes.
  if (Engine::GameObject* group = _adminPanelGroup.Get()) group->SetActive(shown);
}

}  // namespace Korvo::Blockhaul
