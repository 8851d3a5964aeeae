#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "framework/BaseBehaviour.h"
#include "game/level/LevelData.h"
#include "game/level/LevelLayout.h"

namespace Korvo::Blockhaul {

// The layout source of the level in play: the road's sections for the track builder and
// one placement table per kind of track item for the item managers. It lives on the level
// lifecycle controller's object and is rebuilt only when a level of another number comes.
class DataSource : public BaseBehaviour {
 public:
  static constexpr float ROAD_HALF_WIDTH = LevelLayout::ROAD_HALF_WIDTH;
  static constexpr int32_t FINISH_ROAD_COUNT = LevelLayout::FINISH_ROAD_COUNT;

  // Holds `data` and rebuilds every table, unless the held level has the same ID, in
  // which case nothing changes (a retry keeps the tables it had). Entries the layout had
  // to leave out are logged as errors naming the level and the field.
  void Initialize(const LevelData& data);

  // The held level's ID, or −1 when none is held.
  int32_t ID() const { return _data ? _data->ID : -1; }
  const LevelData* Data() const { return _data ? &*_data : nullptr; }

  const std::vector<RoadData>& RoadDatas() const { return _layout.RoadDatas(); }
  // Each returns a table of its own; the caller may change it freely.
  ObstacleTable ObstacleTypes() const { return _layout.ObstacleTypes(); }
  DistanceTable Stones() const { return _layout.Stones(); }
  DistanceTable Coins() const { return _layout.Coins(); }
  DistanceTable Keys() const { return _layout.Keys(); }
  DistanceTable Golds() const { return _layout.Golds(); }
  GateTable Gates() const { return _layout.Gates(); }

  const LevelLayout& Layout() const { return _layout; }

 private:
  std::optional<LevelData> _data;
  LevelLayout _layout;
};

}  // namespace Korvo::Blockhaul
