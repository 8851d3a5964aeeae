#pragma once
#include <memory>

#include "game/screens/LoadingHUD.h"
#include "game/screens/State.h"

namespace Korvo::Blockhaul {

// The loading screen's state: every level starts behind it. When the level controller
// reports the level initialised, the screen fades out and the HUD moves to the menu.
class HUDLoadingState : public State<LoadingHUD> {
 public:
  explicit HUDLoadingState(IWrapper* manager) : State<LoadingHUD>(manager) {}

  void OnActivated(bool activated) override;
  void RegisteredEvents() override;
  void UnregisteredEvents() override;

 private:
  void OnLevelInitialized();

  // Shared with the fade's callback, so that a fade finishing after this state was left
  // (or destroyed) switches nothing.
  std::shared_ptr<bool> _active = std::make_shared<bool>(false);
};

}  // namespace Korvo::Blockhaul
