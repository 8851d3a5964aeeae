#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "game/shared/PackagingError.h"
#include "game/rewards/BaseCustomizationData.h"

namespace Korvo::Blockhaul {

struct VehiclesDocumentCheck;

// The vehicle catalogue, packed as "VehiclesData.json":
//   {"Vehicles": [{"ID": "Truck", "Sprite": "vehicle-truck", "Mask": "", "Enabled": true}, ...]}
// one entry per vehicle in tile order. "ID" is a vehicle type's member name, "Sprite" an
// icon of the vehicle icon atlas, "Mask" a mask name (empty: none), "Enabled" whether a
// new player owns it. The preview model is the template of the id's vehicle class.
class VehiclesData : public BaseCustomizationData<VehicleItemData> {
 public:
  static constexpr std::string_view kFileName = "VehiclesData.json";

  // The packed catalogue with the icon atlas; null, after logging every problem with its
  // file and field, when the file is missing or unreadable. Entries with a bad field are
  // left out (the packaged data check refuses such a file before the game starts).
  static std::unique_ptr<VehiclesData> Load();

  // Reads and checks a whole document: every entry on its own, each id a vehicle type
  // named once, each icon in the atlas, at least one vehicle owned from the start.
  static VehiclesDocumentCheck CheckDocument(std::string_view text, std::string_view file);
};

struct VehiclesDocumentCheck {
  VehiclesData data;
  std::vector<PackagingError> errors;
  bool Ok() const { return errors.empty(); }
};

}  // namespace Korvo::Blockhaul
