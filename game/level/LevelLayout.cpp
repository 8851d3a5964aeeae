/*
 * Turns a level record into the road's sections and the per-lane placement tables. Build clears
 * the problem list, then each step makes its table anew and, for obstacles and gates, appends what
 * it could not use; a bad entry costs that entry alone, not the level. Lane indexes become lateral
 * keys through LaneKey, so the tables are keyed by position across the road. The seed matters just
 * for a record that lists no road types.
 */
#include "game/level/LevelLayout.h"

#include <algorithm>
#include <cmath>

#include "framework/extensions/EnumExtension.h"
#include "game/shared/FloatText.h"
#include "game/level/Random.h"
#include "game/level/RandomGenerator.h"
#include "game/level/StoryProblems.h"

namespace Korvo::Blockhaul {

namespace {
std::string Index(std::string_view base, size_t i) { return std::string(base) + "[" + std::to_string(i) + "]"; }

template <class V>
OrderedTable<float, V> ThreeLanes() {
  OrderedTable<float, V> t;
  for (int i = 0; i < LevelLayout::kLaneCount; ++i) t[LevelLayout::LaneKey(i)];
  return t;
}
}  // namespace

// The keys are floats, so take them from here: one worked out another way may differ in its last
// bit and miss the lane.
float LevelLayout::LaneKey(int lane) { return -ROAD_HALF_WIDTH + static_cast<float>(lane) * ROAD_HALF_WIDTH; }

std::vector<RoadType> LevelLayout::GenerateRoadTypes(int32_t length, int32_t seed) {
  std::vector<RoadType> types{RoadType::Straight};
  Random rnd(seed);
  length = std::min(length, kMaxRoadSections);
  // Both ends stay straight and the sections between take one draw each: length 5 makes 3 draws,
  // length 2 or less makes none. Changing the number or order of draws would lay a different road
  // for the same seed.
  for (int32_t i = 0; i < length - 2; ++i)
    types.push_back(RandomGenerator::Next(rnd, 0, 2) == 0 ? RoadType::Default : RoadType::Straight);
  types.push_back(RoadType::Straight);
  return types;
}

std::vector<RoadData> LevelLayout::GetRoadDatas(int32_t length, const std::vector<RoadType>& roadTypes, int32_t seed) {
  std::vector<RoadType> generated;
  // Points at the caller's list, so that it is copied only when it has to be cut.
  const std::vector<RoadType>* types = &roadTypes;
  if (roadTypes.empty()) {
    generated = GenerateRoadTypes(length, seed);
    types = &generated;
  } else if (roadTypes.size() > static_cast<size_t>(kMaxRoadSections)) {
    generated.assign(roadTypes.begin(), roadTypes.begin() + kMaxRoadSections);
    types = &generated;
  }
  std::vector<RoadData> out;
  for (RoadType t : *types) {
    // Straight, Straight, Default, Straight becomes the counts 2, 1, 1.
    if (!out.empty() && out.back().generatorType == t) ++out.back().count;
    else out.emplace_back(1, t);
  }
  // Added after the merging, so the finish is an entry of its own whatever type comes before it,
  // and it does not count towards the maximum.
  out.emplace_back(FINISH_ROAD_COUNT, RoadType::Finish);
  return out;
}

void LevelLayout::Build(const LevelData& data) {
  _problems.clear();
  const std::string most = "a road has at most " + std::to_string(kMaxRoadSections) + " sections before its finish";
  // Length is checked only when no road types are listed, because otherwise it plays no part in
  // the road.
  if (data.RoadTypes.empty() && data.Length > kMaxRoadSections)
    _problems.push_back({"Length", most + ", found " + std::to_string(data.Length) + "; the road is cut there"});
  if (data.RoadTypes.size() > static_cast<size_t>(kMaxRoadSections))
    _problems.push_back({"RoadTypes", most + ", found " + std::to_string(data.RoadTypes.size()) + "; the road is cut there"});
  _roadDatas = GetRoadDatas(data.Length, data.RoadTypes, data.Seed());
  BuildObstacles(data);
  _stones = BuildDistances(data.Stones);
  _coins = BuildDistances(data.Coins);
  _keys = BuildDistances(data.Keys);
  _golds = BuildDistances(data.Golds);
  BuildGates(data);
}

void LevelLayout::BuildObstacles(const LevelData& data) {
  _obstacleTypes = ThreeLanes<OrderedTable<ObstacleType, DistanceList>>();
  for (size_t lane = 0; lane < data.Obstacles.size(); ++lane) {
    std::string lanePath = Index("Obstacles", lane);
    if (lane >= static_cast<size_t>(kLaneCount)) {
      // An empty extra lane loses nothing, so it is passed over without a problem.
      if (!data.Obstacles[lane].empty()) _problems.push_back({lanePath, "obstacles may use lanes 0 to 2 only; this lane is left out"});
      continue;
    }
    auto& types = _obstacleTypes[LaneKey(static_cast<int>(lane))];
    for (size_t e = 0; e < data.Obstacles[lane].size(); ++e) {
      const auto& entry = data.Obstacles[lane][e];
      if (entry.size() < 2) continue;  // a type without distances places nothing
      // The type shares a float list with its distances, so a fraction is cut off: 2.7 reads as
      // type 2. The range is tested before the cast because converting a float that does not fit
      // int32_t is undefined; NaN fails the test as well.
      const float whole = std::trunc(entry[0]);
      const bool inRange = whole >= -1000.0f && whole <= 1000.0f;
      auto type = static_cast<ObstacleType>(inRange ? static_cast<int32_t>(whole) : -1);
      if (!inRange || !Extensions::EnumExtension::IsDefined(type)) {
        _problems.push_back({Index(Index(lanePath, e), 0),
                             "obstacle type " + ShortestText(entry[0]) + " is not one of 0 to 5; the entry is left out"});
        continue;
      }
      auto& list = types[type];
      // Entries of the same type in one lane are joined: {1, 10, 20} and {1, 30} give type 1 the
      // distances 10, 20, 30.
      list.insert(list.end(), entry.begin() + 1, entry.end());
    }
  }
}

DistanceTable LevelLayout::BuildDistances(const std::vector<std::vector<float>>& lanes) {
  DistanceTable t = ThreeLanes<DistanceList>();
  // Unlike obstacles and gates, these items may use lanes beyond the third; a fourth lane adds a
  // key of about 3.1 to the table.
  for (size_t lane = 0; lane < lanes.size(); ++lane) t[LaneKey(static_cast<int>(lane))] = lanes[lane];
  return t;
}

void LevelLayout::BuildGates(const LevelData& data) {
  _gateDatas = ThreeLanes<OrderedTable<GateData, DistanceList>>();
  for (size_t lane = 0; lane < data.Gates.size(); ++lane) {
    std::string lanePath = Index("Gates", lane);
    if (lane >= static_cast<size_t>(kLaneCount)) {
      if (!data.Gates[lane].empty()) _problems.push_back({lanePath, "gates may use lanes 0 to 2 only; this lane is left out"});
      continue;
    }
    auto& gates = _gateDatas[LaneKey(static_cast<int>(lane))];
    for (size_t e = 0; e < data.Gates[lane].size(); ++e) {
      const auto& entry = data.Gates[lane][e];
      // An entry needs a type and a label. With just those two it still goes on and adds its gate
      // with an empty distance list.
      if (entry.size() < 2) continue;
      std::string entryPath = Index(lanePath, e);
      auto type = ParseWholeNumber(entry[0]);
      if (!type) {
        _problems.push_back({Index(entryPath, 0), "gate type \"" + entry[0] + "\" is not a whole number; the entry is left out"});
        continue;
      }
      auto gateType = static_cast<GateType>(*type);
      if (!Extensions::EnumExtension::IsDefined(gateType)) {
        _problems.push_back({Index(entryPath, 0), "gate type " + std::to_string(*type) + " is not one of 0 to 2; the entry is left out"});
        continue;
      }
      const std::string& text = entry[1];
      auto label = StoryProblems::ParseLabel(text);
      if (!label) {
        _problems.push_back({Index(entryPath, 1), "gate text \"" + text +
                                                      "\" is not an operator followed by a whole number; the entry is left out"});
        continue;
      }
      // An operator that IsKnownOperator does not recognise counts as a division here, so its
      // amount must not be 0; a recognised operator may carry 0.
      if (!StoryProblems::IsKnownOperator(label->oper) && label->amount == 0) {
        _problems.push_back({Index(entryPath, 1), "gate text \"" + text + "\" divides by 0; the entry is left out"});
        continue;
      }
      // The key holds the label as written, not its parsed amount, so two spellings of one amount
      // make separate gates.
      auto& list = gates[GateData(text, gateType)];
      // A bad distance is dropped alone: "10", "x", "30" keeps 10 and 30.
      for (size_t k = 2; k < entry.size(); ++k) {
        if (auto d = ParseDecimalNumber(entry[k])) list.push_back(*d);
        else _problems.push_back({Index(entryPath, k), "gate distance \"" + entry[k] + "\" is not a number; it is left out"});
      }
    }
  }
}

}  // namespace Korvo::Blockhaul
