#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/spline/Spline.h"

namespace Engine {

// Travels along a spline at a speed in world units per second, each physics step, and
// places its own object on the path (position and rotation, world coordinates).
class SplineFollower : public Behaviour {
 public:
  Spline* GetSpline() const { return spline_.Get(); }
  void SetSpline(Spline* spline) {
    spline_ = spline;
    Apply();
  }
  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  // Distance travelled from the start of the path, in world units (clamped to the path).
  double Distance() const { return distance_; }
  void SetDistance(double distance);
  const SplineSample& Result() const { return result_; }
  // Whether it moves on its own each physics step (off: only SetDistance moves it).
  bool Follow() const { return follow_; }
  void SetFollow(bool follow) { follow_ = follow; }

  // Advances by speed × dt and places the object (the physics step calls it).
  void Step(float dt);

 protected:
  void FixedUpdate() override;

 private:
  void Apply();
  Ref<Spline> spline_;
  float speed_ = 0;
  double distance_ = 0;
  bool follow_ = true;
  SplineSample result_;
};

}  // namespace Engine
