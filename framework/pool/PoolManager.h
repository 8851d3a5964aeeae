#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/BaseBehaviour.h"
#include "framework/pool/IPooledItem.h"
#include "framework/pool/PooledItemData.h"
#include "platform/core/Ref.h"

namespace Korvo {

// An object pool keyed by string ids. Items are copied from templates as children of the
// pool's object at initialisation, handed out by activation and taken back by
// deactivation; the pool never destroys them and only grows through Expand.
//
// The entry list is editor-set: a builder fills it with SetItems while the object is under
// construction (template builders are), so the pool initialises with it on creation. A
// pool created outside construction initialises at once with whatever it has; set
// SetInitOnAwake(false) first in that case and call Initialize() yourself.
class PoolManager : public BaseBehaviour {
 public:
  static constexpr int kExecutionOrder = -1000;

  PoolManager() = default;

  // Makes every enabled entry's items; runs once, later calls do nothing.
  void Initialize();
  bool IsInitialized() const { return _isInit; }

  // The first idle item of `id`, now active; grows the pool when every item is in use and
  // the entry allows it, else null. Throws std::logic_error for an id without a list (no
  // such entry, an entry skipped through `disable`, or a pool not yet initialised).
  IPooledItem* Get(std::string_view id);
  template <class T>
  T* Get(std::string_view name) {
    IPooledItem* item = Get(name);
    return item ? dynamic_cast<T*>(item) : nullptr;
  }
  // One more item of `id`, active; null when no entry has the id, it may not expand or it
  // has no template.
  IPooledItem* Expand(std::string_view id);

  // Takes the item back when this pool holds it under its id: it becomes a child of the
  // pool's object again and inactive. Returns whether it was taken back.
  bool Release(IPooledItem* item);
  // Takes back every item in use.
  void AllRelease();

  const std::vector<PooledItemData>& Items() const { return _items; }
  void SetItems(std::vector<PooledItemData> items) { _items = std::move(items); }
  bool InitOnAwake() const { return _initOnAwake; }
  void SetInitOnAwake(bool value) { _initOnAwake = value; }

  // The items made for `id` so far (in use or idle), in creation order.
  std::vector<IPooledItem*> PooledObjects(std::string_view id) const;

 protected:
  void Awake() override;
  IPooledItem* CreateItem(const PooledItemData& entry);

 private:
  using ItemList = std::vector<Engine::Ref<IPooledItem>>;
  ItemList* ListOf(std::string_view id);
  const ItemList* ListOf(std::string_view id) const;

  bool _initOnAwake = true;
  std::vector<PooledItemData> _items;
  std::map<std::string, ItemList, std::less<>> _pooledObjects;
  bool _isInit = false;
};

}  // namespace Korvo
