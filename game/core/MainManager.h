#pragma once
#include "framework/BaseBehaviour.h"

namespace Korvo::Blockhaul {

// The first scene's only component: prepares the process-wide services that outlive the
// game scene, then loads the scene that follows in build order.
class MainManager : public BaseBehaviour {
 protected:
  // Survives scene loads; sets the texts' language (the device's when the configuration
  // enables localisation, else English); loads build index + 1.
  void Awake() override;
};

}  // namespace Korvo::Blockhaul
