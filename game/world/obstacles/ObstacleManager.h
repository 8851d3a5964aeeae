#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "framework/BaseBehaviour.h"
#include "framework/pool/PoolManager.h"
#include "game/level/ILevelItemManagers.h"
#include "game/level/LevelLayout.h"
#include "game/level/TrackIDData.h"
#include "platform/core/Ref.h"

namespace Korvo::Blockhaul {

class Obstacle;
class Track;

// Places a level's obstacles along the road from the layout and takes them (and the
// fracture objects their pieces burst into) from the pool on its own object.
class ObstacleManager : public BaseBehaviour, public IObstacleManager {
 public:
  // Places every obstacle of `datas` (lanes, then types, then distances, each in table
  // order) and hands each one's pieces the pool and `seed`.
  void Initialize(ObstacleTable datas, Track* track, int32_t seed = -1) override;
  // false when (key, distance) is taken or `type` names no obstacle kind.
  bool Add(ObstacleType type, float key, float distance, Track* track);
  // A pooled obstacle of `type`, standing at (key, distance) of the road; null when the
  // pool has none to give.
  Obstacle* GetObstacle(ObstacleType type, float key, float distance, Track* track);
  bool Remove(float key, float distance);
  bool Contains(float key, float distance) const;
  const ObstacleTable& GetData() const { return _datas; }
  // Every obstacle and fracture object back to the pool; the layout forgotten.
  void Clear() override;

  // The first obstacle placed that is still there (placement order, not road order), or
  // none: where the tutorial points at crashing.
  Engine::Transform* FirstPlacedItem() const override;
  // The placed obstacles, in no particular order.
  std::vector<Obstacle*> Obstacles() const;
  PoolManager* Pool() const { return _poolManager.Get(); }

  // How many of each obstacle kind the game scene's pool makes up front: enough for the
  // busiest catalogue level, so that placing a level never grows the pool (a new
  // obstacle would draw from the shared seeded generator mid-level).
  static constexpr int kObstaclesPerType = 12;
  static constexpr int kFracturesPerKind = 8;
  // The manager with its pool as the game scene uses it (the obstacle and fracture
  // templates are registered with the game's other templates at start-up).
  static ObstacleManager* CreateDefault(Engine::Transform* parent = nullptr);

 protected:
  void Awake() override;

 private:
  Engine::Ref<PoolManager> _poolManager;
  std::unordered_map<TrackIDData, Engine::Ref<Obstacle>> _obstacles;
  // The keys of _obstacles in the order they were placed.
  std::vector<TrackIDData> _placed;
  ObstacleTable _datas;
  Engine::Ref<Obstacle> _last;
};

}  // namespace Korvo::Blockhaul
