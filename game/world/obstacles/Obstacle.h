#pragma once
#include <cstdint>
#include <vector>

#include "framework/pool/PooledItem.h"
#include "game/shared/ObstacleType.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace Korvo::Blockhaul {

class ObstacleItem;
class Track;

// A pooled group of breakable pieces standing on the road. Which pieces, how they look
// and whether they move is the template's business; the classes only add what the kind
// must do when it is created or placed.
class Obstacle : public PooledItem {
 public:
  ObstacleType Type() const { return _type; }
  void SetType(ObstacleType type) { _type = type; }
  int32_t Seed() const { return _seed; }
  void SetSeed(int32_t seed) { _seed = seed; }
  // Every piece of the object and its children, inactive ones included, found when created.
  std::vector<ObstacleItem*> Items() const;
  // Where the pieces stood when the object was created (world positions).
  const std::vector<Engine::Vector3>& InitialPositions() const { return _initialPositions; }

  // The pool's own hand-over stays reachable beside the placement below.
  using PooledItem::Initialize;
  // Sets type and seed, then OnInitialized.
  void Initialize(ObstacleType type, Track* track, int32_t seed = -1);
  // Runs each time the obstacle has been placed on `track`.
  virtual void OnInitialized(Track* track) = 0;

 protected:
  Obstacle() = default;
  // The creation step: finds the pieces and remembers where they stand.
  void Awake() override;

 private:
  std::vector<Engine::Vector3> _initialPositions;
  std::vector<Engine::Ref<ObstacleItem>> _items;
  ObstacleType _type = ObstacleType::Cube2x1;
  // 0 until placed: the value a freshly pooled object is created with.
  int32_t _seed = 0;
};

}  // namespace Korvo::Blockhaul
