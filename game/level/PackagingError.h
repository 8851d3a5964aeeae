#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace Korvo::Blockhaul {

// One thing wrong with the packaged data: the file, which level or building (when the
// problem lies inside one), the field within the file and what is wrong.
struct PackagingError {
  std::string file;
  std::optional<int32_t> levelID;
  std::optional<int32_t> buildingID;
  std::string field;  // e.g. "Levels[3].Gates[0][1][1]"; empty for the whole file
  std::string message;

  // "LevelData_1.json: level 4: Levels[3].Gates[0][1][1]: gate text \"x\" is ..."
  std::string ToString() const;
  // {"file", "level" or "building" when known, "field", "message", "error": ToString()}.
  nlohmann::ordered_json ToJson() const;
};

}  // namespace Korvo::Blockhaul
