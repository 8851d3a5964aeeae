#pragma once
#include "game/level/ILevelItemManagers.h"

namespace Engine {
class Collider;
class Rigidbody;
class Transform;
}  // namespace Engine

namespace Korvo::Blockhaul {

class Vehicle;

// Something on the road the truck collects by driving through it (stones, coins, keys).
class IPickup {
 public:
  virtual ~IPickup() = default;
  virtual void Execute(Vehicle& vehicle) = 0;
};

// An arithmetic gate the truck passes through.
class IGate {
 public:
  virtual ~IGate() = default;
  virtual void Execute(Vehicle& vehicle) = 0;
};

// What the cargo grid needs of a carried stone.
class IVehicleContainerItem : public IStonePickup {
 public:
  virtual Engine::Collider* GetCollider() const = 0;
  virtual Engine::Rigidbody* GetRigidbody() const = 0;
  virtual Engine::Transform* GetItemTransform() const = 0;
  virtual int Amount() const { return 1; }
  // Starts the count-down after which the thrown-off stone removes itself.
  virtual void StartSuicide() = 0;
  // A thrown-off stone left out of sight goes now rather than at the end of its count-down.
  virtual void EndSuicide() {}
};

}  // namespace Korvo::Blockhaul
