#pragma once
#include <cstdint>

namespace Korvo::Blockhaul {

// The game's sound effects by number: the audio component's effect table is laid out in
// this order, so a value is also the effect's position in that table.
enum class AudioType : int32_t {
  Coin = 0,
  Key = 1,
  Success = 2,
  Failure = 3,
  Treasure = 4,
  Applause = 5,
  Fracture = 6,
  FailureGate = 7,
  Running = 8,
  Stone = 9,
  // The interface click of the menu's buttons (this game's own addition after the
  // gameplay effects).
  ButtonClick = 10,
};

}  // namespace Korvo::Blockhaul
