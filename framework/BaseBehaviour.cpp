/*
 * Keeps a cached active flag beside its game object's own state and raises events for activation,
 * readiness and destruction.
 */
#include "framework/BaseBehaviour.h"

#include "platform/core/Object.h"

namespace Korvo {

void BaseBehaviour::SetIsActive(bool value) {
  if (value == _isActive) return;
  // Stored before the calls below, so a handler setting the same value again returns at once.
  _isActive = value;
  if (Engine::GameObject* go = GetGameObject()) go->SetActive(value);
  OnActivated(value);
}

void BaseBehaviour::Destruct() {
  Engine::GameObject* go = GetGameObject();
  if (!Engine::IsAlive(go) || IsDestroyPending()) return;
  Engine::Object::Destroy(go);
  Destructed.Invoke(this);
}

void BaseBehaviour::OnReady() {
  _isReady = true;
  Ready.Invoke();
}

void BaseBehaviour::OnActivated(bool activated) { Activated.Invoke(activated); }

void BaseBehaviour::Awake() {
  if (Engine::GameObject* go = GetGameObject()) _isActive = go->ActiveSelf();
}

void BaseBehaviour::Start() {
  Engine::GameObject* go = GetGameObject();
  // Raised even without a change, so listeners get the starting state before Ready.
  OnActivated(go ? go->ActiveSelf() : _isActive);
  OnReady();
}

}  // namespace Korvo
