#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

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
  const Transform* t = GetTransform();
  const Matrix4x4& m = t->LocalToWorldMatrix();
  // Where every scale on the way up is the same along all three axes, the world scale is
  // their product whatever the rotations: a sphere turning about its centre (a spinning
  // coin) keeps its radius to the last bit. Otherwise the longest matrix column.
  // The product is taken leaf first, as LossyScale takes it, so the bits are the same.
  bool uniform = true;
  float product = 1;
  for (const Transform* p = t; p && uniform; p = p->Parent()) {
    const Vector3 s = p->LocalScale();
    uniform = std::fabs(s.x) == std::fabs(s.y) && std::fabs(s.x) == std::fabs(s.z);
    product *= s.x;
  }
  float scale = 0;
  if (uniform) {
    scale = std::fabs(product);
  } else {
    for (int c = 0; c < 3; ++c) scale = std::max(scale, Vector3(m.At(0, c), m.At(1, c), m.At(2, c)).Magnitude());
  }
  return WorldShape::Sphere(m.MultiplyPoint3x4(center_), radius_ * scale);
}

}  // namespace Engine
