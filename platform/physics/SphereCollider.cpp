#include "platform/physics/SphereCollider.h"

#include <algorithm>

#include "platform/core/Transform.h"

namespace Engine {

void SphereCollider::SetCenter(const Vector3& center) {
  center_ = center;
  ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

WorldShape SphereCollider::BuildShape() const {
  const Matrix4x4& m = GetTransform()->LocalToWorldMatrix();
  float scale = 0;
  for (int c = 0; c < 3; ++c) scale = std::max(scale, Vector3(m.At(0, c), m.At(1, c), m.At(2, c)).Magnitude());
  return WorldShape::Sphere(m.MultiplyPoint3x4(center_), radius_ * scale);
}

}  // namespace Engine
