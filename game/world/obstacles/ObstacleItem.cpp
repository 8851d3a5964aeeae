/*
 * Switches a breakable piece's mesh and collider on and off together, and swaps the piece for a
 * pooled fracture object once its health runs out. Awake caches both components, enabling turns
 * them on and the health callback turns them off. Initialize has to supply the pool before a break
 * can produce a burst.
 */
#include "game/world/obstacles/ObstacleItem.h"

#include "framework/pool/PoolManager.h"
#include "game/world/obstacles/FractureItem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

namespace Korvo::Blockhaul {

void ObstacleItem::Awake() {
  DamageableBehaviour::Awake();
  _mesh = GetGameObject()->GetComponent<Engine::MeshRenderer>();
  _collider = GetGameObject()->GetComponent<Engine::Collider>();
}

void ObstacleItem::OnEnable() {
  DamageableBehaviour::OnEnable();
  IsDead(true);
}

void ObstacleItem::Initialize(PoolManager* poolManager, int32_t seed) {
  _poolManager = poolManager;
  _seed = seed;
}

void ObstacleItem::IsDead(bool value) {
  if (Engine::MeshRenderer* mesh = _mesh.Get()) mesh->SetEnabled(value);
  if (Engine::Collider* collider = _collider.Get()) collider->SetEnabled(value);
}

bool ObstacleItem::IsIntact() const {
  const Engine::MeshRenderer* mesh = _mesh.Get();
  return mesh && mesh->Enabled();
}

void ObstacleItem::Force(void* sender, const Engine::RaycastHit& hit, float impact, Engine::ForceMode mode) {
  (void)sender;
  (void)hit;
  (void)impact;
  (void)mode;
}

void ObstacleItem::OnHealthChanged(IDamageable* sender, IDamaging* damaging) {
  DamageableBehaviour::OnHealthChanged(sender, damaging);
  if (Health() > 0.0f) return;
  PoolManager* pool = _poolManager.Get();
  if (!_fractureItemTypeName.empty() && pool) {
    if (auto* fracture = pool->Get<FractureItem>(_fractureItemTypeName)) {
      Engine::Transform* own = GetTransform();
      Engine::Transform* burst = fracture->GetTransform();
      // Execute comes after the pose and scale, so the burst starts where the piece is now; a
      // piece on a slider may be far from where it was placed.
      burst->SetPositionAndRotation(own->Position(), own->Rotation());
      burst->SetLocalScale(own->LocalScale());
      fracture->Execute();
    }
  }
  // Reached even without a type name, a pool or a free fracture object: the piece then vanishes
  // with no burst.
  IsDead(false);
}

void ObstacleItem::OnTriggerEnter(Engine::Collider& other) { TriggerEntered.Invoke(this, &other); }

}  // namespace Korvo::Blockhaul
