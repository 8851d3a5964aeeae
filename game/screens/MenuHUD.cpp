#include "game/screens/MenuHUD.h"

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Korvo::Blockhaul {

void MenuHUD::SetControls(Engine::UI::Text* level, Engine::UI::Text* coins, Engine::UI::Button* play,
                          Engine::AudioSource* click) {
  _levelText = level;
  _coinText = coins;
  _playButton = play;
  _click = click;
}

void MenuHUD::PlayClick() {
  if (auto* source = _click.Get()) source->PlayOneShot(source->Clip());
}

void MenuHUD::ShowLevel(int32_t number) {
  if (auto* t = _levelText.Get()) t->SetText("LEVEL " + std::to_string(number));
}

void MenuHUD::ShowCoins(int32_t coins) {
  if (auto* t = _coinText.Get()) t->SetText(std::to_string(coins));
}

}  // namespace Korvo::Blockhaul
