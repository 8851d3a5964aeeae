#pragma once
#include <string_view>

#include "framework/SingletonBehaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Korvo {
class IPooledItem;
class PoolManager;
}  // namespace Korvo

namespace Korvo::Blockhaul {

// Hands out the pooled bursts and labels shown when something is picked up: "CollectCoin",
// "CollectKey" and the "+N" label "CollectText". Each returns to the pool by itself.
class ParticleManager : public SingletonBehaviour<ParticleManager> {
 public:
  // The effect `name` from the pool, under `parent` (none: the scene root) at local
  // position `position` (the world position without a parent); null for an unknown name.
  Engine::GameObject* Create(std::string_view name, const Engine::Vector3& position, Engine::Transform* parent = nullptr);
  template <class T>
  T* Create(std::string_view name, const Engine::Vector3& position, Engine::Transform* parent = nullptr) {
    Engine::GameObject* go = Create(name, position, parent);
    return go ? go->GetComponent<T>() : nullptr;
  }

  PoolManager* Pool() const { return _poolManager.Get(); }

  // The scene's manager with its pool of the game's effects.
  static ParticleManager* CreateDefault(Engine::Transform* parent = nullptr);

 protected:
  // A manager without a pool beside it (one made on first use) makes the game's own.
  void Awake() override;

 private:
  Engine::Ref<PoolManager> _poolManager;
};

}  // namespace Korvo::Blockhaul
