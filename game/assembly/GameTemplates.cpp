#include "game/assembly/GameTemplates.h"

#include "game/truck/VehicleModels.h"
#include "game/world/FinishBlock.h"
#include "game/world/RoadShape.h"
#include "game/world/SceneryModels.h"
#include "game/world/obstacles/ObstacleModels.h"

namespace Korvo::Blockhaul {

void GameTemplates::RegisterAll() {
  VehicleModels::RegisterTemplates();
  SceneryModels::RegisterTemplates();
  FinishBlock::RegisterTemplate(RoadShape{}.CurbOuter());
  ObstacleModels::RegisterTemplates();
}

}  // namespace Korvo::Blockhaul
