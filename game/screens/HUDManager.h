#pragma once
#include "framework/BaseBehaviour.h"

namespace Korvo::Blockhaul {

// Sits on the parent of every HUD screen and hides them all when the game scene starts,
// before the service locator shows the first one.
class HUDManager : public BaseBehaviour {
 public:
  static constexpr int kExecutionOrder = -1001;

 protected:
  // Hides each direct child that is a screen view; deeper objects are left alone.
  void Awake() override;
};

}  // namespace Korvo::Blockhaul
