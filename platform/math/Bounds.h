#pragma once
#include <cmath>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"

namespace Engine {

// An axis-aligned box given by its centre and half extents: Bounds{centre, extents}.
struct Bounds {
  Vector3 center{};
  Vector3 extents{};  // half the size

  static constexpr Bounds FromMinMax(const Vector3& lo, const Vector3& hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
  static constexpr Bounds FromCenterSize(const Vector3& c, const Vector3& size) { return {c, size * 0.5f}; }

  constexpr Vector3 Min() const { return center - extents; }
  constexpr Vector3 Max() const { return center + extents; }
  constexpr Vector3 Size() const { return extents * 2.0f; }

  constexpr bool Contains(const Vector3& p) const {
    Vector3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  // Touching boxes intersect.
  constexpr bool Intersects(const Bounds& o) const {
    Vector3 a0 = Min(), a1 = Max(), b0 = o.Min(), b1 = o.Max();
    return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y && a0.z <= b1.z && b0.z <= a1.z;
  }
  void Encapsulate(const Bounds& o) { *this = FromMinMax(Vector3::Min(Min(), o.Min()), Vector3::Max(Max(), o.Max())); }
  void Encapsulate(const Vector3& p) { *this = FromMinMax(Vector3::Min(Min(), p), Vector3::Max(Max(), p)); }
  // Grows the whole size by `amount` on every axis.
  void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
  // The box around this one after an affine transform (exact for the transformed corners).
  Bounds Transformed(const Matrix4x4& m) const {
    Vector3 c = m.MultiplyPoint3x4(center);
    Vector3 e;
    for (int r = 0; r < 3; ++r)
      e[r] = std::fabs(m.At(r, 0)) * extents.x + std::fabs(m.At(r, 1)) * extents.y + std::fabs(m.At(r, 2)) * extents.z;
    return {c, e};
  }
};

}  // namespace Engine
