#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/shared/GameModeType.h"
#include "game/shared/BoosterType.h"
#include "game/shared/RoadType.h"

namespace Engine {
class JsonValue;
}

namespace Korvo::Blockhaul {

// One level: its number, game mode, road sections and the placements of its items.
// Every JSON key is optional; a missing (or null) key keeps the default below.
//
// Lanes are listed left to right in the direction of travel (lane 0 is 1.55 left of the
// centre line). Distances are world units along the centre line from the road's start.
struct LevelData {
  int32_t ID = 1;
  // Booster kinds offered; none means the configuration's default list.
  std::optional<std::vector<BoosterType>> Boosters;
  GameModeType GameMode = GameModeType::Default;
  // One entry per road section; empty means the sections are generated from Length.
  std::vector<RoadType> RoadTypes;
  int32_t Length = 20;
  // lane → entries; an entry is an obstacle type followed by its distances.
  std::vector<std::vector<std::vector<float>>> Obstacles;
  // lane → distances.
  std::vector<std::vector<float>> Stones;
  std::vector<std::vector<float>> Coins;
  std::vector<std::vector<float>> Keys;
  std::vector<std::vector<float>> Golds;
  // lane → entries; an entry is a gate type, a label such as "+5", then distances. The
  // file may write any of them as a number or a string; they are kept as text.
  std::vector<std::vector<std::vector<std::string>>> Gates;

  static constexpr int32_t kNoSeed = -1;

  // The effective seed: the stored seed, or ID when none is stored.
  int32_t Seed() const { return _seed == kNoSeed ? ID : _seed; }
  void SetSeed(int32_t seed) { _seed = seed; }
  // The seed as stored (−1 when the level takes its ID).
  int32_t StoredSeed() const { return _seed; }

  // Reads one record. Throws Engine::JsonException naming the file and the field.
  static LevelData FromJson(const Engine::JsonValue& value);
  // Writes every key; "Seed" carries the effective seed.
  nlohmann::json ToJson() const;

  bool operator==(const LevelData&) const = default;

 private:
  int32_t _seed = kNoSeed;
};

// The root of a level file: {"Levels": [...]}.
struct LevelsData {
  std::vector<LevelData> Levels;

  static LevelsData FromJson(const Engine::JsonValue& value);
  // Parses a whole document. Empty text, a syntax error or a bad field throws
  // Engine::JsonException naming `file` (and the line or field).
  static LevelsData Parse(std::string_view text, std::string_view file);
  nlohmann::json ToJson() const;
};

// A JSON value written as a number or a string, as text: strings as they are, whole
// numbers in decimal, other numbers in their shortest form. Anything else fails.
std::string JsonNumberOrStringText(const Engine::JsonValue& value);

}  // namespace Korvo::Blockhaul
