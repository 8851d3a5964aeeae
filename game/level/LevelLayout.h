#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/shared/ObstacleType.h"
#include "game/level/GateData.h"
#include "game/level/LevelData.h"
#include "game/level/OrderedTable.h"
#include "game/level/RoadData.h"

namespace Korvo::Blockhaul {

using DistanceList = std::vector<float>;
// lateral key → distances along the road.
using DistanceTable = OrderedTable<float, DistanceList>;
// lateral key → (obstacle type → distances).
using ObstacleTable = OrderedTable<float, OrderedTable<ObstacleType, DistanceList>>;
// lateral key → (gate → distances).
using GateTable = OrderedTable<float, OrderedTable<GateData, DistanceList>>;

// Something in a level record that the layout had to leave out, with the record's field.
struct LayoutProblem {
  std::string field;  // e.g. "Gates[1][0][2]"
  std::string message;
};

// What one level record becomes for the world builders: the road's sections and, per kind
// of track item, a table from lane key to the distances where items stand. Every table
// starts with the three lanes −1.55, 0 and 1.55 (in that order), empty.
class LevelLayout {
 public:
  static constexpr float ROAD_HALF_WIDTH = 1.55f;
  static constexpr int32_t FINISH_ROAD_COUNT = 5;
  static constexpr int kLaneCount = 3;
  // The most sections a level's road may have before its finish, generated or listed.
  // More would take minutes to lay and gigabytes to hold; the layout cuts a longer road
  // here and lists the problem.
  static constexpr int32_t kMaxRoadSections = 1000;

  // The lateral key of lane `lane`, in single precision: −1.55, 0, 1.55 (3.1 for a fourth).
  static float LaneKey(int lane);

  // Builds everything from `data`, in this order: sections, obstacles, stones, coins,
  // keys, gold bars, gates. Entries the layout cannot use (lanes beyond the third for
  // obstacles and gates, unknown types, labels or numbers that do not parse) are left out
  // and listed in Problems().
  void Build(const LevelData& data);

  // The sections of a road: `roadTypes`, or when that is empty a generated list of
  // `length` sections (at least 2) drawn with a generator seeded with `seed`; runs of
  // equal types merged; then the finish sections. Never more than kMaxRoadSections
  // before the finish.
  static std::vector<RoadData> GetRoadDatas(int32_t length, const std::vector<RoadType>& roadTypes, int32_t seed);
  // The generated list of section types for an empty "RoadTypes" (at most
  // kMaxRoadSections).
  static std::vector<RoadType> GenerateRoadTypes(int32_t length, int32_t seed);

  const std::vector<RoadData>& RoadDatas() const { return _roadDatas; }
  const ObstacleTable& ObstacleTypes() const { return _obstacleTypes; }
  const DistanceTable& Stones() const { return _stones; }
  const DistanceTable& Coins() const { return _coins; }
  const DistanceTable& Keys() const { return _keys; }
  const DistanceTable& Golds() const { return _golds; }
  const GateTable& Gates() const { return _gateDatas; }
  const std::vector<LayoutProblem>& Problems() const { return _problems; }

 private:
  void BuildObstacles(const LevelData& data);
  static DistanceTable BuildDistances(const std::vector<std::vector<float>>& lanes);
  void BuildGates(const LevelData& data);

  std::vector<RoadData> _roadDatas;
  ObstacleTable _obstacleTypes;
  DistanceTable _stones, _coins, _keys, _golds;
  GateTable _gateDatas;
  std::vector<LayoutProblem> _problems;
};

}  // namespace Korvo::Blockhaul
