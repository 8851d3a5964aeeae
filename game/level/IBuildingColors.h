#pragma once
#include <string>
#include <vector>

namespace Korvo::Blockhaul {

// Where the stones take their palette from: the building the level will assemble at its
// finish, so the player collects that building's colours. The building assembly
// implements it; without one in the scene the stones use the catalogue's choice
// (CatalogueBuildingColors).
class IBuildingColors {
 public:
  virtual ~IBuildingColors() = default;
  // Six hexadecimal digits each (RRGGBB), either letter case.
  virtual std::vector<std::string> GetBuildingColors() = 0;
};

}  // namespace Korvo::Blockhaul
