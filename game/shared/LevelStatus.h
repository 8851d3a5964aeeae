#pragma once
#include <cstdint>

namespace Korvo::Blockhaul {

// Outcome of the current level so far; persisted as its integer value.
enum class LevelStatus : int32_t {
  None = 0,
  Succeed = 1,
  Failed = 2,
};

}  // namespace Korvo::Blockhaul
