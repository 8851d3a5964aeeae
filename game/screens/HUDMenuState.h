#pragma once
#include "game/screens/MenuHUD.h"
#include "game/screens/State.h"

namespace Korvo::Blockhaul {

// The menu between levels. For now it shows the menu screen and subscribes to nothing;
// the menu's controls attach here.
class HUDMenuState : public State<MenuHUD> {
 public:
  explicit HUDMenuState(IWrapper* manager) : State<MenuHUD>(manager) {}
};

}  // namespace Korvo::Blockhaul
