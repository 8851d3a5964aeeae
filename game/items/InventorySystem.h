#pragma once
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "framework/SingletonBehaviour.h"
#include "game/items/Inventory.h"
#include "platform/core/Ref.h"

namespace Korvo::Blockhaul {

// The one registry through which the game reaches an inventory by its class. It starts
// before every other game component so that inventories exist when anyone asks.
class InventorySystem : public SingletonBehaviour<InventorySystem> {
 public:
  static constexpr int kExecutionOrder = -3000;

  // The inventories placed next to the registry, in registration order. Set while the
  // scene is built; a list set after creation is registered at once.
  void SetItems(std::vector<Inventory<>*> items);
  const std::vector<Engine::Ref<Inventory<>>>& Items() const { return _items; }

  // The inventory registered under exactly class T, or null.
  template <class T>
  T* Get() const {
    auto it = _inventories.find(std::type_index(typeid(T)));
    if (it == _inventories.end()) return nullptr;
    return dynamic_cast<T*>(it->second.Get());
  }

  // Clears every inventory of the list, in list order.
  void Clear();

 protected:
  void Awake() override;

 private:
  void Register();

  std::vector<Engine::Ref<Inventory<>>> _items;
  std::unordered_map<std::type_index, Engine::Ref<Inventory<>>> _inventories;
  bool _registered = false;
};

}  // namespace Korvo::Blockhaul
