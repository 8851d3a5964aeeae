/*
 * Polls every frame for a reason to unlock the button and otherwise runs a countdown on its label,
 * with Lock and Unlock changing the flag, the engine button and the padlock together.
 */
#include "game/screens/widgets/RewardedButton.h"

#include <string>

#include "framework/advertisement/AdvertService.h"
#include "game/shared/GameConfiguration.h"
#include "game/data/PlayerData.h"
#include "game/data/SettingsPrefsData.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Korvo::Blockhaul {

void RewardedButton::SetTimeText(Engine::UI::Text* text) { _timeText = text; }
void RewardedButton::SetLockImage(Engine::UI::Image* image) { _lockImage = image; }

void RewardedButton::Awake() {
  // The base finds the engine button, so it must run before Lock, which would otherwise have
  // nothing to disable.
  UIButton::Awake();
  _interval = GameConfiguration::Instance().RewardedButtonInterval();
  _countdown = _interval;
  Lock();
  ShowTime();
}

void RewardedButton::Lock() {
  _isLocked = true;
  // Calls the base version because the override here returns at once while _isLocked is set, and
  // the flag is already true.
  UIButton::SetEnabled(false);
  if (Engine::UI::Image* lock = _lockImage.Get()) lock->SetEnabled(true);
  _countdown = _interval;
}

void RewardedButton::Unlock() {
  _isLocked = false;
  UIButton::SetEnabled(true);
  if (Engine::UI::Image* lock = _lockImage.Get()) lock->SetEnabled(false);
}

void RewardedButton::SetEnabled(bool value) {
  if (_isLocked) return;
  UIButton::SetEnabled(value);
}

void RewardedButton::Update() {
  if (PlayerData::SettingsData().AdminMode() || AdvertService::Current().IsRewardedVideoReady() ||
      GameConfiguration::Instance().IsFirstSubmitBuild()) {
    Unlock();
    return;
  }
  _countdown -= Engine::Time::DeltaTime();
  // Reaching zero unlocks nothing; the countdown just starts over. The label truncates, so 4.9
  // shows as 4.
  if (_countdown < 0) _countdown = _interval;
  ShowTime();
}

void RewardedButton::ShowTime() {
  if (Engine::UI::Text* text = _timeText.Get()) text->SetText(std::to_string(static_cast<int>(_countdown)));
}

void RewardedButton::OnButtonClick() {
  // Subscribers of Click run while the button is still unlocked.
  UIButton::OnButtonClick();
  Lock();
}

}  // namespace Korvo::Blockhaul
