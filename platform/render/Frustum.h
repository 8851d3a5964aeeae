/*
 * Derives clip planes from a matrix once, then rejects a box or sphere only when it lies wholly
 * outside one plane, so something just off a corner may still pass.
 */
#pragma once
#include <algorithm>
#include <cmath>

#include "platform/math/Bounds.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"

namespace Engine {

// The six planes of a view volume, pointing inwards, from a view-projection matrix.
struct Frustum {
  float planes[6][4] = {};

  static Frustum FromMatrix(const Matrix4x4& vp) {
    Frustum f;
    for (int i = 0; i < 3; ++i)
      for (int s = 0; s < 2; ++s) {
        float* p = f.planes[i * 2 + s];
        float sign = s == 0 ? 1.0f : -1.0f;
        // Inside means -w <= x <= w, so row 3 plus or minus row i must not be negative; depth uses
        // the same range.
        for (int c = 0; c < 4; ++c) p[c] = vp.At(3, c) + sign * vp.At(i, c);
        // Unit normals make plane results true distances, which the sphere test compares with its
        // radius.
        float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        if (len > 0)
          for (int c = 0; c < 4; ++c) p[c] /= len;
      }
    return f;
  }
  bool Intersects(const Bounds& b) const {
    for (const auto& p : planes) {
      float d = p[0] * b.center.x + p[1] * b.center.y + p[2] * b.center.z + p[3];
      float r = std::fabs(p[0]) * b.extents.x + std::fabs(p[1]) * b.extents.y + std::fabs(p[2]) * b.extents.z;
      if (d + r < 0) return false;
    }
    return true;
  }
  bool IntersectsSphere(const Vector3& c, float radius) const {
    for (const auto& p : planes)
      if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -radius) return false;
    return true;
  }
};

}  // namespace Engine
