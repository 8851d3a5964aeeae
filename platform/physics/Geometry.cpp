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

// Separating-axis test of two oriented boxes, written in a's frame: b's axes as rows
// of dot products with a's, so the 15 axes need no projection of both boxes each and no
// normalising, and the test stops at the first axis that separates. Touching is not
// overlapping. With `normal` given, also finds the axis of least penetration (pointing
// from b toward a), its depth and index (a's faces 0-2, b's 3-5, edge pairs 6-14).
bool BoxBox(const WorldShape& a, const WorldShape& b, Vector3* normal = nullptr, float* depth = nullptr,
            int* axisIndex = nullptr) {
  constexpr float kEdgeEpsilon = 1e-6f;  // keeps near-parallel edge axes from separating
  float r[3][3], fr[3][3], ar[3][3], t[3];
  const Vector3 d = b.center - a.center;
  const float* ha = &a.half.x;
  const float* hb = &b.half.x;
  const bool track = normal != nullptr;
  float best = 1e30f, bestDepth = 0, bestSign = 1;
  int bestIndex = 0;
  // dist is along the axis from a toward b; the normal points the other way.
  auto consider = [&](int index, float overlap, float dist, float scale, float bias) {
    const float o = overlap * scale;
    if (o * bias < best) {
      best = o * bias;
      bestDepth = o;
      bestIndex = index;
      bestSign = dist > 0 ? -1.0f : 1.0f;
    }
  };
  // a's faces first: most pairs whose bounds meet but which do not touch part there,
  // each after only its own row of the rotation.
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      r[i][j] = Vector3::Dot(a.axis[i], b.axis[j]);
      fr[i][j] = std::fabs(r[i][j]);
    }
    t[i] = Vector3::Dot(d, a.axis[i]);
    const float rb = hb[0] * fr[i][0] + hb[1] * fr[i][1] + hb[2] * fr[i][2];
    if (std::fabs(t[i]) >= ha[i] + rb) return false;
    if (track) consider(i, ha[i] + rb - std::fabs(t[i]), t[i], 1.0f, 1.0f);
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = ha[0] * fr[0][j] + ha[1] * fr[1][j] + ha[2] * fr[2][j];
    const float dist = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::fabs(dist) >= ra + hb[j]) return false;
    if (track) consider(3 + j, ra + hb[j] - std::fabs(dist), dist, 1.0f, 1.0f);
  }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) ar[i][j] = fr[i][j] + kEdgeEpsilon;
  static constexpr int kNext[3] = {1, 2, 0}, kPrev[3] = {2, 0, 1};
  for (int i = 0; i < 3; ++i) {
    const int i1 = kNext[i], i2 = kPrev[i];
    for (int j = 0; j < 3; ++j) {
      const int j1 = kNext[j], j2 = kPrev[j];
      const float ra = ha[i1] * ar[i2][j] + ha[i2] * ar[i1][j];
      const float rb = hb[j1] * ar[i][j2] + hb[j2] * ar[i][j1];
      const float dist = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      if (std::fabs(dist) >= ra + rb) return false;
      if (!track) continue;
      const float overlap =
          ha[i1] * fr[i2][j] + ha[i2] * fr[i1][j] + hb[j1] * fr[i][j2] + hb[j2] * fr[i][j1] - std::fabs(dist);
      // The length below is at most one (both axes are unit), so dividing by it cannot
      // bring an overlap this large under the best one: such an axis is passed by at once.
      if (overlap * (1.05f * 0.999f) >= best) continue;
      // |a_i × b_j|; nearly parallel edges are left to the face axes.
      const float len = std::sqrt(r[i1][j] * r[i1][j] + r[i2][j] * r[i2][j]);
      if (len < kParallelEpsilon) continue;
      // Edge axes are slightly penalised so that resting faces keep face normals.
      consider(6 + 3 * i + j, overlap, dist, 1.0f / len, 1.05f);
    }
  }
  if (!track) return true;
  Vector3 axis;
  if (bestIndex < 3) axis = a.axis[bestIndex];
  else if (bestIndex < 6) axis = b.axis[bestIndex - 3];
  else axis = Vector3::Cross(a.axis[(bestIndex - 6) / 3], b.axis[(bestIndex - 6) % 3]).Normalized();
  *normal = axis * bestSign;
  if (depth) *depth = bestDepth;
  if (axisIndex) *axisIndex = bestIndex;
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

// The face of `box` whose outward normal is closest to `dir`: its axis and sign.
void FacingFace(const WorldShape& box, const Vector3& dir, int& axis, float& sign) {
  axis = 0;
  float best = -1;
  for (int i = 0; i < 3; ++i) {
    float d = Vector3::Dot(box.axis[i], dir);
    if (std::fabs(d) > best) {
      best = std::fabs(d);
      axis = i;
      sign = d >= 0 ? 1.0f : -1.0f;
    }
  }
}

// Keeps the part of a polygon where dot(p, plane) <= offset.
// Each point's distance is worked out once, for the edges on both sides of it.
int ClipPolygon(const Vector3* in, int count, const Vector3& plane, float offset, Vector3* out) {
  float distance[16];
  for (int i = 0; i < count; ++i) distance[i] = Vector3::Dot(in[i], plane) - offset;
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const int next = i + 1 < count ? i + 1 : 0;
    const Vector3& p = in[i];
    const Vector3& q = in[next];
    const float dp = distance[i], dq = distance[next];
    if (dp <= 0) out[n++] = p;
    if ((dp < 0) != (dq < 0) && dp != dq) out[n++] = p + (q - p) * (dp / (dp - dq));
  }
  return n;
}

// Nearest points of two lines p + s·d and q + t·e.
void ClosestOnLines(const Vector3& p, const Vector3& d, const Vector3& q, const Vector3& e, Vector3& onFirst,
                    Vector3& onSecond) {
  Vector3 r = p - q;
  float a = Vector3::Dot(d, d), b = Vector3::Dot(d, e), c = Vector3::Dot(e, e);
  float f = Vector3::Dot(e, r), g = Vector3::Dot(d, r);
  float den = a * c - b * b;
  float sParam = den > 1e-12f ? (b * f - c * g) / den : 0.0f;
  float tParam = c > 1e-12f ? (b * sParam + f) / c : 0.0f;
  onFirst = p + d * sParam;
  onSecond = q + e * tParam;
}

// Contact points of two overlapping boxes. A face against a face is clipped like a
// polygon (the incident face cut by the sides of the reference face), so a box resting
// on another is held at the corners of the touching area whatever the sizes; crossing
// edges give the one point between them.
int BoxBoxManifold(const WorldShape& a, const WorldShape& b, ContactPoint out[8]) {
  Vector3 n;
  float depth = 0;
  int axisIndex = 0;
  if (!BoxBox(a, b, &n, &depth, &axisIndex)) return 0;

  if (axisIndex >= 6) {
    int i = (axisIndex - 6) / 3, j = (axisIndex - 6) % 3;
    // The edge of a (along a.axis[i]) deepest toward b, and of b toward a.
    Vector3 pa = a.center, pb = b.center;
    for (int k = 0; k < 3; ++k) {
      if (k != i) pa -= a.axis[k] * (a.half[k] * (Vector3::Dot(a.axis[k], n) >= 0 ? 1.0f : -1.0f));
      if (k != j) pb += b.axis[k] * (b.half[k] * (Vector3::Dot(b.axis[k], n) >= 0 ? 1.0f : -1.0f));
    }
    Vector3 ca, cb;
    ClosestOnLines(pa, a.axis[i], pb, b.axis[j], ca, cb);
    out[0] = {(ca + cb) * 0.5f, n, depth};
    return 1;
  }

  // The reference face belongs to the box whose face axis won; its outward normal faces
  // the other box. The incident face is the other box's face that looks back at it.
  bool referenceIsA = axisIndex < 3;
  const WorldShape& ref = referenceIsA ? a : b;
  const WorldShape& inc = referenceIsA ? b : a;
  Vector3 refNormal = referenceIsA ? -n : n;
  int refAxis, incAxis;
  float refSign = 1, incSign = 1;
  FacingFace(ref, refNormal, refAxis, refSign);
  FacingFace(inc, -refNormal, incAxis, incSign);
  Vector3 rn = ref.axis[refAxis] * refSign;
  Vector3 refCenter = ref.center + rn * ref.half[refAxis];

  int u = (incAxis + 1) % 3, v = (incAxis + 2) % 3;
  Vector3 incCenter = inc.center + inc.axis[incAxis] * (inc.half[incAxis] * incSign);
  Vector3 du = inc.axis[u] * inc.half[u], dv = inc.axis[v] * inc.half[v];
  Vector3 poly[16] = {incCenter + du + dv, incCenter - du + dv, incCenter - du - dv, incCenter + du - dv};
  Vector3 scratch[16];
  int count = 4;
  for (int k = 1; k <= 2 && count > 0; ++k) {
    int side = (refAxis + k) % 3;
    const Vector3& axis = ref.axis[side];
    float c = Vector3::Dot(ref.center, axis);
    count = ClipPolygon(poly, count, axis, c + ref.half[side], scratch);
    count = ClipPolygon(scratch, count, -axis, -(c - ref.half[side]), poly);
  }
  int found = 0;
  for (int k = 0; k < count && found < 8; ++k) {
    float separation = Vector3::Dot(poly[k] - refCenter, rn);
    if (separation > 1e-4f) continue;
    float d = std::min(-separation, depth);
    out[found++] = {poly[k] - rn * (separation * 0.5f), n, std::max(d, 0.0f)};
  }
  if (found == 0) out[found++] = {(Geometry::ClosestPoint(b, a.center) + Geometry::ClosestPoint(a, b.center)) * 0.5f, n,
                                  depth};
  return found;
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
  return BoxBox(a, b);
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
  // One point for the whole manifold: its middle, as deep as its deepest point.
  ContactPoint points[8];
  int count = BoxBoxManifold(a, b, points);
  if (count == 0) return false;
  Vector3 sum{};
  float depth = 0;
  for (int i = 0; i < count; ++i) {
    sum += points[i].point;
    depth = std::max(depth, points[i].depth);
  }
  out = {sum / static_cast<float>(count), points[0].normal, depth};
  return true;
}

int ContactManifold(const WorldShape& a, const WorldShape& b, ContactPoint out[8]) {
  if (a.kind == WorldShape::Kind::Box && b.kind == WorldShape::Kind::Box) return BoxBoxManifold(a, b, out);
  return Contact(a, b, out[0]) ? 1 : 0;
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
