#pragma once
#include <cstdint>

namespace Korvo::Blockhaul {

// The player's level progress as the screens see it.
class ILevel {
 public:
  virtual ~ILevel() = default;
  // The level number the player is on, counted from 1.
  virtual int32_t NumberOf() const = 0;
};

}  // namespace Korvo::Blockhaul
