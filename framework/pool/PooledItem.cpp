/*
 * Remembers the pool that made the item and chooses between release and destruction when Destruct
 * runs.
 */
#include "framework/pool/PooledItem.h"

#include "framework/pool/PoolManager.h"

namespace Korvo {

void PooledItem::Initialize(PoolManager* manager) { _manager = manager; }

PoolManager* PooledItem::Manager() const { return _manager.Get(); }

void PooledItem::Destruct() {
  PoolManager* pool = _manager.Get();
  if (!pool || pool->IsDestroyPending()) {
    BaseBehaviour::Destruct();
    return;
  }
  // Listeners run after the release, once the pool has deactivated the item.
  if (pool->Release(this)) Destructed.Invoke(this);
}

}  // namespace Korvo
