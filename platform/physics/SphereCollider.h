#pragma once
#include "platform/physics/Collider.h"

namespace Engine {

// A sphere of `Radius` around `Center` (local space). A non-uniform scale takes the
// largest axis, so the sphere always encloses the scaled shape.
class SphereCollider : public Collider {
 public:
  SphereCollider() = default;
  explicit SphereCollider(float radius, const Vector3& center = Vector3::Zero()) : center_(center), radius_(radius) {}

  Vector3 Center() const { return center_; }
  void SetCenter(const Vector3& center);
  float Radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  WorldShape BuildShape() const override;

 private:
  Vector3 center_{};
  float radius_ = 0.5f;
};

}  // namespace Engine
