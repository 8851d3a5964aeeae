#pragma once
#include "game/items/Inventory.h"

namespace Korvo::Blockhaul {

// The integer inventory a health display is bound to.
class HealthInventory : public Inventory<int> {};

}  // namespace Korvo::Blockhaul
