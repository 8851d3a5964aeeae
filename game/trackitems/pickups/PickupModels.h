#pragma once

namespace Korvo::Blockhaul {

// The collectable templates, named after their classes: "CoinPickup" (a spinning gold
// coin), "GoldPickup" (a gold bar) and "KeyPickup" (a sky-blue key), each one merged mesh
// with a trigger on the physics layer "Pickup".
class PickupModels {
 public:
  PickupModels() = delete;
  // Registering again does no harm.
  static void RegisterTemplates();
};

}  // namespace Korvo::Blockhaul
