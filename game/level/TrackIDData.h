#pragma once
#include <cstddef>
#include <functional>

namespace Korvo::Blockhaul {

// Where a placed item stands: its lateral offset from the road's centre line (positive to
// the right of travel; lane centres −1.55, 0 and 1.55) and its distance along the road.
// The item managers use it as the identity of a placed item.
struct TrackIDData {
  float key = 0.0f;
  float distance = 0.0f;

  TrackIDData() = default;
  TrackIDData(float key_, float distance_) : key(key_), distance(distance_) {}
  bool operator==(const TrackIDData&) const = default;
};

}  // namespace Korvo::Blockhaul

template <>
struct std::hash<Korvo::Blockhaul::TrackIDData> {
  size_t operator()(const Korvo::Blockhaul::TrackIDData& d) const noexcept {
    // +0.0f so that −0 and 0, which compare equal, hash alike.
    return std::hash<float>{}(d.key + 0.0f) * 1000003u ^ std::hash<float>{}(d.distance + 0.0f);
  }
};
