#pragma once
#include <string>

#include "framework/BaseBehaviour.h"
#include "framework/pool/IPooledItem.h"
#include "platform/core/Ref.h"

namespace Korvo {

// A component handed out by a PoolManager. Destruct() gives it back to its pool instead of
// destroying it.
class PooledItem : public BaseBehaviour, public IPooledItem {
 public:
  const std::string& ID() const override { return _id; }
  void SetID(std::string id) override { _id = std::move(id); }
  void Initialize(PoolManager* manager) override;
  void OnReleased(PoolManager* manager) override { (void)manager; }

  Engine::GameObject* GetGameObject() const override { return BaseBehaviour::GetGameObject(); }
  Engine::Transform* GetTransform() const override { return BaseBehaviour::GetTransform(); }

  // Returns the item to its pool and raises Destructed(this), so that whoever placed it
  // learns that it left play. An item whose pool is gone is destroyed like any other
  // component; one its pool does not hold stays as it is.
  void Destruct() override;

  PoolManager* Manager() const;

 protected:
  PooledItem() = default;

 private:
  Engine::Ref<PoolManager> _manager;
  std::string _id;
};

}  // namespace Korvo
