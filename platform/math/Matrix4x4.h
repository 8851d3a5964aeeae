#pragma once
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace Engine {

// Column-major 4×4 matrix (m[col * 4 + row]), column vectors, ready for GL uploads.
struct Matrix4x4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Matrix4x4 Identity() { return {}; }
  static Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);
  // Left-handed perspective: view space looks along +z; clip z in [-1, 1].
  static Matrix4x4 Perspective(float fovYDegrees, float aspect, float nearZ, float farZ);
  static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float nearZ, float farZ);

  float& At(int row, int col) { return m[col * 4 + row]; }
  float At(int row, int col) const { return m[col * 4 + row]; }

  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector3 MultiplyPoint(const Vector3& p) const;  // with perspective divide
  Vector3 MultiplyPoint3x4(const Vector3& p) const;
  Vector3 MultiplyVector(const Vector3& v) const;
  Matrix4x4 Inverse() const;
  Matrix4x4 Transposed() const;
};

// Inline, as every transform's world matrix is one TRS and one product.
inline Matrix4x4 Matrix4x4::TRS(const Vector3& t, const Quaternion& rIn, const Vector3& s) {
  Quaternion r = rIn.Normalized();
  float xx = r.x * r.x, yy = r.y * r.y, zz = r.z * r.z;
  float xy = r.x * r.y, xz = r.x * r.z, yz = r.y * r.z;
  float wx = r.w * r.x, wy = r.w * r.y, wz = r.w * r.z;
  Matrix4x4 o;
  o.At(0, 0) = (1 - 2 * (yy + zz)) * s.x;
  o.At(1, 0) = 2 * (xy + wz) * s.x;
  o.At(2, 0) = 2 * (xz - wy) * s.x;
  o.At(0, 1) = 2 * (xy - wz) * s.y;
  o.At(1, 1) = (1 - 2 * (xx + zz)) * s.y;
  o.At(2, 1) = 2 * (yz + wx) * s.y;
  o.At(0, 2) = 2 * (xz + wy) * s.z;
  o.At(1, 2) = 2 * (yz - wx) * s.z;
  o.At(2, 2) = (1 - 2 * (xx + yy)) * s.z;
  o.At(0, 3) = t.x;
  o.At(1, 3) = t.y;
  o.At(2, 3) = t.z;
  return o;
}

// Written out in full (the sums in the same order as a loop from 0 would take them), so
// it compiles to a few vector operations per column.
inline Matrix4x4 Matrix4x4::operator*(const Matrix4x4& b) const {
  Matrix4x4 o;
  const float* a = m;
  for (int c = 0; c < 4; ++c) {
    const float b0 = b.m[c * 4], b1 = b.m[c * 4 + 1], b2 = b.m[c * 4 + 2], b3 = b.m[c * 4 + 3];
    float* out = o.m + c * 4;
    out[0] = (((0.0f + a[0] * b0) + a[4] * b1) + a[8] * b2) + a[12] * b3;
    out[1] = (((0.0f + a[1] * b0) + a[5] * b1) + a[9] * b2) + a[13] * b3;
    out[2] = (((0.0f + a[2] * b0) + a[6] * b1) + a[10] * b2) + a[14] * b3;
    out[3] = (((0.0f + a[3] * b0) + a[7] * b1) + a[11] * b2) + a[15] * b3;
  }
  return o;
}

}  // namespace Engine
