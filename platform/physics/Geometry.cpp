#include "platform/physics/Geometry.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

constexpr float kParallelEpsilon = 1e-6f;

Vector3 ToLocal(const WorldShape& box, const Vector3& p) {
  Vector3 d = p - box.center;
  return {Vector3::Dot(d, box.axis[0]), Vector3::Dot(d, box.axis[1]), Vector3::Dot(d, box.axis[2])};
}

Vector3 FromLocal(const WorldShape& box, const Vector3& l) {
  return box.center + box.axis[0] * l.x + box.axis[1] * l.y + box.axis[2] * l.z;
}

bool InsideBox(const WorldShape& box, const Vector3& p, float slack) {
  Vector3 l = ToLocal(box, p);
  return std::fabs(l.x) <= box.half.x + slack && std::fabs(l.y) <= box.half.y + slack &&
         std::fabs(l.z) <= box.half.z + slack;
}

float ProjectedRadius(const WorldShape& box, const Vector3& axis) {
  return box.half.x * std::fabs(Vector3::Dot(box.axis[0], axis)) + box.half.y * std::fabs(Vector3::Dot(box.axis[1], axis)) +
         box.half.z * std::fabs(Vector3::Dot(box.axis[2], axis));
}

// Separating-axis test of two oriented boxes. On overlap, gives the axis of least
// penetration (pointing from b toward a) and its depth.
bool BoxBox(const WorldShape& a, const WorldShape& b, Vector3* normal, float* depth) {
  Vector3 t = a.center - b.center;
  float best = 1e30f;
  Vector3 bestAxis{0, 1, 0};
  auto test = [&](Vector3 axis, float bias) {
    float len = axis.Magnitude();
    if (len < kParallelEpsilon) return true;  // parallel edges: covered by the face axes
    axis = axis / len;
    float dist = Vector3::Dot(t, axis);
    float overlap = ProjectedRadius(a, axis) + ProjectedRadius(b, axis) - std::fabs(dist);
    if (overlap <= 0) return false;
    // Edge axes are slightly penalised so that resting faces keep face normals.
    if (overlap * bias < best) {
      best = overlap * bias;
      bestAxis = dist < 0 ? -axis : axis;
      if (depth) *depth = overlap;
    }
    return true;
  };
  for (int i = 0; i < 3; ++i)
    if (!test(a.axis[i], 1.0f)) return false;
  for (int i = 0; i < 3; ++i)
    if (!test(b.axis[i], 1.0f)) return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (!test(Vector3::Cross(a.axis[i], b.axis[j]), 1.05f)) return false;
  if (normal) *normal = bestAxis;
  return true;
}

bool SphereSphere(const WorldShape& a, const WorldShape& b, ContactPoint* out) {
  Vector3 d = a.center - b.center;
  float r = a.radius + b.radius;
  float sq = d.SqrMagnitude();
  if (sq >= r * r) return false;
  if (out) {
    float dist = std::sqrt(sq);
    out->normal = dist > kParallelEpsilon ? d / dist : Vector3::Up();
    out->depth = r - dist;
    out->point = b.center + out->normal * (b.radius - out->depth * 0.5f);
  }
  return true;
}

// Sphere a against box b.
bool SphereBox(const WorldShape& sphere, const WorldShape& box, ContactPoint* out) {
  Vector3 l = ToLocal(box, sphere.center);
  Vector3 q{std::clamp(l.x, -box.half.x, box.half.x), std::clamp(l.y, -box.half.y, box.half.y),
            std::clamp(l.z, -box.half.z, box.half.z)};
  Vector3 d = l - q;
  float sq = d.SqrMagnitude();
  bool inside = sq == 0.0f;
  if (!inside && sq >= sphere.radius * sphere.radius) return false;
  if (!out) return true;
  if (!inside) {
    float dist = std::sqrt(sq);
    Vector3 nLocal = d / dist;
    out->normal = (box.axis[0] * nLocal.x + box.axis[1] * nLocal.y + box.axis[2] * nLocal.z).Normalized();
    out->depth = sphere.radius - dist;
    out->point = FromLocal(box, q);
    return true;
  }
  // Centre inside the box: leave through the nearest face.
  int axis = 0;
  float least = box.half.x - std::fabs(l.x);
  for (int i = 1; i < 3; ++i) {
    float f = box.half[i] - std::fabs(l[i]);
    if (f < least) {
      least = f;
      axis = i;
    }
  }
  float sign = l[axis] >= 0 ? 1.0f : -1.0f;
  out->normal = box.axis[axis] * sign;
  out->depth = sphere.radius + least;
  Vector3 onFace = l;
  onFace[axis] = box.half[axis] * sign;
  out->point = FromLocal(box, onFace);
  return true;
}

bool BoxBoxContact(const WorldShape& a, const WorldShape& b, ContactPoint& out) {
  Vector3 n;
  float depth = 0;
  if (!BoxBox(a, b, &n, &depth)) return false;
  out.normal = n;
  out.depth = depth;
  // The contact point is the mean of the corners of each box that lie in the other;
  // crossing edges leave none, so fall back to between the nearest points.
  Vector3 corners[8];
  Vector3 sum{};
  int count = 0;
  Geometry::BoxCorners(a, corners);
  for (auto& c : corners)
    if (InsideBox(b, c, 1e-4f)) {
      sum += c;
      ++count;
    }
  Geometry::BoxCorners(b, corners);
  for (auto& c : corners)
    if (InsideBox(a, c, 1e-4f)) {
      sum += c;
      ++count;
    }
  if (count > 0) out.point = sum / static_cast<float>(count);
  else out.point = (Geometry::ClosestPoint(b, a.center) + Geometry::ClosestPoint(a, b.center)) * 0.5f;
  return true;
}

}  // namespace

WorldShape WorldShape::Box(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation) {
  WorldShape s;
  s.kind = Kind::Box;
  s.center = center;
  s.axis[0] = rotation * Vector3::Right();
  s.axis[1] = rotation * Vector3::Up();
  s.axis[2] = rotation * Vector3::Forward();
  s.half = {std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
  Geometry::UpdateBounds(s);
  return s;
}

WorldShape WorldShape::Sphere(const Vector3& center, float radius) {
  WorldShape s;
  s.kind = Kind::Sphere;
  s.center = center;
  s.radius = std::fabs(radius);
  Geometry::UpdateBounds(s);
  return s;
}

namespace Geometry {

void UpdateBounds(WorldShape& s) {
  if (s.kind == WorldShape::Kind::Sphere) {
    s.bounds.center = s.center;
    s.bounds.extents = {s.radius, s.radius, s.radius};
    return;
  }
  Vector3 e;
  for (int k = 0; k < 3; ++k)
    e[k] = s.half.x * std::fabs(s.axis[0][k]) + s.half.y * std::fabs(s.axis[1][k]) + s.half.z * std::fabs(s.axis[2][k]);
  s.bounds.center = s.center;
  s.bounds.extents = e;
}

bool Overlaps(const WorldShape& a, const WorldShape& b) {
  using K = WorldShape::Kind;
  if (a.kind == K::Sphere && b.kind == K::Sphere) return SphereSphere(a, b, nullptr);
  if (a.kind == K::Sphere) return SphereBox(a, b, nullptr);
  if (b.kind == K::Sphere) return SphereBox(b, a, nullptr);
  return BoxBox(a, b, nullptr, nullptr);
}

bool Contact(const WorldShape& a, const WorldShape& b, ContactPoint& out) {
  using K = WorldShape::Kind;
  if (a.kind == K::Sphere && b.kind == K::Sphere) return SphereSphere(a, b, &out);
  if (a.kind == K::Sphere) return SphereBox(a, b, &out);
  if (b.kind == K::Sphere) {
    if (!SphereBox(b, a, &out)) return false;
    out.normal = -out.normal;
    return true;
  }
  return BoxBoxContact(a, b, out);
}

bool Raycast(const WorldShape& s, const Vector3& origin, const Vector3& dir, float maxDistance, float& distance,
             Vector3& normal) {
  if (s.kind == WorldShape::Kind::Sphere) {
    Vector3 m = origin - s.center;
    float c = m.SqrMagnitude() - s.radius * s.radius;
    if (c <= 0) return false;  // starts inside
    float b = Vector3::Dot(m, dir);
    if (b > 0) return false;  // pointing away
    float disc = b * b - c;
    if (disc < 0) return false;
    float t = -b - std::sqrt(disc);
    if (t < 0 || t > maxDistance) return false;
    distance = t;
    normal = (origin + dir * t - s.center).Normalized();
    return true;
  }
  Vector3 o = ToLocal(s, origin);
  Vector3 d{Vector3::Dot(dir, s.axis[0]), Vector3::Dot(dir, s.axis[1]), Vector3::Dot(dir, s.axis[2])};
  if (std::fabs(o.x) <= s.half.x && std::fabs(o.y) <= s.half.y && std::fabs(o.z) <= s.half.z) return false;
  float tNear = -1e30f, tFar = 1e30f;
  int nearAxis = 0;
  float nearSign = 1;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-12f) {
      if (std::fabs(o[i]) > s.half[i]) return false;
      continue;
    }
    float inv = 1.0f / d[i];
    float t1 = (-s.half[i] - o[i]) * inv;
    float t2 = (s.half[i] - o[i]) * inv;
    float sign = -1.0f;  // entering through the negative face
    if (t1 > t2) {
      std::swap(t1, t2);
      sign = 1.0f;
    }
    if (t1 > tNear) {
      tNear = t1;
      nearAxis = i;
      nearSign = sign;
    }
    tFar = std::min(tFar, t2);
    if (tNear > tFar) return false;
  }
  if (tNear < 0 || tNear > maxDistance) return false;
  distance = tNear;
  normal = s.axis[nearAxis] * nearSign;
  return true;
}

Vector3 ClosestPoint(const WorldShape& s, const Vector3& p) {
  if (s.kind == WorldShape::Kind::Sphere) {
    Vector3 d = p - s.center;
    float m = d.Magnitude();
    if (m <= s.radius) return p;
    return s.center + d * (s.radius / m);
  }
  Vector3 l = ToLocal(s, p);
  Vector3 q{std::clamp(l.x, -s.half.x, s.half.x), std::clamp(l.y, -s.half.y, s.half.y),
            std::clamp(l.z, -s.half.z, s.half.z)};
  return FromLocal(s, q);
}

void BoxCorners(const WorldShape& box, Vector3 out[8]) {
  Vector3 ex = box.axis[0] * box.half.x, ey = box.axis[1] * box.half.y, ez = box.axis[2] * box.half.z;
  for (int i = 0; i < 8; ++i)
    out[i] = box.center + ((i & 1) ? ex : -ex) + ((i & 2) ? ey : -ey) + ((i & 4) ? ez : -ez);
}

}  // namespace Geometry
}  // namespace Engine
