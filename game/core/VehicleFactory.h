#pragma once
#include <string>

#include "framework/SingletonBehaviour.h"

namespace Korvo::Blockhaul {

// The one vehicle factory of the game scene, started just before the ordinary components
// so that it exists when the first level builds its truck. It remembers the id of the
// vehicle asked for last; making vehicles belongs to the vehicle catalogue, which
// answers through IVehicleFactory.
class VehicleFactory : public SingletonBehaviour<VehicleFactory> {
 public:
  static constexpr int kExecutionOrder = -1;

  const std::string& VehicleID() const { return _vehicleID; }

 protected:
  void Awake() override;

  std::string _vehicleID;
};

}  // namespace Korvo::Blockhaul
