#pragma once
#include <cstdint>
#include <string>

#include "game/truck/DamageableBehaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace Engine {
class Collider;
class MeshRenderer;
}  // namespace Engine

namespace Korvo {
class PoolManager;
}

namespace Korvo::Blockhaul {

// One breakable piece of an obstacle. The truck's trigger hurts it and is hurt by it;
// when its health runs out it hides and a fracture object from the obstacle pool bursts
// on its spot. Every enable brings it back whole.
class ObstacleItem : public DamageableBehaviour, public IDamaging, public IForceable {
 public:
  // (this piece, the collider that entered its trigger)
  Engine::Event<ObstacleItem*, Engine::Collider*> TriggerEntered;

  // The damage the piece deals to the truck.
  float Damage() const override { return _damage; }
  void SetDamage(float damage) { _damage = damage; }
  // The pool id of the fracture object that replaces the piece when it breaks.
  const std::string& FractureItemTypeName() const { return _fractureItemTypeName; }
  void SetFractureItemTypeName(std::string id) { _fractureItemTypeName = std::move(id); }
  int32_t Seed() const { return _seed; }
  PoolManager* Pool() const { return _poolManager.Get(); }

  void Initialize(PoolManager* poolManager, int32_t seed = -1);
  // true shows the intact piece and lets it collide; false hides it and stops it colliding.
  void IsDead(bool value);
  // Whether the intact piece is showing.
  bool IsIntact() const;

  // Physical pushes leave a piece where it stands.
  void Force(void* sender, const Engine::RaycastHit& hit, float impact, Engine::ForceMode mode) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnHealthChanged(IDamageable* sender, IDamaging* damaging) override;
  void OnTriggerEnter(Engine::Collider& other) override;

 private:
  float _damage = 1.0f;
  std::string _fractureItemTypeName;
  int32_t _seed = -1;
  Engine::Ref<PoolManager> _poolManager;
  Engine::Ref<Engine::MeshRenderer> _mesh;
  Engine::Ref<Engine::Collider> _collider;
};

}  // namespace Korvo::Blockhaul
