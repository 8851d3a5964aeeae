#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace Engine {

// One evaluated place on a spline, in the spline object's own coordinates.
struct SplineSample {
  Vector3 position;
  Vector3 tangent{0, 0, 1};  // unit, direction of travel
  Vector3 up{0, 1, 0};       // unit, perpendicular to the tangent
  double parameter = 0;      // 0 at the first control point, 1 at the last
  double distance = 0;       // arc length from the start
  Quaternion Rotation() const { return Quaternion::LookRotation(tangent, up); }
  Vector3 Right() const { return Vector3::Cross(up, tangent).Normalized(); }
};

struct SplinePoint {
  Vector3 position;  // local to the spline object
  bool orientationAnchor = false;
};

// A smooth path through its control points (centripetal Catmull-Rom), with an arc-length
// table so that distances convert to curve parameters, and up vectors that twist as
// little as possible between orientation anchors (where the up is the world up made
// perpendicular to the path). Points are appended without rebuilding; Refresh() builds
// once after the last one.
class Spline : public Behaviour {
 public:
  Spline() : Behaviour(false) {}

  static constexpr int kSamplesPerSegment = 16;

  void AddPointWorld(const Vector3& worldPosition, bool orientationAnchor = false);
  void AddPoint(const Vector3& localPosition, bool orientationAnchor = false);
  void SetOrientationAnchor(int index, bool anchor);
  void Clear();
  int PointCount() const { return static_cast<int>(points_.size()); }
  const SplinePoint& Point(int index) const { return points_.at(static_cast<size_t>(index)); }
  const std::vector<SplinePoint>& Points() const { return points_; }

  // Rebuilds the samples, lengths and up vectors.
  void Refresh();
  bool IsBuilt() const { return built_; }
  uint64_t Version() const { return version_; }

  double Length() const { return samples_.empty() ? 0.0 : samples_.back().distance; }
  // Clamped to [0, Length()].
  double DistanceToParameter(double distance) const;
  double ParameterToDistance(double parameter) const;
  // Distance along the path of control point `index`.
  double DistanceOfPoint(int index) const;

  // Clamped to [0, 1]; local coordinates.
  SplineSample Evaluate(double parameter) const;
  SplineSample EvaluateAtDistance(double distance) const { return Evaluate(DistanceToParameter(distance)); }
  // The same in world coordinates (the spline object's transform applied).
  SplineSample EvaluateWorld(double parameter) const;
  // The place on the path nearest to a world position (world coordinates).
  SplineSample Project(const Vector3& worldPosition) const;
  // The same, starting from `hint`: what the previous call for a nearby position left in
  // it, or any value past the samples (kNoHint) for none. A position that moved little
  // since then costs a look at a few dozen samples instead of a search of the whole
  // path. The answer is the one the plain form gives; the hint is updated.
  static constexpr uint32_t kNoHint = UINT32_MAX;
  SplineSample Project(const Vector3& worldPosition, uint32_t& hint) const;

  const std::vector<SplineSample>& Samples() const { return samples_; }

 private:
  Vector3 CurvePoint(int segment, float u) const;
  void BuildUps();
  void BuildSearchBoxes();
  size_t NearestSample(const Vector3& localPosition, float& squaredDistance) const;
  // The nearest sample in runs run - 1 .. run + 1, when no sample outside them can be as
  // near; false when that cannot be told from the run's clearance.
  bool NearestSampleAround(size_t run, const Vector3& p, size_t& best, float& squaredDistance) const;
  SplineSample ProjectFrom(const Vector3& localPosition, size_t best, float squaredDistance) const;

  // Boxes around runs of samples, so that finding the nearest sample looks only at the
  // runs that can hold it: kRun samples per box, kRun boxes per group.
  static constexpr size_t kRun = 16;
  struct SearchBox {
    Vector3 lo, hi;
  };
  static float SquaredGap(const SearchBox& box, const Vector3& p);
  // Whether the object's transform is none at all (world and local coordinates agree),
  // worked out again only when the transform changes.
  bool WorldIsLocal() const;
  mutable uint64_t worldCheckedAt_ = 0;  // the transform's Version() at the last look
  mutable bool worldIsLocal_ = false;
  static float SquaredGap(const SearchBox& a, const SearchBox& b);
  // What CurvePoint needs of a segment besides the place on it: its four control points
  // and knots (the first knot is 0), worked out once per build as CurvePoint would.
  struct Segment {
    Vector3 p[4];
    float t1 = 0, t2 = 0, t3 = 0;
  };
  Segment SegmentAt(int segment) const;
  void BuildSegments();
  void BuildSampleCopies();
  std::vector<SplinePoint> points_;
  std::vector<Segment> segments_;  // valid while segmentsValid_: the points have not changed since
  bool segmentsValid_ = false;
  // The sample positions once more, one array per coordinate (padded by a few zeros), so
  // that distances to a run of them are worked out four at a time.
  std::vector<float> sampleX_, sampleY_, sampleZ_;
  std::vector<SplineSample> samples_;  // kSamplesPerSegment per segment + the last point
  std::vector<SearchBox> runBoxes_;    // box i holds samples [i * kRun, (i + 1) * kRun)
  std::vector<SearchBox> groupBoxes_;  // box g holds run boxes [g * kRun, (g + 1) * kRun)
  // Per run box r: no sample outside runs r - 1 .. r + 1 is nearer than this to the box.
  std::vector<float> runClearance_;
  bool built_ = false;
  uint64_t version_ = 0;
};

}  // namespace Engine
