#pragma once
#include <cstdint>

#include "platform/core/Event.h"
#include "platform/math/Vector3.h"

namespace Korvo::Blockhaul {

// What a road pickup paid out and where it was: the play screen flies its icons from
// that point, as the camera sees it, to the counter that the payout adds to.
struct PickupCollectedEventArgs {
  enum class Kind { Coin, Stone };
  Kind kind = Kind::Coin;
  Engine::Vector3 position;  // world point
  int32_t amount = 0;
};

// Raised by the coin, gold bar and stone pickups as they pay out, before the payout
// reaches its inventory, so that a listener knows the amount is on its way.
inline Engine::Event<const PickupCollectedEventArgs&>& PickupCollected() {
  static Engine::Event<const PickupCollectedEventArgs&> event;
  return event;
}

inline void RaisePickupCollected(PickupCollectedEventArgs::Kind kind, const Engine::Vector3& position, int32_t amount) {
  PickupCollected().Invoke(PickupCollectedEventArgs{kind, position, amount});
}

}  // namespace Korvo::Blockhaul
