#include "game/core/VehicleFactory.h"

#include "game/core/StartupLog.h"

namespace Korvo::Blockhaul {

void VehicleFactory::Awake() {
  SingletonBehaviour<VehicleFactory>::Awake();
  StartupLog::Report(*this, "VehicleFactory");
}

}  // namespace Korvo::Blockhaul
