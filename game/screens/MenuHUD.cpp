#include "game/screens/MenuHUD.h"

#include <string>

#include "framework/audio/AudioService.h"
#include "game/shared/AudioType.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Korvo::Blockhaul {

void MenuHUD::SetControls(Engine::UI::Text* level, Engine::UI::Text* coins, Engine::UI::Button* play) {
  _levelText = level;
  _coinText = coins;
  _playButton = play;
}

void MenuHUD::PlayClick() {
  Media::AudioService::PlayOneShot(AudioType::ButtonClick, 1.0f);
}

void MenuHUD::ShowLevel(int32_t number) {
  if (auto* t = _levelText.Get()) t->SetText("LEVEL " + std::to_string(number));
}

void MenuHUD::ShowCoins(int32_t coins) {
  if (auto* t = _coinText.Get()) t->SetText(std::to_string(coins));
}

}  // namespace Korvo::Blockhaul
