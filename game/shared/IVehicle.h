#pragma once
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/math/Vector3.h"

namespace Engine {
class Transform;
}

namespace Korvo::Blockhaul {

class IDamageable;
class IDamaging;
class IStonePickup;
class MovementController;

// The player's truck as the rest of the game drives it: the game mode runs, steers and
// loads it; the road's finish brakes it through its movement controller and ends its run
// with the victory. The vehicle component implements it; the finish block only reacts to
// colliders whose object carries one.
class IVehicle {
 public:
  virtual ~IVehicle() = default;

  // Raised once the truck has reached the finish.
  virtual Engine::Event<>& Finished() = 0;
  virtual Engine::Event<IVehicle*>& Dead() = 0;
  virtual Engine::Event<IDamageable*, IDamaging*>& DamageTaken() = 0;

  virtual float Health() const = 0;
  // What the follow camera looks at.
  virtual Engine::Transform* FollowTarget() const = 0;
  // The truck's up direction in world space.
  virtual Engine::Vector3 Up() const = 0;
  // The controller that carries the truck along the road (null for none).
  virtual MovementController* GetMovementController() const = 0;

  // Puts the truck `value` world units along the road.
  virtual void SetAbsolutePosition(float value) = 0;
  // World position of the cargo cell of the top stone.
  virtual Engine::Vector3 GetNextItemPosition() const = 0;
  // The stone flies into the cargo grid in `duration` seconds.
  virtual void AddItem(IStonePickup* item, float duration = 0.5f) = 0;
  // The carried stones, top (the one added last) first.
  virtual std::vector<IStonePickup*> GetItems() const = 0;
  // How many stones the grid carries (GetItems().size() without the list).
  virtual int ItemCount() const { return static_cast<int>(GetItems().size()); }
  // Stones picked up and still flying toward the cargo grid: counted already, not carried yet.
  virtual int IncomingItems() const = 0;
  // Takes the top stone off the truck: no longer carried, counted or thrown off by a hit.
  // None when the truck carries nothing.
  virtual IStonePickup* PopItem() = 0;

  virtual void Run(float smooth = 2.0f) = 0;
  virtual void Pause(bool paused) = 0;
  virtual void UnscaledTimeEnabled(bool value) = 0;
  // Adds this frame's sideways drag to the movement's slide impulse.
  virtual void Slide(float delta) = 0;
  // Stops the engine sound and announces that the vehicle finished.
  virtual void Victory() = 0;
  // Removes the truck (and its movement) from the scene.
  virtual void Destruct() = 0;
};

// Makes the truck the player has selected.
class IVehicleFactory {
 public:
  virtual ~IVehicleFactory() = default;
  // The selected vehicle, made as a child of `parent`; null when it cannot be made.
  virtual IVehicle* CreateBySelectedID(Engine::Transform* parent) = 0;
  // The id of the vehicle asked for last.
  virtual const std::string& VehicleID() const = 0;
};

}  // namespace Korvo::Blockhaul
