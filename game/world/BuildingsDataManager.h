#pragma once
#include <cstdint>
#include <vector>

#include "game/world/BuildingsData.h"

namespace Korvo::Blockhaul {

class BuildingsPrefsData;

// The catalogue of pixel-art buildings packed in "BuildingsData.json" and the player's
// place in it. The building to assemble is drawn with the level's seed the first time the
// player has none; completing it draws the next one among those not yet completed in this
// cycle, and when every building has been completed the cycle starts over.
class BuildingsDataManager {
 public:
  BuildingsDataManager() = delete;

  // The building being assembled, reading the catalogue and the record first if needed;
  // null when the catalogue holds no usable building.
  static const BuildingData* GetBuildingData();
  // Building `id`, or null.
  static const BuildingData* GetBuildingData(int32_t id);
  // After a building was completed: chooses the next one and saves the record.
  static void Next();

  // The buildings in file order (the ones that passed the packaging checks).
  static const std::vector<BuildingData>& Buildings();
  // The player's record, after the catalogue has been initialised.
  static const BuildingsPrefsData& Data();

 private:
  static void Initialize();
};

}  // namespace Korvo::Blockhaul
