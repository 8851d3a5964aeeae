/*
 * Filters trigger contacts by layer and forwards the rest through Enter.
 */
#include "game/world/obstacles/Trigger.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace Korvo::Blockhaul {

void Trigger::Awake() {
  BaseBehaviour::Awake();
  _collider = GetGameObject()->GetComponent<Engine::Collider>();
  // Applies a SetEnabled made before Awake, when there was no collider yet and only the flag could
  // be stored.
  if (Engine::Collider* c = _collider.Get()) c->SetEnabled(_enabled);
}

void Trigger::SetEnabled(bool value) {
  _enabled = value;
  if (Engine::Collider* c = _collider.Get()) c->SetEnabled(value);
}

void Trigger::OnTriggerEnter(Engine::Collider& other) {
  Engine::GameObject* go = other.GetGameObject();
  if (!go || !_mask.Contains(go->Layer())) return;
  Enter.Invoke(this, &other);
}

}  // namespace Korvo::Blockhaul
