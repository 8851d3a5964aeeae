#pragma once
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace Engine {
class Spline;
}

namespace Korvo::Blockhaul {

struct PositionAndRotation {
  Engine::Vector3 position;
  Engine::Quaternion rotation;
};

// Where a road item stands: `key` units to the side of the centre line (positive to the
// right of travel) and `distance` units along the road. Every item placed on the road
// goes through here, so they all agree on what "right" and "along" mean.
class SplineTransformUtil {
 public:
  SplineTransformUtil() = delete;

  // The world pose at that place: the position beside the centre line, and a rotation
  // whose forward is the road's tangent and whose up is the road's up. A distance before
  // the start or past the end lands on that end of the road.
  static PositionAndRotation GetPositionAndRotation(const Engine::Spline& spline, float key, float distance);
};

}  // namespace Korvo::Blockhaul
