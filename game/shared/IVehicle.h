#pragma once

namespace Korvo::Blockhaul {

class MovementController;

// What the road's finish needs of a vehicle: the controller that brakes it and the
// victory that ends its run. The vehicle component implements it; the finish block only
// reacts to colliders whose object carries one.
class IVehicle {
 public:
  virtual ~IVehicle() = default;
  virtual MovementController* GetMovementController() const = 0;
  // Stops the engine sound and announces that the vehicle finished.
  virtual void Victory() = 0;
};

}  // namespace Korvo::Blockhaul
