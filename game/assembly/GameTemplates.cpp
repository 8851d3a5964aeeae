/*
 * Runs the template registration of the vehicles, scenery, road items, effects, popups, chests and
 * treasures in one pass. The calls pass nothing to one another; a new family of templates needs
 * its own line here to be registered with the rest.
 */
#include "game/assembly/GameTemplates.h"

#include "game/items/effects/EffectModels.h"
#include "game/items/effects/KeyCollect.h"
#include "game/screens/ScreenBuilders.h"
#include "game/screens/chests/ChestsBuilders.h"
#include "game/screens/settings/SettingsScreens.h"
#include "game/treasures/TreasuresData.h"
#include "game/trackitems/gates/GateModels.h"
#include "game/trackitems/pickups/PickupModels.h"
#include "game/trackitems/stones/StoneModels.h"
#include "game/truck/VehicleModels.h"
#include "game/world/BuildingsManager.h"
#include "game/world/FinishBlock.h"
#include "game/world/RoadShape.h"
#include "game/world/SceneryModels.h"
#include "game/world/obstacles/ObstacleModels.h"

namespace Korvo::Blockhaul {

void GameTemplates::RegisterAll() {
  VehicleModels::RegisterTemplates();
  SceneryModels::RegisterTemplates();
  // The value comes from a default-constructed RoadShape, so a change to that shape's defaults
  // reaches the finish block without an edit here.
  FinishBlock::RegisterTemplate(RoadShape{}.CurbOuter());
  ObstacleModels::RegisterTemplates();
  StoneModels::RegisterTemplates();
  GateModels::RegisterTemplates();
  PickupModels::RegisterTemplates();
  EffectModels::RegisterTemplates();
  KeyCollect::RegisterTemplate();
  BuildingEmptyItem::RegisterTemplate();
  RegisterResultPopups();
  RegisterSettingsPopups();
  RegisterChestsTemplates();
  TreasuresData::RegisterTemplate();
}

}  // namespace Korvo::Blockhaul
