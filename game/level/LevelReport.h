#pragma once
#include <nlohmann/json.hpp>

#include "game/level/LevelData.h"

namespace Korvo::Blockhaul {

// What the designer tool prints about levels. Lane keys are written as the shortest
// decimal text of the single-precision key ("-1.55", "0", "1.55").
class LevelReport {
 public:
  // {"ID", "GameMode", "Seed" (effective), "Sections" (all road sections, the finish
  // included), "Obstacles", "Stones", "Coins", "Golds", "Keys", "Gates"}: counts of the
  // items the layout places.
  static nlohmann::ordered_json Summary(const LevelData& level);

  // {"ID", "Seed", "GameMode", "RoadDatas": [{"count", "generatorType"}],
  //  "ObstacleTypes": {key: {type: [distances]}}, "Stones": {key: [distances]}, "Coins",
  //  "Keys", "Golds", "Gates": {key: [{"text", "type", "distances"}]}}.
  static nlohmann::ordered_json Layout(const LevelData& level);
};

}  // namespace Korvo::Blockhaul
