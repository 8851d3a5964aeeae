/*
 * Turns a level record into JSON for printing, as item counts or as every placement. Both entry
 * points build a fresh LevelLayout from the record and read its tables; the helpers above them
 * convert or count those tables. The ordered JSON type keeps fields in the order they are
 * assigned, so moving an assignment moves the field in the output.
 */
#include "game/level/LevelReport.h"

#include "game/shared/FloatText.h"
#include "game/level/LevelLayout.h"

namespace Korvo::Blockhaul {

namespace {
using Json = nlohmann::ordered_json;

Json Distances(const DistanceList& list) {
  // Starting from an explicit array makes an empty list print as [] and not null.
  Json a = Json::array();
  for (float d : list) a.push_back(ShortestDouble(d));
  return a;
}

Json DistanceTableJson(const DistanceTable& t) {
  Json o = Json::object();
  for (const auto& [key, list] : t) o[ShortestText(key)] = Distances(list);
  return o;
}

size_t Count(const DistanceTable& t) {
  size_t n = 0;
  for (const auto& [key, list] : t) n += list.size();
  return n;
}

// Counts distances, not kinds: a lane with two kinds holding 3 and 2 distances adds 5.
template <class Inner>
size_t CountNested(const OrderedTable<float, Inner>& t) {
  size_t n = 0;
  for (const auto& [key, inner] : t)
    for (const auto& [kind, list] : inner) n += list.size();
  return n;
}
}  // namespace

Json LevelReport::Summary(const LevelData& level) {
  LevelLayout layout;
  layout.Build(level);
  int sections = 0;
  for (const auto& r : layout.RoadDatas()) sections += r.count;
  Json j;
  j["ID"] = level.ID;
  j["GameMode"] = static_cast<int32_t>(level.GameMode);
  j["Seed"] = level.Seed();
  j["Sections"] = sections;
  j["Obstacles"] = CountNested(layout.ObstacleTypes());
  j["Stones"] = Count(layout.Stones());
  j["Coins"] = Count(layout.Coins());
  j["Golds"] = Count(layout.Golds());
  j["Keys"] = Count(layout.Keys());
  j["Gates"] = CountNested(layout.Gates());
  return j;
}

Json LevelReport::Layout(const LevelData& level) {
  LevelLayout layout;
  layout.Build(level);
  Json j;
  j["ID"] = level.ID;
  j["Seed"] = level.Seed();
  j["GameMode"] = static_cast<int32_t>(level.GameMode);
  // Set before the loop so that a layout without roads still has the field, as [].
  j["RoadDatas"] = Json::array();
  for (const auto& r : layout.RoadDatas()) j["RoadDatas"].push_back({{"count", r.count}, {"generatorType", static_cast<int32_t>(r.generatorType)}});
  Json obstacles = Json::object();
  for (const auto& [key, types] : layout.ObstacleTypes()) {
    Json lane = Json::object();
    // JSON object keys are strings, so the type's number is written as text.
    for (const auto& [type, list] : types) lane[std::to_string(static_cast<int32_t>(type))] = Distances(list);
    obstacles[ShortestText(key)] = lane;
  }
  j["ObstacleTypes"] = obstacles;
  j["Stones"] = DistanceTableJson(layout.Stones());
  j["Coins"] = DistanceTableJson(layout.Coins());
  j["Keys"] = DistanceTableJson(layout.Keys());
  j["Golds"] = DistanceTableJson(layout.Golds());
  Json gates = Json::object();
  for (const auto& [key, kinds] : layout.Gates()) {
    // A gate is identified by text and type together, which no single object key holds, so each
    // lane is an array of objects.
    Json lane = Json::array();
    for (const auto& [gate, list] : kinds)
      lane.push_back({{"text", gate.text}, {"type", static_cast<int32_t>(gate.type)}, {"distances", Distances(list)}});
    gates[ShortestText(key)] = lane;
  }
  j["Gates"] = gates;
  return j;
}

}  // namespace Korvo::Blockhaul
