#include "game/shared/SplineTransformUtil.h"

#include "platform/spline/Spline.h"

namespace Korvo::Blockhaul {

PositionAndRotation SplineTransformUtil::GetPositionAndRotation(const Engine::Spline& spline, float key, float distance) {
  const double parameter = spline.DistanceToParameter(distance);
  // World coordinates throughout: the road object may sit anywhere, and every placement
  // (items, scenery, the truck's lateral offset) must agree with what is drawn.
  const Engine::SplineSample s = spline.EvaluateWorld(parameter);
  // The up vector turned a quarter about the tangent points to the left of travel.
  const Engine::Vector3 left = Engine::Quaternion::AngleAxis(90.0f, s.tangent) * s.up;
  const Engine::Vector3 side = (-left).Normalized();
  return {s.position + side * key, Engine::Quaternion::LookRotation(s.tangent, s.up)};
}

}  // namespace Korvo::Blockhaul
