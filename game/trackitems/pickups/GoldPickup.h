#pragma once
#include "game/trackitems/Pickup.h"

namespace Korvo::Blockhaul {

// A gold bar on the road, worth the configured number of coins, shown as a "+N" label.
class GoldPickup : public Pickup {
 public:
  static constexpr float LOCAL_POSITION_FACTOR = 0.1f;
  int Amount() const override;

 protected:
  void Awake() override;
  void OnExecute(Vehicle& vehicle) override;
};

}  // namespace Korvo::Blockhaul
