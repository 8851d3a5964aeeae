/*
 * Builds a lookup from an inventory's run-time class to the inventory itself, out of a list set
 * beforehand. SetItems before Awake only stores the list; Awake registers it, and later lists
 * register immediately. Each registration starts from an empty map, so entries of an earlier list
 * do not linger.
 */
#include "game/items/InventorySystem.h"

#include <string>

#include "game/shared/StartupLog.h"
#include "platform/core/Log.h"

namespace Korvo::Blockhaul {

void InventorySystem::SetItems(std::vector<Inventory<>*> items) {
  _items.assign(items.begin(), items.end());
  if (_registered) Register();
}

void InventorySystem::Awake() {
  SingletonBehaviour<InventorySystem>::Awake();
  StartupLog::Report(*this, "InventorySystem");
  Register();
}

void InventorySystem::Register() {
  _registered = true;
  _inventories.clear();
  for (const auto& ref : _items) {
    Inventory<>* inventory = ref.Get();
    if (!inventory) continue;
    auto [it, added] = _inventories.emplace(std::type_index(typeid(*inventory)), ref);
    // A second inventory of one class would make Get ambiguous: the first one keeps the slot.
    if (!added)
      Engine::Log::Error("InventorySystem: the inventory on '" + inventory->GetGameObject()->Name() +
                         "' is of a class already registered (from '" + it->second->GetGameObject()->Name() +
                         "'); the first one is kept.");
  }
}

void InventorySystem::Clear() {
  // Walks the list and not the map, so an inventory refused as a second of its class is emptied
  // too.
  for (const auto& ref : _items)
    if (Inventory<>* inventory = ref.Get()) inventory->Clear();
}

}  // namespace Korvo::Blockhaul
