#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/level/LevelData.h"

namespace Korvo::Blockhaul {

// The catalogue of authored levels, read once per process from the packed data: the
// index "levels.txt" names the level files ("|"-separated), and every name containing
// "LevelData_" is read as a levels document, in order. Then the publisher's remote
// configuration may replace the first entries (key "LevelData_1_50").
class LevelManager {
 public:
  static constexpr std::string_view kIndexFile = "levels.txt";
  static constexpr std::string_view kLevelFileMarker = "LevelData_";
  static constexpr std::string_view kRemoteKey = "LevelData_1_50";

  // The catalogue in load order; empty until first use.
  static const std::vector<LevelData>& Levels();

  // Loads the catalogue and applies the remote override, once; later calls do nothing.
  static void Initialize();
  static bool IsInitialized();

  // The first catalogue record numbered `id` (loading the catalogue first), or null.
  static const LevelData* FindLevelData(int32_t id);
  // That record, or the level RandomLevel makes for `id` when the catalogue has none.
  static LevelData GetLevelOrRandom(int32_t id);

  // The index's file names in order, each trimmed of surrounding spaces and line breaks.
  static std::vector<std::string> SplitIndex(std::string_view text);

  // Reads the levels of the packed data folder. A missing index, a missing, empty or
  // unreadable level file is logged as an error naming the file (and the line or field),
  // and the file contributes nothing.
  static std::vector<LevelData> LoadLevels();

  // Replaces catalogue entry i with entry i of the remote levels document. A document
  // that does not pass the packaging checks is logged and ignored as a whole; entries
  // beyond the catalogue's end are ignored with a warning. Every problem is a warning:
  // the remote side is not ours to stop the game over. Returns how many were replaced.
  static int ApplyRemoteOverride(std::vector<LevelData>& catalogue);

  // Forgets the catalogue (each test runtime does this).
  static void Reset();
};

// The level played under a number beyond the catalogue: a catalogue record other than
// level 1, chosen by the first value of the shared generator's sequence for the number,
// renumbered. The same number always gives the same level.
class RandomLevel {
 public:
  // A copy of the chosen record with ID `id`; its effective seed is `id` unless the record
  // stores a seed of its own. The catalogue is not changed. Should the catalogue hold no
  // record other than level 1 (which packaging forbids), the copy is of level 1, or of a
  // default record when the catalogue is empty, and an error is logged.
  static LevelData Get(int32_t id);
};

}  // namespace Korvo::Blockhaul
