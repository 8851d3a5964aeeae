#pragma once
#include "game/shared/IStateManager.h"

namespace Korvo::Blockhaul {

// The HUD's state machine, as the service locator hands it to the screens.
class IHUDManager : public virtual IStateManager {};

}  // namespace Korvo::Blockhaul
