/*
 * Holds references to the menu's controls and writes the level and coin numbers into them. The
 * builder passes a Controls struct once the objects exist; its overload delegates the first three
 * fields to the short one, which leaves the other references as they were. A control that is not
 * set is skipped when a number is shown.
 */
#include "game/screens/MenuHUD.h"

#include <string>

#include "framework/audio/AudioService.h"
#include "game/screens/Widgets.h"
#include "game/shared/AudioType.h"
#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace Korvo::Blockhaul {

void MenuHUD::SetControls(Engine::UI::Text* level, Engine::UI::Text* coins, Engine::UI::Button* play) {
  _levelText = level;
  _coinText = coins;
  _playButton = play;
}

void MenuHUD::SetControls(const Controls& c) {
  SetControls(c.level, c.coins, c.play);
  _coinCollector = c.coinCollector;
  _coinButton = c.coinButton;
  _stoneCollector = c.stoneCollector;
  _stoneButton = c.stoneButton;
  _incomeButton = c.incomeButton;
  _settingsButton = c.settingsButton;
  _storeButton = c.storeButton;
  _multiplierPanel = c.multiplierPanelButtons;
  _storePanel = c.storePanelButtons;
}

void MenuHUD::PlayClick() {
  Media::AudioService::PlayOneShot(AudioType::ButtonClick, 1.0f);
}

void MenuHUD::ShowLevel(int32_t number) {
  if (auto* t = _levelText.Get()) t->SetText("LEVEL " + std::to_string(number));
}

void MenuHUD::ShowCoins(int32_t coins) {
  if (auto* counter = _coinCollector.Get()) {
    // The counter owns the displayed number, so the plain text is written only when there is no
    // counter.
    counter->SetValue(coins, false);
    return;
  }
  if (auto* t = _coinText.Get()) t->SetText(std::to_string(coins));
}

}  // namespace Korvo::Blockhaul
