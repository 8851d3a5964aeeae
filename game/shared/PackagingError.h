#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace Korvo::Blockhaul {

// One thing wrong with the packaged data: the file, which level or building (when the
// problem lies inside one), the field within the file and what is wrong.
struct PackagingError {
  std::string file;
  std::optional<int32_t> levelID;
  std::optional<int32_t> buildingID;
  std::string field;  // e.g. "Levels[3].Gates[0][1][1]"; empty for the whole file
  std::string message;
  // Something a designer may mean (a gate that changes nothing, an item past the road's
  // end): the tool prints it, but it does not stop the data from shipping.
  bool warning = false;

  // "LevelData_1.json: level 4: Levels[3].Gates[0][1][1]: gate text \"x\" is ..."
  std::string ToString() const;
  // {"error" (or "warning"): ToString(), "file", "level" or "building" when known,
  // "field", "message"}.
  nlohmann::ordered_json ToJson() const;
};

}  // namespace Korvo::Blockhaul

namespace Korvo::Blockhaul {
// Whether any of `found` is an error rather than a warning.
bool HasErrors(const std::vector<PackagingError>& found);
}  // namespace Korvo::Blockhaul
