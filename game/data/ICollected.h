#pragma once
#include <cstdint>

namespace Korvo::Blockhaul {

// The player's coin and key balances as the screens see them.
class ICollected {
 public:
  virtual ~ICollected() = default;
  virtual int32_t Coin() const = 0;
  virtual int32_t Key() const = 0;
  virtual void ResetKey() = 0;
};

}  // namespace Korvo::Blockhaul
