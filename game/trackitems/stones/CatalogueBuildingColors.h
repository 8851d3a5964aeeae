#pragma once
#include <string>
#include <vector>

namespace Korvo::Blockhaul {

// The colours of the building that the catalogue's choice rule picks for a player who has
// none yet: the building at a seeded index of the packed "BuildingsData.json", drawn once
// per process with the current level's seed. Empty when the file cannot be read.
class CatalogueBuildingColors {
 public:
  CatalogueBuildingColors() = delete;
  static std::vector<std::string> Current();
};

}  // namespace Korvo::Blockhaul
