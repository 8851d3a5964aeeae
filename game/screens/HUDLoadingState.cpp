/*
 * Starts the loading view when the state becomes active and ends it once the level controller
 * reports the level initialised; the callback handed to End then puts the menu state in the HUD.
 */
#include "game/screens/HUDLoadingState.h"

#include "game/core/GameManager.h"
#include "game/core/IWrapper.h"
#include "game/screens/HUDMenuState.h"
#include "game/shared/IHUDManager.h"

namespace Korvo::Blockhaul {

void HUDLoadingState::OnActivated(bool activated) {
  *_active = activated;
  if (activated) View()->Begin();
}

void HUDLoadingState::RegisteredEvents() {
  if (GameManager* game = Manager->Game()) game->LevelInitialized.Add(this, &HUDLoadingState::OnLevelInitialized);
}

void HUDLoadingState::UnregisteredEvents() {
  if (GameManager* game = Manager->Game()) game->LevelInitialized.Remove(this, &HUDLoadingState::OnLevelInitialized);
}

void HUDLoadingState::OnLevelInitialized() {
  // Copied out because the callback may run after this state is gone and so must not use it.
  IWrapper* wrapper = Manager;
  std::weak_ptr<bool> active = _active;
  View()->End([wrapper, active] {
    auto flag = active.lock();
    if (!flag || !*flag) return;
    if (IHUDManager* hud = wrapper->HUD()) hud->SetState(std::make_shared<HUDMenuState>(wrapper));
  });
}

}  // namespace Korvo::Blockhaul
