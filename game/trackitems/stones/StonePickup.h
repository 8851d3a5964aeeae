#pragma once
#include "game/trackitems/Pickup.h"
#include "game/items/StoneInventory.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"

namespace Engine {
class Collider;
class Rigidbody;
}  // namespace Engine

namespace Korvo {
class SuicideObject;
}

namespace Korvo::Blockhaul {

// One small coloured stone cube. Knocked into the air when the truck touches it, counted
// at once, and a second later flown into the truck's cargo grid. A stone that goes before
// it lands takes its record out of the stone inventory again.
class StonePickup : public Pickup, public IVehicleContainerItem {
 public:
  // Seconds between the pickup and the flight into the grid.
  static constexpr float ADD_DURATION = 1.0f;
  // How hard the truck knocks a stone up and forward.
  static constexpr float kKnockForce = 10.0f;
  // A stone's origin is its centre (so it sits centred in its cargo cell); on the road it
  // stands this far above the surface.
  static constexpr float kHalfHeight = 0.1f;

  int Amount() const override { return 1; }
  void SetEnabled(bool value) override { Pickup::SetEnabled(value); }
  bool Enabled() const { return Pickup::Enabled(); }

  Engine::Collider* GetCollider() const override { return _collider.Get(); }
  Engine::Rigidbody* GetRigidbody() const override { return _rigidbody.Get(); }
  Engine::Transform* GetItemTransform() const override { return GetTransform(); }
  // A stone thrown off the truck removes itself after its count-down.
  void StartSuicide() override;
  void EndSuicide() override;

 protected:
  void Awake() override;
  void OnExecute(Vehicle& vehicle) override;
  void OnDestroy() override;

 private:
  Engine::Routine AddToCargo(Engine::Ref<Vehicle> vehicle);

  Engine::Ref<Engine::Collider> _collider;
  Engine::Ref<Engine::Rigidbody> _rigidbody;
  Engine::Ref<StoneInventory> _inventory;
  Engine::Ref<SuicideObject> _suicide;
  Engine::RoutineHandle _coroutine;
  // The truck this stone is flying to, from the pickup until it lands.
  Engine::Ref<Vehicle> _target;
};

}  // namespace Korvo::Blockhaul
