#pragma once
#include "framework/timers/SuicideObject.h"
#include "game/items/StoneInventory.h"
#include "game/level/TrackIDData.h"
#include "game/trackitems/Pickup.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"

namespace Engine {
class Collider;
class MeshRenderer;
class Rigidbody;
}  // namespace Engine

namespace Korvo::Blockhaul {

class CountdownBehaviour;
class StonePickupManager;

// One small coloured stone cube. Knocked into the air when the truck touches it, counted
// at once, and a second later flown into the truck's cargo grid. A stone that goes before
// it lands takes its record out of the stone inventory again.
//
// Stones are made by the StonePickupManager and go back to it when they leave play
// (Destruct, or their self-destruct count-down running out), to be handed out again as
// new ones.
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
  Engine::Component* StoneComponent() override { return this; }

  Engine::Collider* GetCollider() const override { return _collider.Get(); }
  Engine::Rigidbody* GetRigidbody() const override { return _rigidbody.Get(); }
  Engine::Transform* GetItemTransform() const override { return GetTransform(); }
  // A stone thrown off the truck removes itself after its count-down.
  void StartSuicide() override;
  // Only a thrown stone whose count-down still runs goes early.
  void EndSuicide() override;

  // Back to the manager that made it (when it still takes stones), else destroyed.
  void Destruct() override;
  // Waiting in its manager to be handed out again.
  bool IsIdle() const { return _idle; }

 protected:
  void Awake() override;
  void OnExecute(Vehicle& vehicle) override;
  void OnDestroy() override;

 private:
  friend class StonePickupManager;
  Engine::Routine AddToCargo(Engine::Ref<Vehicle> vehicle);
  // Ends what the stone was doing in play, as its destruction would: no flight to the
  // truck (nor its record), no count-down, no copy in the instancing.
  void LeavePlay();
  // The state of a stone just made from its template, except pose and colour; with
  // `inPhysics` false its body and collider stay off.
  void ResetAsNew(bool inPhysics);

  Engine::Ref<Engine::Collider> _collider;
  Engine::Ref<Engine::Rigidbody> _rigidbody;
  Engine::Ref<Engine::MeshRenderer> _renderer;
  Engine::Ref<CountdownBehaviour> _countdown;
  Engine::Ref<StoneInventory> _inventory;
  Engine::Ref<SuicideObject> _suicide;
  Engine::RoutineHandle _coroutine;
  // The truck this stone is flying to, from the pickup until it lands.
  Engine::Ref<Vehicle> _target;
  // The manager that made the stone and takes it back.
  Engine::Ref<StonePickupManager> _factory;
  bool _idle = false;
  // Where the manager placed it on the road, if it did.
  bool _placed = false;
  TrackIDData _place{};
};

// The stone's self-destruct: when its count-down runs out the stone goes back to its
// manager like any stone leaving play, instead of its object being destroyed.
class StoneSuicide : public SuicideObject {
 public:
  void Destruct() override;
};

}  // namespace Korvo::Blockhaul
