#pragma once
#include <string>

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Korvo {

class PoolManager;

// What a pool needs of the objects it hands out.
class IPooledItem {
 public:
  virtual ~IPooledItem() = default;
  virtual const std::string& ID() const = 0;
  virtual void SetID(std::string id) = 0;
  // Called once, when the pool has made the item.
  virtual void Initialize(PoolManager* manager) = 0;
  virtual Engine::GameObject* GetGameObject() const = 0;
  virtual Engine::Transform* GetTransform() const = 0;
  // Called after the pool took the item back.
  virtual void OnReleased(PoolManager* manager) = 0;
};

}  // namespace Korvo
