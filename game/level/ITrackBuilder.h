#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "game/level/RoadData.h"

namespace Korvo::Blockhaul {

class Track;

// Lays the road of a level for the lifecycle: from the level number, its sections and its
// seed; the callback receives the track once it is laid. A new request replaces one still
// in progress, whose callback then never runs.
class ITrackBuilder {
 public:
  using Callback = std::function<void(Track*)>;
  virtual ~ITrackBuilder() = default;
  virtual void Create(int32_t id, const std::vector<RoadData>& types, Callback callback = nullptr, int32_t seed = -1) = 0;
};

}  // namespace Korvo::Blockhaul
