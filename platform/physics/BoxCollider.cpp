#include "platform/physics/BoxCollider.h"

#include <cstdint>
#include <cstring>

#include "platform/core/Transform.h"

namespace Engine {

namespace {

// The same bits, eight bytes at a time: a zero's sign counts too, and a NaN equals itself.
template <size_t Bytes>
bool SameBits(const void* a, const void* b) {
  static_assert(Bytes % 8 == 0);
  uint64_t diff = 0;
  for (size_t i = 0; i < Bytes; i += 8) {
    uint64_t x, y;
    std::memcpy(&x, static_cast<const char*>(a) + i, sizeof x);
    std::memcpy(&y, static_cast<const char*>(b) + i, sizeof y);
    diff |= x ^ y;
  }
  return diff == 0;
}

}  // namespace

void BoxCollider::SetCenter(const Vector3& center) {
  center_ = center;
  ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size) {
  size_ = size;
  hasLast_ = false;
  ShapeChanged();
}

WorldShape BoxCollider::BuildShape() const {
  const Transform* t = GetTransform();
  const Matrix4x4& m = t->LocalToWorldMatrix();
  const Quaternion rotation = t->Rotation();
  const float r[4] = {rotation.x, rotation.y, rotation.z, rotation.w};
  // A turned body fails on the rotation, the cheaper test, so it goes first.
  if (!hasLast_ || !SameBits<sizeof r>(lastRotation_, r) || !SameBits<sizeof lastBasis_>(lastBasis_, m.m)) {
    // The length of each matrix column is the world scale along that local axis.
    Vector3 scale;
    for (int c = 0; c < 3; ++c) scale[c] = Vector3(m.At(0, c), m.At(1, c), m.At(2, c)).Magnitude();
    last_ = WorldShape::Box(m.MultiplyPoint3x4(center_), Vector3::Scale(size_, scale) * 0.5f, rotation);
    std::memcpy(lastBasis_, m.m, sizeof lastBasis_);
    std::memcpy(lastRotation_, r, sizeof r);
    hasLast_ = true;
    return last_;
  }
  // Axes, half extents and the bounds' size depend on the columns and rotation alone.
  last_.center = m.MultiplyPoint3x4(center_);
  last_.bounds.center = last_.center;
  return last_;
}

}  // namespace Engine
