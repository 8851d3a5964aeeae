#pragma once
#include "game/items/Inventory.h"

namespace Korvo::Blockhaul {

// One stone carried by the truck; the record carries nothing, its count is what matters.
struct StoneData {
  bool operator==(const StoneData&) const = default;
};

// The stones the truck carries, one record per stone.
class StoneInventory : public Inventory<StoneData> {};

}  // namespace Korvo::Blockhaul
