#pragma once
#include <cstdint>

#include "game/items/Inventory.h"

namespace Korvo::Blockhaul {

// One coin or gold pickup and what it is worth.
struct CoinData {
  int32_t amount = 0;

  CoinData() = default;
  explicit CoinData(int32_t amount_) : amount(amount_) {}
  bool operator==(const CoinData&) const = default;
};

// Every coin and gold pickup of the run; only its notifications matter to the game.
class CoinInventory : public Inventory<CoinData> {};

}  // namespace Korvo::Blockhaul
