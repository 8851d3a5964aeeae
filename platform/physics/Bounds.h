#pragma once
#include "platform/math/Vector3.h"

namespace Engine {

// An axis-aligned box in world space.
struct Bounds {
  Vector3 center{};
  Vector3 extents{};  // half the size

  constexpr Bounds() = default;
  constexpr Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
  static constexpr Bounds FromMinMax(const Vector3& lo, const Vector3& hi) {
    Bounds b;
    b.center = (lo + hi) * 0.5f;
    b.extents = (hi - lo) * 0.5f;
    return b;
  }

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
  void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
};

}  // namespace Engine
