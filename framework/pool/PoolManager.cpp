/*
 * Keeps one list of items per id and uses each object's own active flag as the in-use mark. Get
 * activates the first inactive item of a list and turns to Expand when there is none; Release and
 * AllRelease deactivate items but leave them listed. Initialize has to come before Get, which
 * throws while an id has no list.
 */
#include "framework/pool/PoolManager.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Templates.h"

namespace Korvo {

void PoolManager::Awake() {
  BaseBehaviour::Awake();
  if (_initOnAwake) Initialize();
}

void PoolManager::Initialize() {
  if (_isInit) return;
  // Set before any item is made, so that an item's own Initialize calling back here returns at
  // once instead of filling the lists twice.
  _isInit = true;
  _pooledObjects.clear();
  for (const PooledItemData& entry : _items) {
    if (entry.disable || !entry.prefab || entry.amout <= 0) continue;
    for (int32_t i = 0; i < entry.amout; ++i) CreateItem(entry);
  }
}

PoolManager::ItemList* PoolManager::ListOf(std::string_view id) {
  auto it = _pooledObjects.find(id);
  return it == _pooledObjects.end() ? nullptr : &it->second;
}

const PoolManager::ItemList* PoolManager::ListOf(std::string_view id) const {
  auto it = _pooledObjects.find(id);
  return it == _pooledObjects.end() ? nullptr : &it->second;
}

IPooledItem* PoolManager::CreateItem(const PooledItemData& entry) {
  // Made before the copy, so an entry whose template fails still has a list, and Get tries Expand
  // for it rather than throwing.
  ItemList& list = _pooledObjects[entry.id];
  Engine::GameObject* copy = Engine::Resources::Instantiate(entry.prefab, GetTransform());
  if (!copy) {
    // A missing template is a data fault, not a crash: the entry simply yields no item.
    Engine::Log::Error("PoolManager: template \"" + entry.prefab.name + "\" of pool entry \"" + entry.id +
                       "\" is not registered");
    return nullptr;
  }
  IPooledItem* item = copy->GetComponent<IPooledItem>();
  if (!item) {
    Engine::Log::Error("PoolManager: template \"" + entry.prefab.name + "\" of pool entry \"" + entry.id +
                       "\" has no pooled item component");
    Engine::Object::Destroy(copy);
    return nullptr;
  }
  item->SetID(entry.id);
  item->Initialize(this);
  copy->SetActive(false);
  list.emplace_back(item);
  return item;
}

IPooledItem* PoolManager::Get(std::string_view id) {
  ItemList* list = ListOf(id);
  if (!list)
    throw std::logic_error("PoolManager: no pooled items with id \"" + std::string(id) + "\"" +
                           (_isInit ? "" : " (the pool is not initialized)"));
  // Items destroyed behind the pool's back are forgotten rather than handed out.
  std::erase_if(*list, [](const Engine::Ref<IPooledItem>& r) { return !r || r->GetGameObject()->IsDestroyPending(); });
  // Goes in creation order: with the first item active and the next two inactive, the second is
  // handed out.
  for (auto& ref : *list) {
    Engine::GameObject* go = ref->GetGameObject();
    if (!go->ActiveSelf()) {
      go->SetActive(true);
      return ref.Get();
    }
  }
  return Expand(id);
}

IPooledItem* PoolManager::Expand(std::string_view id) {
  // The first entry with the id decides. Two entries sharing an id fill one list, so amounts 2 and
  // 3 give 5 items, yet only the first one's expand and prefab count here.
  auto entry = std::find_if(_items.begin(), _items.end(), [&](const PooledItemData& e) { return e.id == id; });
  if (entry == _items.end() || !entry->expand || !entry->prefab) return nullptr;
  // CreateItem may add to the list map; copy the entry so that a change of _items by a
  // callback cannot pull it away underneath.
  PooledItemData data = *entry;
  IPooledItem* item = CreateItem(data);
  if (!item) return nullptr;
  item->GetGameObject()->SetActive(true);
  return item;
}

bool PoolManager::Release(IPooledItem* item) {
  if (!item) return false;
  // The list is found through the item's present id, so an item given another id since it was made
  // is refused.
  ItemList* list = ListOf(item->ID());
  if (!list) return false;
  bool held = std::any_of(list->begin(), list->end(), [item](const Engine::Ref<IPooledItem>& r) { return r.Get() == item; });
  if (!held) return false;
  item->GetTransform()->SetParent(GetTransform(), true);
  item->GetGameObject()->SetActive(false);
  // Comes last, so the item is already inactive and back under the pool's object when it is told.
  item->OnReleased(this);
  return true;
}

void PoolManager::AllRelease() {
  // Collected first because OnReleased may call Get or Expand, which can change the lists while
  // they are being walked.
  std::vector<IPooledItem*> inUse;
  for (auto& [id, list] : _pooledObjects)
    for (auto& ref : list)
      if (ref && ref->GetGameObject()->ActiveSelf()) inUse.push_back(ref.Get());
  for (IPooledItem* item : inUse) Release(item);
}

std::vector<IPooledItem*> PoolManager::PooledObjects(std::string_view id) const {
  std::vector<IPooledItem*> out;
  if (const ItemList* list = ListOf(id))
    for (auto& ref : *list)
      if (ref) out.push_back(ref.Get());
  return out;
}

}  // namespace Korvo
