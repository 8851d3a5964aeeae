#pragma once
#include "game/trackitems/Pickup.h"

namespace Korvo::Blockhaul {

// A key on the road: one more key toward the chests, while fewer than the total are held.
class KeyPickup : public Pickup {
 public:
  static constexpr float LOCAL_POSITION_FACTOR = 0.1f;
  int Amount() const override { return 1; }

 protected:
  void Awake() override;
  void OnExecute(Vehicle& vehicle) override;
};

}  // namespace Korvo::Blockhaul
