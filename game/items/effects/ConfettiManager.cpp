/*
 * Turns a kind's index into a fresh copy of its template and hands back the copy's Confetti
 * component. The overloads that place the burst go through the plain Play and pose the copy
 * afterwards, so a null result passes straight to the caller.
 */
#include "game/items/effects/ConfettiManager.h"

#include "game/items/effects/EffectModels.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"

namespace Korvo {

void ConfettiManager::Awake() {
  SingletonBehaviour<ConfettiManager>::Awake();
  // A list that was set before waking is kept; only an empty one is filled.
  if (_items.empty()) _items = Blockhaul::EffectModels::ConfettiTemplates();
}

Confetti* ConfettiManager::Play(int index) {
  if (index < 0 || index >= static_cast<int>(_items.size())) return nullptr;
  Engine::GameObject* go = Engine::Resources::Instantiate(_items[static_cast<size_t>(index)]);
  Confetti* confetti = go ? go->GetComponent<Confetti>() : nullptr;
  // A copy without a Confetti component could not be returned to the caller, so it is destroyed
  // rather than left in the scene.
  if (go && !confetti) Engine::Object::Destroy(go);
  return confetti;
}

Confetti* ConfettiManager::Play(int index, const Engine::Vector3& position) {
  Confetti* c = Play(index);
  if (c) c->GetTransform()->SetPosition(position);
  return c;
}

Confetti* ConfettiManager::Play(int index, const Engine::Vector3& position, const Engine::Quaternion& rotation) {
  Confetti* c = Play(index);
  if (c) c->GetTransform()->SetPositionAndRotation(position, rotation);
  return c;
}

ConfettiManager* ConfettiManager::CreateDefault(Engine::Transform* parent) {
  Engine::Runtime& runtime = Engine::Runtime::Current();
  runtime.BeginConstruction();
  auto* manager = Engine::GameObject::Create("ConfettiManager", parent)->AddComponent<ConfettiManager>();
  manager->SetItems(Blockhaul::EffectModels::ConfettiTemplates());
  runtime.EndConstruction();
  return manager;
}

}  // namespace Korvo
