#include "platform/physics/BoxCollider.h"

#include "platform/core/Transform.h"

namespace Engine {

void BoxCollider::SetCenter(const Vector3& center) {
  center_ = center;
  ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size) {
  size_ = size;
  ShapeChanged();
}

WorldShape BoxCollider::BuildShape() const {
  const Transform* t = GetTransform();
  const Matrix4x4& m = t->LocalToWorldMatrix();
  // The length of each matrix column is the world scale along that local axis.
  Vector3 scale;
  for (int c = 0; c < 3; ++c) scale[c] = Vector3(m.At(0, c), m.At(1, c), m.At(2, c)).Magnitude();
  return WorldShape::Box(m.MultiplyPoint3x4(center_), Vector3::Scale(size_, scale) * 0.5f, t->Rotation());
}

}  // namespace Engine
