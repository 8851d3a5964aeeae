#include "game/screens/HUDMenuState.h"

#include "game/core/GameManager.h"
#include "game/core/IWrapper.h"
#include "game/data/ICollected.h"
#include "game/data/ILevel.h"
#include "platform/ui/Button.h"

namespace Korvo::Blockhaul {

HUDMenuState::~HUDMenuState() { UnregisteredEvents(); }

void HUDMenuState::RegisteredEvents() {
  if (Engine::UI::Button* play = View()->PlayButton(); play && _playToken == 0) {
    _play = play;
    _playToken = play->Click.Add([this] { OnPlayClicked(); });
  }
}

void HUDMenuState::UnregisteredEvents() {
  if (Engine::UI::Button* play = _play.Get()) play->Click.Remove(_playToken);
  _play.Reset();
  _playToken = 0;
}

void HUDMenuState::OnActivated(bool activated) {
  if (!activated || !Manager) return;
  MenuHUD* view = View();
  if (ILevel* level = Manager->Level()) view->ShowLevel(level->NumberOf());
  if (ICollected* collected = Manager->Collected()) view->ShowCoins(collected->Coin());
}

void HUDMenuState::OnPlayClicked() {
  View()->PlayClick();
  GameManager* game = Manager ? Manager->Game() : nullptr;
  if (game && game->Play()) View()->SetVisibility(false);
}

}  // namespace Korvo::Blockhaul
