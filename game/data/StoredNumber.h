#pragma once
#include <algorithm>
#include <cstdint>

namespace Korvo::Blockhaul {

// Numbers the player's records hold have ranges a player can reach in years of play;
// arithmetic on them is done wide and brought back into the range, so it never overflows.
inline int32_t ClampStored(int64_t value, int32_t lowest, int32_t highest) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, lowest, highest));
}

// a + b without overflow, saturating at the ends of int32_t.
inline int32_t SaturatingAdd(int32_t a, int64_t b) {
  return ClampStored(static_cast<int64_t>(a) + std::clamp<int64_t>(b, INT32_MIN, INT32_MAX), INT32_MIN, INT32_MAX);
}

}  // namespace Korvo::Blockhaul
