#pragma once
#include <vector>

#include "game/level/Random.h"
#include "game/truck/DamageableBehaviour.h"
#include "game/truck/MovementController.h"
#include "game/truck/VehicleContainer.h"
#include "game/truck/VehicleParts.h"
#include "game/shared/IVehicle.h"
#include "platform/core/Ref.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tween.h"

namespace Engine {
class Collider;
}  // namespace Engine

namespace Korvo::Blockhaul {

// The player's truck: forwards driving to its movement, carries the stones in its
// container and sorts whatever its trigger meets into obstacles, pickups and gates.
class Vehicle : public DamageableBehaviour, public IVehicle {
 public:
  // Seconds between two damages taken from obstacles.
  static constexpr float HEALTH_INTERVAL = 0.3f;
  // Seconds between two gates passed.
  static constexpr float GATE_INTERVAL = 0.2f;

  Engine::Event<> FinishedEvent;
  Engine::Event<IVehicle*> DeadEvent;

  // Parts of the model, set by its template.
  MovementController* GetMovementController() const override { return _movementController.Get(); }
  void SetMovementController(MovementController* m) { _movementController = m; }
  Engine::Transform* FollowTarget() const override { return _followTarget.Get(); }
  void SetFollowTarget(Engine::Transform* t) { _followTarget = t; }
  VehicleContainer* Container() const { return _container.Get(); }
  void SetContainer(VehicleContainer* c) { _container = c; }
  Engine::Transform* Body() const { return _parent.Get(); }
  void SetBody(Engine::Transform* t) { _parent = t; }
  void SetTrails(std::vector<Engine::ParticleSystem*> trails);

  float HealthInterval() const { return _healthInterval; }
  float GateInterval() const { return _gateInterval; }
  bool IsShaking() const { return _shakeTween.IsActive(); }

  // IVehicle
  Engine::Event<>& Finished() override { return FinishedEvent; }
  Engine::Event<IVehicle*>& Dead() override { return DeadEvent; }
  Engine::Event<IDamageable*, IDamaging*>& DamageTaken() override { return IDamageable::DamageTaken; }
  float Health() const override { return DamageableBehaviour::Health(); }
  Engine::Vector3 Up() const override;
  void SetAbsolutePosition(float value) override;
  Engine::Vector3 GetNextItemPosition() const override;
  void AddItem(IStonePickup* item, float duration = 0.5f) override;
  std::vector<IStonePickup*> GetItems() const override;
  int ItemCount() const override;
  IStonePickup* PopItem() override;
  int IncomingItems() const override;
  void Run(float smooth = 2.0f) override;
  void Pause(bool paused) override;
  void UnscaledTimeEnabled(bool value) override;
  void Slide(float delta) override;
  void Destruct() override;

  void Finish(float smooth = 0.5f);
  void Wait(float smooth = 0.5f);
  void Hanging(bool value);
  void Victory() override;
  void AddItem(IVehicleContainerItem* item, float duration = 0.5f);
  // A stone picked up and flying toward the grid (it lands with AddItem), and one of those
  // that can no longer land.
  void ExpectItem(IVehicleContainerItem* item);
  void CancelItem(IVehicleContainerItem* item);
  void DropStones(int count);
  void Shake();
  void TrailsEnable(bool enable);

  // Sorts a collider the trigger met into obstacle, pickup and gate, in that order.
  void OnTriggerEnter(Engine::Collider& other) override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDamageTaken(IDamageable* sender, IDamaging* damaging) override;

 private:
  Engine::Ref<MovementController> _movementController;
  Engine::Ref<Engine::Transform> _followTarget;
  std::vector<Engine::Ref<Engine::ParticleSystem>> _trails;
  Engine::Ref<VehicleContainer> _container;
  Engine::Ref<Engine::Transform> _parent;
  Engine::LayerMask _obstacleMask;
  Engine::LayerMask _pickupMask;
  Engine::LayerMask _gateMask;
  float _healthInterval = 0.0f;
  Engine::Tween _shakeTween;
  // Shake strengths are cosmetic: they come from the truck's own generator, seeded from
  // the game's clock (the virtual clock of a headless run, so a run is reproducible), and
  // never disturb the shared generator's seeded sequences.
  Random _shakeRandom{Random::ClockSeed()};
  float _gateInterval = 0.0f;
};

}  // namespace Korvo::Blockhaul
