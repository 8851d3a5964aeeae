#pragma once
#include <utility>

#include "game/level/TrackIDData.h"

namespace Korvo::Blockhaul {

// Conversions between a road place given as (lateral key, distance) and the identity the
// item managers key their placed items by.
class TrackUtil {
 public:
  TrackUtil() = delete;

  static TrackIDData DistanceToID(float key, float distance) { return TrackIDData(key, distance); }
  // (key, distance).
  static std::pair<float, float> IDToDistance(const TrackIDData& data) { return {data.key, data.distance}; }
};

}  // namespace Korvo::Blockhaul
