#pragma once
#include "game/shared/IHUDManager.h"
#include "game/screens/StateManager.h"

namespace Korvo::Blockhaul {

// The HUD's state machine.
class HUDStateManager : public StateManager, public IHUDManager {
 public:
  HUDStateManager() = default;
};

}  // namespace Korvo::Blockhaul
