#pragma once
#include "framework/BaseBehaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/physics/LayerMask.h"

namespace Engine {
class Collider;
}  // namespace Engine

namespace Korvo::Blockhaul {

// A trigger volume that reports the colliders of chosen layers entering it. Switching it
// off switches its collider off, so a spent trigger stops reporting at once.
class Trigger : public BaseBehaviour {
 public:
  // (this trigger, the collider that entered)
  Engine::Event<Trigger*, Engine::Collider*> Enter;

  Engine::LayerMask Mask() const { return _mask; }
  void SetMask(Engine::LayerMask mask) { _mask = mask; }
  bool Enabled() const { return _enabled; }
  void SetEnabled(bool value);
  Engine::Collider* GetCollider() const { return _collider.Get(); }

 protected:
  void Awake() override;
  void OnTriggerEnter(Engine::Collider& other) override;

 private:
  Engine::LayerMask _mask = Engine::LayerMask::Everything();
  Engine::Ref<Engine::Collider> _collider;
  bool _enabled = true;
};

}  // namespace Korvo::Blockhaul
