#pragma once
#include <cstdint>

#include "game/shared/RoadType.h"

namespace Korvo::Blockhaul {

// A run of consecutive road sections built by the same section generator.
struct RoadData {
  int32_t count = 0;
  RoadType generatorType = RoadType::Default;

  RoadData() = default;
  RoadData(int32_t count_, RoadType type) : count(count_), generatorType(type) {}
  bool operator==(const RoadData&) const = default;
};

}  // namespace Korvo::Blockhaul
