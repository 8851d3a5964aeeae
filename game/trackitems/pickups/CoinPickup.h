#pragma once
#include "game/trackitems/Pickup.h"

namespace Korvo::Blockhaul {

// A coin on the road, worth the player's coin upgrade.
class CoinPickup : public Pickup {
 public:
  static constexpr float LOCAL_POSITION_FACTOR = 0.1f;
  int Amount() const override;

 protected:
  void Awake() override;
  void OnExecute(Vehicle& vehicle) override;
};

}  // namespace Korvo::Blockhaul
