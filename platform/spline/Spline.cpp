#include "platform/spline/Spline.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"

namespace Engine {

namespace {
Vector3 PerpendicularUp(const Vector3& tangent) {
  Vector3 up = Vector3::ProjectOnPlane(Vector3::Up(), tangent);
  if (up.SqrMagnitude() < 1e-8f) up = Vector3::ProjectOnPlane(Vector3::Forward(), tangent);
  return up.Normalized();
}

// Signed angle from a to b about axis (all unit, a and b perpendicular to axis).
float SignedAngle(const Vector3& a, const Vector3& b, const Vector3& axis) {
  float s = Vector3::Dot(Vector3::Cross(a, b), axis);
  float c = Vector3::Dot(a, b);
  return std::atan2(s, c) * Mathf::Rad2Deg;
}
}  // namespace

void Spline::AddPointWorld(const Vector3& worldPosition, bool anchor) {
  AddPoint(GetTransform() ? GetTransform()->InverseTransformPoint(worldPosition) : worldPosition, anchor);
}

void Spline::AddPoint(const Vector3& localPosition, bool anchor) {
  points_.push_back({localPosition, anchor});
  built_ = false;
  segmentsValid_ = false;
}

void Spline::SetOrientationAnchor(int index, bool anchor) {
  points_.at(static_cast<size_t>(index)).orientationAnchor = anchor;
  built_ = false;
}

void Spline::Clear() {
  points_.clear();
  segments_.clear();
  segmentsValid_ = false;
  sampleX_.clear();
  sampleY_.clear();
  sampleZ_.clear();
  samples_.clear();
  runBoxes_.clear();
  groupBoxes_.clear();
  runClearance_.clear();
  built_ = false;
  ++version_;
}

Spline::Segment Spline::SegmentAt(int seg) const {
  int n = PointCount();
  auto at = [&](int i) -> Vector3 {
    if (i < 0) return points_[0].position * 2.0f - points_[1].position;  // mirrored ends keep the tangent
    if (i >= n) return points_[static_cast<size_t>(n - 1)].position * 2.0f - points_[static_cast<size_t>(n - 2)].position;
    return points_[static_cast<size_t>(i)].position;
  };
  Segment out;
  out.p[0] = at(seg - 1);
  out.p[1] = at(seg);
  out.p[2] = at(seg + 1);
  out.p[3] = at(seg + 2);
  // Centripetal parameterisation: no cusps or loops between close points.
  auto knot = [](const Vector3& a, const Vector3& b, float t) {
    float d = std::sqrt(std::max((b - a).Magnitude(), 1e-4f));
    return t + d;
  };
  out.t1 = knot(out.p[0], out.p[1], 0.0f);
  out.t2 = knot(out.p[1], out.p[2], out.t1);
  out.t3 = knot(out.p[2], out.p[3], out.t2);
  return out;
}

void Spline::BuildSegments() {
  segments_.clear();
  for (int seg = 0; seg + 1 < PointCount(); ++seg) segments_.push_back(SegmentAt(seg));
  segmentsValid_ = true;
}

Vector3 Spline::CurvePoint(int seg, float u) const {
  const Segment at = segmentsValid_ && static_cast<size_t>(seg) < segments_.size() ? segments_[static_cast<size_t>(seg)]
                                                                                 : SegmentAt(seg);
  const Vector3 &p0 = at.p[0], &p1 = at.p[1], &p2 = at.p[2], &p3 = at.p[3];
  const float t0 = 0, t1 = at.t1, t2 = at.t2, t3 = at.t3;
  float t = t1 + (t2 - t1) * u;
  Vector3 a1 = p0 * ((t1 - t) / (t1 - t0)) + p1 * ((t - t0) / (t1 - t0));
  Vector3 a2 = p1 * ((t2 - t) / (t2 - t1)) + p2 * ((t - t1) / (t2 - t1));
  Vector3 a3 = p2 * ((t3 - t) / (t3 - t2)) + p3 * ((t - t2) / (t3 - t2));
  Vector3 b1 = a1 * ((t2 - t) / (t2 - t0)) + a2 * ((t - t0) / (t2 - t0));
  Vector3 b2 = a2 * ((t3 - t) / (t3 - t1)) + a3 * ((t - t1) / (t3 - t1));
  return b1 * ((t2 - t) / (t2 - t1)) + b2 * ((t - t1) / (t2 - t1));
}

void Spline::Refresh() {
  samples_.clear();
  runBoxes_.clear();
  groupBoxes_.clear();
  runClearance_.clear();
  ++version_;
  BuildSegments();
  int n = PointCount();
  if (n == 0) {
    built_ = true;
    return;
  }
  if (n == 1) {
    samples_.push_back(SplineSample{points_[0].position, {0, 0, 1}, {0, 1, 0}, 0.0, 0.0});
    BuildSearchBoxes();
    built_ = true;
    return;
  }
  int segments = n - 1;
  samples_.reserve(static_cast<size_t>(segments * kSamplesPerSegment + 1));
  for (int s = 0; s < segments; ++s)
    for (int k = 0; k < kSamplesPerSegment; ++k) {
      float u = static_cast<float>(k) / kSamplesPerSegment;
      SplineSample smp;
      smp.position = CurvePoint(s, u);
      smp.parameter = (s + static_cast<double>(u)) / segments;
      samples_.push_back(smp);
    }
  SplineSample last;
  last.position = points_.back().position;
  last.parameter = 1.0;
  samples_.push_back(last);

  // Arc lengths and tangents.
  samples_[0].distance = 0;
  for (size_t i = 1; i < samples_.size(); ++i)
    samples_[i].distance = samples_[i - 1].distance + Vector3::Distance(samples_[i - 1].position, samples_[i].position);
  for (size_t i = 0; i < samples_.size(); ++i) {
    size_t a = i == 0 ? 0 : i - 1, b = std::min(i + 1, samples_.size() - 1);
    Vector3 t = samples_[b].position - samples_[a].position;
    if (t.SqrMagnitude() < 1e-12f) t = i > 0 ? samples_[i - 1].tangent : Vector3::Forward();
    samples_[i].tangent = t.Normalized();
  }
  BuildUps();
  BuildSearchBoxes();
  built_ = true;
}

void Spline::BuildSampleCopies() {
  constexpr size_t kPad = 4;
  sampleX_.assign(samples_.size() + kPad, 0.0f);
  sampleY_.assign(samples_.size() + kPad, 0.0f);
  sampleZ_.assign(samples_.size() + kPad, 0.0f);
  for (size_t i = 0; i < samples_.size(); ++i) {
    sampleX_[i] = samples_[i].position.x;
    sampleY_[i] = samples_[i].position.y;
    sampleZ_[i] = samples_[i].position.z;
  }
}

void Spline::BuildSearchBoxes() {
  BuildSampleCopies();
  runBoxes_.clear();
  groupBoxes_.clear();
  auto grow = [](std::vector<SearchBox>& boxes, size_t index, const Vector3& lo, const Vector3& hi) {
    if (index == boxes.size()) {
      boxes.push_back({lo, hi});
      return;
    }
    boxes[index].lo = Vector3::Min(boxes[index].lo, lo);
    boxes[index].hi = Vector3::Max(boxes[index].hi, hi);
  };
  for (size_t i = 0; i < samples_.size(); ++i) grow(runBoxes_, i / kRun, samples_[i].position, samples_[i].position);
  for (size_t r = 0; r < runBoxes_.size(); ++r) grow(groupBoxes_, r / kRun, runBoxes_[r].lo, runBoxes_[r].hi);

  // Each run's clearance: the gap between its box and the nearest box of a run that is
  // not its neighbour. Starting from the runs two away (usually the nearest), whole
  // groups farther than the best so far are passed over.
  const size_t runs = runBoxes_.size();
  runClearance_.assign(runs, std::numeric_limits<float>::infinity());
  for (size_t r = 0; r < runs; ++r) {
    float best = std::numeric_limits<float>::infinity();
    if (r >= 2) best = std::min(best, SquaredGap(runBoxes_[r], runBoxes_[r - 2]));
    if (r + 2 < runs) best = std::min(best, SquaredGap(runBoxes_[r], runBoxes_[r + 2]));
    for (size_t g = 0; g < groupBoxes_.size(); ++g) {
      if (SquaredGap(groupBoxes_[g], runBoxes_[r]) >= best) continue;
      for (size_t q = g * kRun; q < std::min(runs, (g + 1) * kRun); ++q)
        if (q + 1 < r || q > r + 1) best = std::min(best, SquaredGap(runBoxes_[q], runBoxes_[r]));
    }
    runClearance_[r] = std::sqrt(best);
  }
}

// Squared distance from p to the nearest point of the box, summed in the same order as
// Vector3::SqrMagnitude: rounding is monotonic, so it never exceeds the computed squared
// distance of a sample inside the box.
float Spline::SquaredGap(const SearchBox& box, const Vector3& p) {
  const float x = std::max(std::max(box.lo.x - p.x, p.x - box.hi.x), 0.0f);
  const float y = std::max(std::max(box.lo.y - p.y, p.y - box.hi.y), 0.0f);
  const float z = std::max(std::max(box.lo.z - p.z, p.z - box.hi.z), 0.0f);
  return x * x + y * y + z * z;
}

float Spline::SquaredGap(const SearchBox& a, const SearchBox& b) {
  const float x = std::max(std::max(a.lo.x - b.hi.x, b.lo.x - a.hi.x), 0.0f);
  const float y = std::max(std::max(a.lo.y - b.hi.y, b.lo.y - a.hi.y), 0.0f);
  const float z = std::max(std::max(a.lo.z - b.hi.z, b.lo.z - a.hi.z), 0.0f);
  return x * x + y * y + z * z;
}

// Any sample s outside runs run - 1 .. run + 1 lies at least the run's clearance c from
// every point of the run's box, the point q of the box nearest to p included, so
// |p - s| >= |q - s| - |p - q| >= c - gap. When the best of the three runs is nearer than
// that, it is the nearest of all, and (the runs looked at in order) the first of equals.
bool Spline::NearestSampleAround(size_t run, const Vector3& p, size_t& best, float& squaredDistance) const {
  float bestD = std::numeric_limits<float>::infinity();
  size_t bestIndex = 0;
  auto scan = [&](size_t r) {
    const size_t begin = r * kRun, end = std::min(samples_.size(), (r + 1) * kRun);
    // The distances four at a time, with the same operations in the same order as
    // (position - p).SqrMagnitude(); the copies are padded, so the last group may read past
    // the end of the run.
    using Lanes = float __attribute__((vector_size(16)));
    float d[kRun];
    const Lanes px{p.x, p.x, p.x, p.x}, py{p.y, p.y, p.y, p.y}, pz{p.z, p.z, p.z, p.z};
    for (size_t i = begin; i < end; i += 4) {
      Lanes x, y, z;
      std::memcpy(&x, sampleX_.data() + i, sizeof x);
      std::memcpy(&y, sampleY_.data() + i, sizeof y);
      std::memcpy(&z, sampleZ_.data() + i, sizeof z);
      x -= px;
      y -= py;
      z -= pz;
      const Lanes sq = x * x + y * y + z * z;
      std::memcpy(d + (i - begin), &sq, sizeof sq);
    }
    const size_t count = end - begin;
#if defined(__SSE__)
    if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) {
      // No distance is NaN then: the run's least one and the first sample at it decide.
      for (size_t k = count; k < kRun; ++k) d[k] = std::numeric_limits<float>::infinity();
      Lanes l[4];
      std::memcpy(l, d, sizeof l);
      const Lanes m4 = _mm_min_ps(_mm_min_ps(l[0], l[1]), _mm_min_ps(l[2], l[3]));
      const float m = std::min(std::min(m4[0], m4[1]), std::min(m4[2], m4[3]));
      if (m > bestD) return;
      size_t k = 0;
      while (d[k] != m) ++k;
      if (const size_t i = begin + k; m < bestD || i < bestIndex) {
        bestD = m;
        bestIndex = i;
      }
      return;
    }
#endif
    for (size_t k = 0; k < count; ++k)
      if (const float dk = d[k]; dk < bestD || (dk == bestD && begin + k < bestIndex)) {
        bestD = dk;
        bestIndex = begin + k;
      }
  };
  // The run itself first; a neighbour only when its box is near enough to hold a sample
  // as near (with the same slack as the full search).
  scan(run);
  for (size_t r : {run - 1, run + 1})
    if (r < runBoxes_.size() && SquaredGap(runBoxes_[r], p) <= bestD * (1.0f + 1e-5f) + std::numeric_limits<float>::min())
      scan(r);
  const float gap = std::sqrt(SquaredGap(runBoxes_[run], p));
  // Rounding in the differences, squares and roots is far below this margin.
  const float slack = 1e-5f * (1.0f + std::fabs(p.x) + std::fabs(p.y) + std::fabs(p.z));
  if (!(std::sqrt(bestD) + gap + slack < runClearance_[run] * (1.0f - 1e-4f))) {
    best = bestIndex;  // where to look next
    return false;
  }
  best = bestIndex;
  squaredDistance = bestD;
  return true;
}

// The sample nearest to p, the first one among equally near ones: the same answer as
// looking at every sample in order. An upper bound on the distance comes from a run in
// the nearest group; every group and run whose box is farther than that is passed over.
size_t Spline::NearestSample(const Vector3& p, float& squaredDistance) const {
  constexpr size_t kKeptGaps = 64;
  float groupGaps[kKeptGaps];
  auto groupGap = [&](size_t g) {
    return g < kKeptGaps ? groupGaps[g] : SquaredGap(groupBoxes_[g], p);
  };
  size_t nearestGroup = 0;
  float nearest = std::numeric_limits<float>::infinity();
  for (size_t g = 0; g < groupBoxes_.size(); ++g) {
    const float gap = SquaredGap(groupBoxes_[g], p);
    if (g < kKeptGaps) groupGaps[g] = gap;
    if (gap < nearest) {
      nearest = gap;
      nearestGroup = g;
    }
  }
  size_t nearestRun = nearestGroup * kRun;
  nearest = std::numeric_limits<float>::infinity();
  for (size_t r = nearestGroup * kRun; r < std::min(runBoxes_.size(), (nearestGroup + 1) * kRun); ++r)
    if (const float gap = SquaredGap(runBoxes_[r], p); gap < nearest) {
      nearest = gap;
      nearestRun = r;
    }
  float bound = std::numeric_limits<float>::infinity();
  for (size_t i = nearestRun * kRun; i < std::min(samples_.size(), (nearestRun + 1) * kRun); ++i)
    bound = std::min(bound, (samples_[i].position - p).SqrMagnitude());
  // A little slack, so a compiler that fuses the multiplications differently in the two
  // sums cannot pass over the nearest run.
  const float limit = bound * (1.0f + 1e-5f) + std::numeric_limits<float>::min();

  size_t best = 0;
  float bestD = 1e30f;
  for (size_t g = 0; g < groupBoxes_.size(); ++g) {
    if (groupGap(g) > limit) continue;
    for (size_t r = g * kRun; r < std::min(runBoxes_.size(), (g + 1) * kRun); ++r) {
      if (SquaredGap(runBoxes_[r], p) > limit) continue;
      for (size_t i = r * kRun; i < std::min(samples_.size(), (r + 1) * kRun); ++i)
        if (const float d = (samples_[i].position - p).SqrMagnitude(); d < bestD) {
          bestD = d;
          best = i;
        }
    }
  }
  squaredDistance = bestD;
  return best;
}

void Spline::BuildUps() {
  // Rotation-minimising frames by double reflection, then the twist that remains at each
  // orientation anchor is spread along the stretch before it, so anchors get the plain up.
  size_t count = samples_.size();
  samples_[0].up = PerpendicularUp(samples_[0].tangent);
  for (size_t i = 1; i < count; ++i) {
    Vector3 x0 = samples_[i - 1].position, x1 = samples_[i].position;
    Vector3 r0 = samples_[i - 1].up, t0 = samples_[i - 1].tangent, t1 = samples_[i].tangent;
    Vector3 v1 = x1 - x0;
    float c1 = Vector3::Dot(v1, v1);
    if (c1 < 1e-12f) {
      samples_[i].up = r0;
      continue;
    }
    Vector3 rL = r0 - v1 * (2.0f / c1 * Vector3::Dot(v1, r0));
    Vector3 tL = t0 - v1 * (2.0f / c1 * Vector3::Dot(v1, t0));
    Vector3 v2 = t1 - tL;
    float c2 = Vector3::Dot(v2, v2);
    Vector3 r1 = c2 < 1e-12f ? rL : rL - v2 * (2.0f / c2 * Vector3::Dot(v2, rL));
    samples_[i].up = Vector3::ProjectOnPlane(r1, t1).Normalized();
  }
  // Sample index of each anchor (the first point always is one).
  std::vector<size_t> anchors{0};
  for (int p = 1; p < PointCount(); ++p)
    if (points_[static_cast<size_t>(p)].orientationAnchor)
      anchors.push_back(static_cast<size_t>(p) * kSamplesPerSegment);
  // Each anchor's twist also turns every frame after it; rather than turning them all at
  // every anchor (quadratic in the anchors, and a road of single-section runs has an
  // anchor at every point), the twists are summed and each frame is turned once.
  float carried = 0.0f;  // the twist of all anchors before the current stretch
  size_t lastTo = 0;
  for (size_t a = 1; a < anchors.size(); ++a) {
    size_t from = anchors[a - 1], to = std::min(anchors[a], count - 1);
    if (to <= from) continue;
    const Vector3 upAtAnchor = (Quaternion::AngleAxis(carried, samples_[to].tangent) * samples_[to].up).Normalized();
    float twist = SignedAngle(upAtAnchor, PerpendicularUp(samples_[to].tangent), samples_[to].tangent);
    double span = samples_[to].distance - samples_[from].distance;
    for (size_t i = from + 1; i <= to; ++i) {
      float f = span > 1e-9 ? static_cast<float>((samples_[i].distance - samples_[from].distance) / span) : 1.0f;
      samples_[i].up = (Quaternion::AngleAxis(carried + twist * f, samples_[i].tangent) * samples_[i].up).Normalized();
    }
    // A rotation-minimising frame turned about its tangent stays one, so the frames after
    // the anchor carry the same twist.
    carried += twist;
    lastTo = to;
  }
  if (carried != 0.0f)
    for (size_t i = lastTo + 1; i < count; ++i)
      samples_[i].up = (Quaternion::AngleAxis(carried, samples_[i].tangent) * samples_[i].up).Normalized();
}

double Spline::DistanceToParameter(double distance) const {
  if (samples_.size() < 2) return 0.0;
  distance = std::clamp(distance, 0.0, Length());
  auto it = std::lower_bound(samples_.begin(), samples_.end(), distance,
                             [](const SplineSample& s, double d) { return s.distance < d; });
  if (it == samples_.begin()) return 0.0;
  if (it == samples_.end()) return 1.0;
  const SplineSample& b = *it;
  const SplineSample& a = *(it - 1);
  double span = b.distance - a.distance;
  double f = span > 1e-12 ? (distance - a.distance) / span : 0.0;
  return a.parameter + (b.parameter - a.parameter) * f;
}

double Spline::ParameterToDistance(double parameter) const {
  if (samples_.size() < 2) return 0.0;
  parameter = std::clamp(parameter, 0.0, 1.0);
  double pos = parameter * (static_cast<double>(samples_.size()) - 1.0);
  size_t i = std::min(static_cast<size_t>(pos), samples_.size() - 2);
  double f = pos - static_cast<double>(i);
  return samples_[i].distance + (samples_[i + 1].distance - samples_[i].distance) * f;
}

double Spline::DistanceOfPoint(int index) const {
  if (samples_.empty() || index <= 0) return 0.0;
  size_t i = std::min(static_cast<size_t>(index) * kSamplesPerSegment, samples_.size() - 1);
  return samples_[i].distance;
}

SplineSample Spline::Evaluate(double parameter) const {
  if (samples_.empty()) return {};
  if (samples_.size() == 1) return samples_[0];
  parameter = std::clamp(parameter, 0.0, 1.0);
  double pos = parameter * (static_cast<double>(samples_.size()) - 1.0);
  size_t i = std::min(static_cast<size_t>(pos), samples_.size() - 2);
  float f = static_cast<float>(pos - static_cast<double>(i));
  const SplineSample& a = samples_[i];
  const SplineSample& b = samples_[i + 1];
  SplineSample out;
  // Between samples the curve itself is evaluated, not the chord.
  int segments = PointCount() - 1;
  double segPos = parameter * segments;
  int seg = std::min(static_cast<int>(segPos), segments - 1);
  out.position = CurvePoint(seg, static_cast<float>(segPos - seg));
  out.tangent = Vector3::Lerp(a.tangent, b.tangent, f).Normalized();
  Vector3 up = Vector3::Lerp(a.up, b.up, f);
  out.up = Vector3::ProjectOnPlane(up, out.tangent).Normalized();
  out.parameter = parameter;
  out.distance = a.distance + (b.distance - a.distance) * f;
  return out;
}

bool Spline::WorldIsLocal() const {
  const Transform* t = GetTransform();
  if (!t) return true;
  const uint64_t version = t->Version();
  if (version != worldCheckedAt_) {
    worldCheckedAt_ = version;
    const Quaternion r = t->Rotation();
    worldIsLocal_ = t->Position() == Vector3::Zero() && r.x == 0 && r.y == 0 && r.z == 0 && r.w == 1 &&
                    t->LossyScale() == Vector3::One();
  }
  return worldIsLocal_;
}

SplineSample Spline::EvaluateWorld(double parameter) const {
  SplineSample s = Evaluate(parameter);
  if (WorldIsLocal()) return s;  // the transforms below would give back the same numbers
  if (const Transform* t = GetTransform()) {
    s.position = t->TransformPoint(s.position);
    s.tangent = t->TransformDirection(s.tangent);
    s.up = t->TransformDirection(s.up);
  }
  return s;
}

SplineSample Spline::Project(const Vector3& worldPosition) const {
  if (samples_.empty()) return {};
  const Vector3 p = WorldIsLocal() ? worldPosition : GetTransform()->InverseTransformPoint(worldPosition);
  float bestD = 1e30f;
  size_t best = NearestSample(p, bestD);
  return ProjectFrom(p, best, bestD);
}

SplineSample Spline::Project(const Vector3& worldPosition, uint32_t& hint) const {
  if (samples_.empty()) return {};
  const Vector3 p = WorldIsLocal() ? worldPosition : GetTransform()->InverseTransformPoint(worldPosition);
  float bestD = 1e30f;
  size_t best = 0;
  bool found = false;
  if (hint < samples_.size()) {
    // The runs around the hint; when the position has moved on to the next run, the runs
    // around the best sample found there.
    size_t run = hint / kRun;
    found = NearestSampleAround(run, p, best, bestD);
    if (!found && best / kRun != run) found = NearestSampleAround(best / kRun, p, best, bestD);
  }
  if (!found) best = NearestSample(p, bestD);
  hint = static_cast<uint32_t>(best);
  return ProjectFrom(p, best, bestD);
}

SplineSample Spline::ProjectFrom(const Vector3& p, size_t best, float bestD) const {
  // Refine on the chords either side of the nearest sample.
  double bestParam = samples_[best].parameter;
  for (int side = -1; side <= 0; ++side) {
    long a = static_cast<long>(best) + side;
    if (a < 0 || a + 1 >= static_cast<long>(samples_.size())) continue;
    const SplineSample& s0 = samples_[static_cast<size_t>(a)];
    const SplineSample& s1 = samples_[static_cast<size_t>(a) + 1];
    Vector3 seg = s1.position - s0.position;
    float len2 = seg.SqrMagnitude();
    if (len2 < 1e-12f) continue;
    float f = Mathf::Clamp01(Vector3::Dot(p - s0.position, seg) / len2);
    float d = (s0.position + seg * f - p).SqrMagnitude();
    if (d < bestD) {
      bestD = d;
      bestParam = s0.parameter + (s1.parameter - s0.parameter) * f;
    }
  }
  return EvaluateWorld(bestParam);
}

}  // namespace Engine
