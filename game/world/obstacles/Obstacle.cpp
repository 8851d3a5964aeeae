/*
 * Collects an obstacle's pieces and their starting places at creation, and passes on its placement
 * later.
 */
#include "game/world/obstacles/Obstacle.h"

#include "game/world/obstacles/ObstacleItem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace Korvo::Blockhaul {

void Obstacle::Awake() {
  PooledItem::Awake();
  _items.clear();
  _initialPositions.clear();
  for (ObstacleItem* item : GetGameObject()->GetComponentsInChildren<ObstacleItem>(true)) {
    _items.emplace_back(item);
    // Runs parallel to _items, whereas Items() leaves out destroyed pieces, so its indices may no
    // longer match these.
    _initialPositions.push_back(item->GetTransform()->Position());
  }
}

std::vector<ObstacleItem*> Obstacle::Items() const {
  std::vector<ObstacleItem*> items;
  items.reserve(_items.size());
  for (const auto& ref : _items)
    if (ObstacleItem* item = ref.Get()) items.push_back(item);
  return items;
}

void Obstacle::Initialize(ObstacleType type, Track* track, int32_t seed) {
  // Type and seed are set first so that OnInitialized can read them.
  _type = type;
  _seed = seed;
  OnInitialized(track);
}

}  // namespace Korvo::Blockhaul
