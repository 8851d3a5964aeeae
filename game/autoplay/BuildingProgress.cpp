#include "game/autoplay/BuildingProgress.h"

#include "game/world/BuildingsManager.h"
#include "platform/core/Runtime.h"

namespace Korvo::Blockhaul {

// The one place that reads the building site for simulations and benches.
std::optional<BuildingProgress> ReadBuildingProgress() {
  const auto* site = Engine::FindObjectOfType<BuildingsManager>();
  if (site == nullptr || site->Building() == nullptr) return std::nullopt;
  BuildingProgress progress;
  progress.cellsFilled = site->CellsFilled();
  progress.cells = site->Cells();
  progress.completed = site->IsCompleted();
  return progress;
}

}  // namespace Korvo::Blockhaul
