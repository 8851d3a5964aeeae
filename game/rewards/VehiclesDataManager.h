#pragma once
#include <string>
#include <vector>

#include "game/rewards/DataManager.h"
#include "game/rewards/VehiclesData.h"

namespace Korvo::Blockhaul {

// The process-wide vehicle catalogue, loaded on first use.
class VehiclesDataManager : public DataManager<VehiclesData, VehicleItemData> {
 public:
  static VehiclesDataManager& Instance();
  // A fresh catalogue from the packed data (each test runtime starts over).
  static void Reset();

  // Marks every vehicle named in `ids` as owned; ids that name no vehicle are skipped.
  void UpdateData(const std::vector<std::string>& ids);
  // The first owned vehicle in tile order, or null.
  VehicleItemData* FirstEnabled();

  using DataManager<VehiclesData, VehicleItemData>::DataManager;
};

}  // namespace Korvo::Blockhaul
