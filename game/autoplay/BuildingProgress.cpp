#include "game/autoplay/BuildingProgress.h"

namespace Korvo::Blockhaul {

// The one place that reads the building site for simulations and benches. The scene does
// not assemble a building yet: until it does, there is nothing to report.
std::optional<BuildingProgress> ReadBuildingProgress() { return std::nullopt; }

}  // namespace Korvo::Blockhaul
