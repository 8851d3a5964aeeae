#pragma once
#include "framework/BaseBehaviour.h"
#include "game/truck/VehicleParts.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/render/InstancingRegistry.h"

namespace Engine {
class InstancedRenderer;
}

namespace Korvo::Blockhaul {

class Vehicle;

// The base of every collectable on the road. The truck's trigger calls Execute; a pickup
// pays out once, and only while it is enabled. Its copies are drawn by an instancing
// manager, which it leaves again when it is destroyed.
class Pickup : public BaseBehaviour, public IPickup {
 public:
  // Raised after the pickup has paid out, with the pickup.
  Engine::Event<Pickup*> Executed;

  virtual int Amount() const = 0;

  // Joins the instancing manager's copies of `gpuPrefab` (none: the object's own renderers
  // draw it, switched on if its template had them off) and makes the pickup collectable
  // again.
  virtual void Initialize(Engine::InstancedRenderer* manager, Engine::InstancePrototypeHandle gpuPrefab = {});
  // Nothing when disabled or already executed; otherwise a selection buzz, OnExecute,
  // then Executed.
  void Execute(Vehicle& vehicle) override;

  bool Enabled() const { return _enabled; }
  void SetEnabled(bool value) { _enabled = value; }
  bool IsExecuted() const { return _isExecuted; }
  Engine::InstancedRenderer* Manager() const { return _manager.Get(); }
  Engine::InstancePrototypeHandle GPUPrefab() const { return _gpuPrefab; }

 protected:
  Pickup() = default;

  virtual void OnExecute(Vehicle& vehicle) = 0;
  // Leaves the instancing manager: the object's own renderers come back on.
  void OnDestroy() override;
  // The same without being destroyed (a pickup taken back for reuse).
  void LeaveInstancing();

 private:
  Engine::Ref<Engine::InstancedRenderer> _manager;
  Engine::InstancePrototypeHandle _gpuPrefab;
  bool _isExecuted = false;
  bool _enabled = true;
};

}  // namespace Korvo::Blockhaul
