/*
 * Takes effects from a pool on the same object and places them for the caller. Awake uses the pool
 * it finds there or builds one from the game's entries, and Create answers null when the pool or
 * the effect is not available.
 */
#include "game/items/effects/ParticleManager.h"

#include <stdexcept>

#include "framework/pool/PoolManager.h"
#include "game/items/effects/EffectModels.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"

namespace Korvo::Blockhaul {

void ParticleManager::Awake() {
  SingletonBehaviour<ParticleManager>::Awake();
  _poolManager = GetComponent<PoolManager>();
  if (!_poolManager) {
    auto* pool = GetGameObject()->AddComponent<PoolManager>();
    pool->SetInitOnAwake(false);
    pool->SetItems(EffectModels::PoolEntries());
    // The pool is started by hand, after its items are set, so that it has entries to work from.
    pool->Initialize();
    _poolManager = pool;
  }
}

Engine::GameObject* ParticleManager::Create(std::string_view name, const Engine::Vector3& position,
                                            Engine::Transform* parent) {
  PoolManager* pool = _poolManager.Get();
  if (!pool) return nullptr;
  IPooledItem* item = nullptr;
  try {
    // An unknown name surfaces as a logic_error; it is logged and becomes null, so a missing
    // effect does not interrupt the pickup that asked for it.
    item = pool->Get(name);
  } catch (const std::logic_error&) {
    Engine::Log::Error("ParticleManager: no pooled effect \"" + std::string(name) + "\"");
    return nullptr;
  }
  if (!item) return nullptr;
  Engine::Transform* t = item->GetTransform();
  // The parent is set first because the position that follows is local to it.
  t->SetParent(parent, false);
  t->SetLocalPosition(position);
  return item->GetGameObject();
}

ParticleManager* ParticleManager::CreateDefault(Engine::Transform* parent) {
  Engine::Runtime& runtime = Engine::Runtime::Current();
  runtime.BeginConstruction();
  Engine::GameObject* go = Engine::GameObject::Create("ParticleManager", parent);
  // The pool is added before the manager, whose Awake looks for one and would otherwise make its
  // own.
  go->AddComponent<PoolManager>()->SetItems(EffectModels::PoolEntries());
  auto* manager = go->AddComponent<ParticleManager>();
  runtime.EndConstruction();
  return manager;
}

}  // namespace Korvo::Blockhaul
