#pragma once
#include <string>
#include <vector>

namespace Korvo::Blockhaul {

// Where the stones take their palette from: the building the level will assemble at its
// finish, so the player collects that building's colours. The building assembly
// implements it; without one in the scene the stones use CatalogueBuildingColors.
class IBuildingColors {
 public:
  virtual ~IBuildingColors() = default;
  // Six hexadecimal digits each (RRGGBB), either letter case.
  virtual std::vector<std::string> GetBuildingColors() = 0;
};

// The colours of the building that the catalogue's choice rule picks for a player who has
// none yet: the building at a seeded index of the packed "BuildingsData.json", drawn once
// per process with the current level's seed. Empty when the file cannot be read.
class CatalogueBuildingColors {
 public:
  CatalogueBuildingColors() = delete;
  static std::vector<std::string> Current();
};

}  // namespace Korvo::Blockhaul
