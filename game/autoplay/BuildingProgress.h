#pragma once
#include <optional>

namespace Korvo::Blockhaul {

// How far the building at the finish got: cells filled by the truck's stones, cells in
// the building, and whether it was finished (the cycle then moves on to the next one).
struct BuildingProgress {
  int cellsFilled = 0;
  int cells = 0;
  bool completed = false;
};

// The building of the scene as it stands; nothing while the scene has no building site.
std::optional<BuildingProgress> ReadBuildingProgress();

}  // namespace Korvo::Blockhaul
