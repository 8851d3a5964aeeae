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

// Over the view of the road's start.
MenuHUD* MenuHUD::Build(Engine::Transform* hud) {
  using Engine::UI::TextAnchor;
  using namespace Widgets;
  Engine::GameObject* screen = Screen("MenuHUD", hud);
  auto* view = screen->AddComponent<MenuHUD>();
  Engine::Transform* root = screen->GetTransform();

  Engine::UI::Text* level = Label(Widget("Level", root, {0.5f, 1.0f}, {0, -170}, {900, 160}), "LEVEL", 110,
                                  TextAnchor::MiddleCenter);
  level->SetBold(true);

  Engine::GameObject* pill = Widget("Coins", root, {1.0f, 1.0f}, {-40, -50}, {330, 110});
  Panel(pill, Engine::Color(0.05f, 0.10f, 0.22f, 0.55f))->SetRaycastTarget(false);
  auto* coinIcon = Widget("Icon", pill->GetTransform(), {0.0f, 0.5f}, {18, 0}, {84, 84})->AddComponent<Engine::UI::Image>();
  coinIcon->SetSprite(Engine::UI::SpriteId::Coin);
  coinIcon->SetRaycastTarget(false);
  Engine::UI::Text* coins = Label(Widget("Amount", pill->GetTransform(), {1.0f, 0.5f}, {-24, 0}, {210, 100}), "0", 64,
                                  TextAnchor::MiddleRight);

  Engine::GameObject* playGo = Widget("PlayButton", root, {0.5f, 0.0f}, {0, 260}, {620, 190});
  Engine::UI::Image* playImage = Panel(playGo, Engine::Color::FromBytes(0x3C, 0xC8, 0x5A));
  auto* play = playGo->AddComponent<Engine::UI::Button>();
  play->SetTargetGraphic(playImage);
  Label(Widget("Label", playGo->GetTransform(), {0.5f, 0.5f}, {0, 6}, {600, 170}), "PLAY", 104, TextAnchor::MiddleCenter)
      ->SetBold(true);
  Label(Widget("Hint", root, {0.5f, 0.0f}, {0, 500}, {1000, 90}), "Drag left and right to steer", 52,
        TextAnchor::MiddleCenter);

  view->SetControls(level, coins, play);
  return view;
}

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
