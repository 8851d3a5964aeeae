/*
 * Renders a packaging problem as text or as a JSON object, and tells whether a list holds a real
 * error.
 */
#include "game/shared/PackagingError.h"

namespace Korvo::Blockhaul {

std::string PackagingError::ToString() const {
  std::string out = file;
  // Tests presence, not value, so level 0 is still printed.
  if (levelID) out += ": level " + std::to_string(*levelID);
  if (buildingID) out += ": building " + std::to_string(*buildingID);
  if (!field.empty()) out += ": " + field;
  out += ": " + message;
  return out;
}

nlohmann::ordered_json PackagingError::ToJson() const {
  nlohmann::ordered_json j;
  // The severity is the key itself, so a reader must look for either name.
  j[warning ? "warning" : "error"] = ToString();
  j["file"] = file;
  if (levelID) j["level"] = *levelID;
  if (buildingID) j["building"] = *buildingID;
  j["field"] = field;
  j["message"] = message;
  return j;
}

bool HasErrors(const std::vector<PackagingError>& found) {
  for (const auto& e : found)
    if (!e.warning) return true;
  // Also reached for an empty list.
  return false;
}

}  // namespace Korvo::Blockhaul
