/*
 * Converts level records between JSON text and LevelData. Reading starts from a default record and
 * overwrites a field when its key is present and not null, so a partial record is valid. Parse
 * turns the text into a document, LevelsData::FromJson walks its "Levels" and LevelData::FromJson
 * reads one record; an exception on the way ends the whole document, not just one level. Writing
 * takes the reverse path through ToJson.
 */
#include "game/level/LevelData.h"

#include <cmath>

#include "game/shared/FloatText.h"
#include "platform/storage/Json.h"

namespace Korvo::Blockhaul {

namespace {
using Engine::JsonValue;

// An optional member: nothing when absent or null, so that null keeps the default.
std::optional<JsonValue> Member(const JsonValue& v, std::string_view key) {
  auto m = v.Find(key);
  if (!m || m->IsNull()) return std::nullopt;
  return m;
}

std::vector<float> Floats(const JsonValue& v) {
  std::vector<float> out;
  for (const auto& item : v.Items()) out.push_back(item.AsFloat());
  return out;
}

std::vector<std::vector<float>> Lanes(const JsonValue& v) {
  std::vector<std::vector<float>> out;
  // A null lane still takes its place as an empty one, because a lane's index decides where it
  // lies on the road.
  for (const auto& lane : v.Items()) out.push_back(lane.IsNull() ? std::vector<float>{} : Floats(lane));
  return out;
}

template <class E>
std::vector<E> Enums(const JsonValue& v) {
  std::vector<E> out;
  for (const auto& item : v.Items()) out.push_back(static_cast<E>(item.AsInt32()));
  return out;
}

nlohmann::json FloatsJson(const std::vector<float>& values) {
  nlohmann::json a = nlohmann::json::array();
  // Pushing the float itself would widen it to a double, and 1.55 would be written as
  // 1.5499999523162842.
  for (float f : values) a.push_back(ShortestDouble(f));
  return a;
}

nlohmann::json LanesJson(const std::vector<std::vector<float>>& lanes) {
  nlohmann::json a = nlohmann::json::array();
  for (const auto& lane : lanes) a.push_back(FloatsJson(lane));
  return a;
}
}  // namespace

std::string JsonNumberOrStringText(const JsonValue& value) {
  const nlohmann::json& raw = value.Raw();
  if (raw.is_string()) return raw.get<std::string>();
  if (raw.is_number_integer()) return std::to_string(raw.get<int64_t>());
  if (raw.is_number_unsigned()) return std::to_string(raw.get<uint64_t>());
  if (raw.is_number_float()) {
    double d = raw.get<double>();
    // A whole number written with a fraction loses it: 5.0 becomes "5", so it can still be read as
    // a whole number such as a gate type, while 2.5 stays "2.5".
    if (std::isfinite(d) && d == static_cast<double>(static_cast<int64_t>(d))) return std::to_string(static_cast<int64_t>(d));
    return raw.dump();
  }
  value.Fail(std::string("expected a number or a string, found ") + Engine::JsonKindName(raw));
}

LevelData LevelData::FromJson(const JsonValue& v) {
  if (!v.IsObject()) v.Fail(std::string("expected a level object, found ") + Engine::JsonKindName(v.Raw()));
  LevelData d;
  if (auto m = Member(v, "ID")) d.ID = m->AsInt32();
  // An absent list leaves the optional unset, whereas an empty array sets it to an empty list;
  // ToJson keeps the two apart by writing null for the first.
  if (auto m = v.Find("Boosters"); m && !m->IsNull()) d.Boosters = Enums<BoosterType>(*m);
  if (auto m = Member(v, "GameMode")) d.GameMode = static_cast<GameModeType>(m->AsInt32());
  if (auto m = Member(v, "RoadTypes")) d.RoadTypes = Enums<RoadType>(*m);
  if (auto m = Member(v, "Length")) d.Length = m->AsInt32();
  if (auto m = Member(v, "Obstacles")) {
    for (const auto& lane : m->Items()) {
      // The lane is added before the null check, so the lanes after a null one keep their index.
      auto& out = d.Obstacles.emplace_back();
      if (lane.IsNull()) continue;
      for (const auto& entry : lane.Items()) out.push_back(entry.IsNull() ? std::vector<float>{} : Floats(entry));
    }
  }
  if (auto m = Member(v, "Stones")) d.Stones = Lanes(*m);
  if (auto m = Member(v, "Coins")) d.Coins = Lanes(*m);
  if (auto m = Member(v, "Keys")) d.Keys = Lanes(*m);
  if (auto m = Member(v, "Golds")) d.Golds = Lanes(*m);
  if (auto m = Member(v, "Gates")) {
    for (const auto& lane : m->Items()) {
      auto& out = d.Gates.emplace_back();
      if (lane.IsNull()) continue;
      for (const auto& entry : lane.Items()) {
        auto& values = out.emplace_back();
        if (entry.IsNull()) continue;
        // The entry [1, "+5", 12.5] is held as "1", "+5", "12.5"; LevelLayout parses the parts
        // later. A null inside an entry fails, unlike a null entry or lane.
        for (const auto& value : entry.Items()) values.push_back(JsonNumberOrStringText(value));
      }
    }
  }
  if (auto m = Member(v, "Seed")) d._seed = m->AsInt32();
  return d;
}

nlohmann::json LevelData::ToJson() const {
  nlohmann::json j;
  j["ID"] = ID;
  if (Boosters) {
    j["Boosters"] = nlohmann::json::array();
    for (BoosterType b : *Boosters) j["Boosters"].push_back(static_cast<int32_t>(b));
  } else {
    j["Boosters"] = nullptr;
  }
  j["GameMode"] = static_cast<int32_t>(GameMode);
  j["RoadTypes"] = nlohmann::json::array();
  for (RoadType r : RoadTypes) j["RoadTypes"].push_back(static_cast<int32_t>(r));
  j["Length"] = Length;
  j["Obstacles"] = nlohmann::json::array();
  for (const auto& lane : Obstacles) j["Obstacles"].push_back(LanesJson(lane));
  j["Stones"] = LanesJson(Stones);
  j["Coins"] = LanesJson(Coins);
  j["Keys"] = LanesJson(Keys);
  j["Golds"] = LanesJson(Golds);
  j["Gates"] = Gates;
  // A level without a stored seed comes back from this JSON with its ID as the stored seed: Seed()
  // gives the same value, but == compares the stored seeds and tells the records apart.
  j["Seed"] = Seed();
  return j;
}

LevelsData LevelsData::FromJson(const JsonValue& v) {
  if (!v.IsObject()) v.Fail(std::string("expected an object with \"Levels\", found ") + Engine::JsonKindName(v.Raw()));
  LevelsData out;
  // A root object without "Levels" gives an empty list, not an error.
  if (auto m = Member(v, "Levels"))
    for (const auto& level : m->Items()) out.Levels.push_back(LevelData::FromJson(level));
  return out;
}

LevelsData LevelsData::Parse(std::string_view text, std::string_view file) {
  // Text of nothing but whitespace is caught before the parser sees it, so the error can say that
  // the file is empty.
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos)
    throw Engine::JsonException(Engine::JsonError{std::string(file), "", "the file is empty", 0, 0});
  nlohmann::json doc = Engine::ParseJson(text, file);
  return FromJson(JsonValue(doc, std::string(file)));
}

nlohmann::json LevelsData::ToJson() const {
  nlohmann::json j;
  j["Levels"] = nlohmann::json::array();
  for (const auto& level : Levels) j["Levels"].push_back(level.ToJson());
  return j;
}

}  // namespace Korvo::Blockhaul
