#pragma once
#include "game/screens/MenuHUD.h"
#include "game/screens/State.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace Korvo::Blockhaul {

// The menu between levels: shows the level number and the coin balance, and the play
// button starts the attempt. The play screen that takes over comes with the run's HUD;
// until then the menu simply steps aside once the attempt has started.
class HUDMenuState : public State<MenuHUD> {
 public:
  explicit HUDMenuState(IWrapper* manager) : State<MenuHUD>(manager) {}
  ~HUDMenuState() override;

  void OnActivated(bool activated) override;
  void RegisteredEvents() override;
  void UnregisteredEvents() override;

  // What the play button does.
  void OnPlayClicked();

 private:
  Engine::Ref<Engine::UI::Button> _play;
  Engine::Event<>::Token _playToken = 0;
};

}  // namespace Korvo::Blockhaul
