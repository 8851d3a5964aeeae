/*
 * Turns a distance along the path into an object pose: setting or stepping the distance ends in
 * Apply, which clamps it, evaluates the spline there and moves the transform.
 */
#include "platform/spline/SplineFollower.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/time/Time.h"

namespace Engine {

void SplineFollower::SetDistance(double distance) {
  distance_ = distance;
  Apply();
}

void SplineFollower::Step(float dt) {
  distance_ += static_cast<double>(speed_) * dt;
  Apply();
}

void SplineFollower::FixedUpdate() {
  if (follow_) Step(Time::DeltaTime());
}

void SplineFollower::Apply() {
  Spline* s = spline_.Get();
  // With no spline the distance stays as given; Apply clamps it once one is set.
  if (!s) return;
  distance_ = std::clamp(distance_, 0.0, s->Length());
  result_ = s->EvaluateWorld(s->DistanceToParameter(distance_));
  GetTransform()->SetPositionAndRotation(result_.position, result_.Rotation());
}

}  // namespace Engine
