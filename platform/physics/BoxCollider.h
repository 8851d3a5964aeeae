#pragma once
#include "platform/physics/Collider.h"

namespace Engine {

// An oriented box: `Size` along the object's local axes around `Center` (local space),
// scaled and rotated with the transform.
class BoxCollider : public Collider {
 public:
  BoxCollider() = default;
  explicit BoxCollider(const Vector3& size, const Vector3& center = Vector3::Zero()) : center_(center), size_(size) {}

  Vector3 Center() const { return center_; }
  void SetCenter(const Vector3& center);
  Vector3 Size() const { return size_; }
  void SetSize(const Vector3& size);

 protected:
  WorldShape BuildShape() const override;

 private:
  Vector3 center_{};
  Vector3 size_{1, 1, 1};
  // The last shape built and the rotation and matrix columns it came from: a transform
  // that only moved (a body pushed out of a contact, say) keeps its axes, half extents
  // and bounds size, and only the centre is worked out again.
  mutable WorldShape last_{};
  mutable float lastBasis_[12] = {};  // the matrix's three axis columns
  mutable float lastRotation_[4] = {};
  mutable bool hasLast_ = false;
};

}  // namespace Engine
