/*
 * Places each kind of pickup at its road pose through the base manager, then adjusts height and,
 * for keys, rotation. The factories build a ready manager object around the instanced renderer
 * that the base class looks up when it wakes.
 */
#include "game/trackitems/pickups/PickupManagers.h"

#include "game/trackitems/pickups/PickupModels.h"
#include "platform/core/Runtime.h"

namespace Korvo::Blockhaul {

namespace {
template <class M>
M* Create(const char* name, Engine::Transform* parent) {
  // The order matters: the manager's Awake looks for the renderer on its own object and copies a
  // template as the instancing sample, so both must exist before M is added.
  PickupModels::RegisterTemplates();
  Engine::GameObject* go = Engine::GameObject::Create(name, parent);
  go->AddComponent<Engine::InstancedRenderer>();
  return go->AddComponent<M>();
}

void Lift(Engine::Transform* t, float height) { t->SetPosition(t->Position() + t->Up() * height); }
}  // namespace

CoinPickup* CoinPickupManager::GetItem(float key, float distance, Track* track) {
  // The qualified call runs the base placement instead of this override again. A null result is
  // passed on, and Add then registers nothing.
  CoinPickup* item = BasePickupManager<CoinPickup>::GetItem(key, distance, track);
  if (item) Lift(item->GetTransform(), 0.7f);
  return item;
}

GoldPickup* GoldPickupManager::GetItem(float key, float distance, Track* track) {
  GoldPickup* item = BasePickupManager<GoldPickup>::GetItem(key, distance, track);
  if (item) Lift(item->GetTransform(), 0.7f);
  return item;
}

KeyPickup* KeyPickupManager::GetItem(float key, float distance, Track* track) {
  KeyPickup* item = BasePickupManager<KeyPickup>::GetItem(key, distance, track);
  if (!item) return nullptr;
  item->GetTransform()->SetRotation(Engine::Quaternion::Euler(0.0f, 0.0f, 60.0f));
  Lift(item->GetTransform(), 1.0f);
  return item;
}

CoinPickupManager* CoinPickupManager::CreateDefault(Engine::Transform* parent) {
  return Create<CoinPickupManager>("CoinPickupManager", parent);
}
GoldPickupManager* GoldPickupManager::CreateDefault(Engine::Transform* parent) {
  return Create<GoldPickupManager>("GoldPickupManager", parent);
}
KeyPickupManager* KeyPickupManager::CreateDefault(Engine::Transform* parent) {
  return Create<KeyPickupManager>("KeyPickupManager", parent);
}

}  // namespace Korvo::Blockhaul
