#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/math/Bounds.h"

namespace Engine {

// Broad phase: a uniform grid of cubic cells hashed into a fixed number of buckets.
// Each id is listed in the bucket of every cell its box covers; a query visits the
// buckets of the cells it covers, so only ids near the query are looked at. Distinct
// cells that share a bucket only add candidates, never lose any. Ids whose box spans
// too many cells are kept on a separate list that every query visits.
//
// Updating an id whose cells did not change costs nothing; the buckets keep their
// capacity, so steady play allocates nothing.
class SpatialHash {
 public:
  explicit SpatialHash(float cellSize = 2.0f, uint32_t bucketCount = 4096);

  float CellSize() const { return cellSize_; }
  // Rebuilds every bucket for the new size.
  void SetCellSize(float cellSize);

  void Insert(uint32_t id, const Bounds& bounds);
  // Moves the id to the cells of its new box (inserts it when absent).
  void Update(uint32_t id, const Bounds& bounds);
  void Remove(uint32_t id);
  bool Contains(uint32_t id) const { return id < entries_.size() && entries_[id].present; }

  // Calls visit(id) once for each id whose cells meet the box (a superset of the ids
  // whose boxes intersect it), in a deterministic order. visit must not modify the hash.
  template <class F>
  void Query(const Bounds& box, F&& visit);
  // The same, but only for the ids whose own box intersects `box` (touching counts, as
  // in Bounds::Intersects). The test runs on a compact copy of the boxes, so crowded
  // cells cost little when only a few of their ids are near.
  template <class F>
  void QueryOverlapping(const Bounds& box, F&& visit);

  // Calls visit(id) for ids along the segment origin + dir × t, t in [0, maxDistance]
  // (unit dir), cell by cell from the origin. visit returns the distance beyond which
  // nothing is wanted any more (the nearest hit so far), so the walk can stop early.
  template <class F>
  void QueryRay(const Vector3& origin, const Vector3& dir, float maxDistance, F&& visit);

 private:
  struct CellRange {
    int32_t x0 = 0, y0 = 0, z0 = 0, x1 = -1, y1 = -1, z1 = -1;
    bool operator==(const CellRange&) const = default;
    int64_t Count() const {
      return int64_t(x1 - x0 + 1) * int64_t(y1 - y0 + 1) * int64_t(z1 - z0 + 1);
    }
  };
  // An id's box as its corners, tested against queries without touching the entries.
  struct Box {
    Vector3 lo, hi;
    bool Intersects(const Box& o) const {
      return lo.x <= o.hi.x && o.lo.x <= hi.x && lo.y <= o.hi.y && o.lo.y <= hi.y && lo.z <= o.hi.z &&
             o.lo.z <= hi.z;
    }
  };
  // Every id listed in the cells the box covers, once each, that `accept` lets through.
  template <class Accept, class F>
  void VisitCandidates(const Bounds& box, Accept&& accept, F&& visit);

  struct Entry {
    CellRange range;
    Bounds bounds;
    bool present = false;
    bool oversized = false;
  };

  static constexpr int64_t kMaxCellsPerId = 64;
  static constexpr int32_t kCellLimit = 1 << 28;  // keeps cell arithmetic far from overflow

  CellRange RangeOf(const Bounds& b) const;
  int32_t CellOf(float v) const;
  uint32_t Bucket(int32_t x, int32_t y, int32_t z) const;
  void Link(uint32_t id, const Entry& e);
  void Unlink(uint32_t id, const Entry& e);
  uint32_t NextStamp();

  float cellSize_;
  float invCellSize_;
  uint32_t bucketMask_;
  std::vector<std::vector<uint32_t>> buckets_;
  std::vector<uint32_t> oversized_;
  std::vector<Entry> entries_;
  std::vector<Box> boxes_;  // per id, alongside entries_
  std::vector<uint32_t> stamps_;
  uint32_t stamp_ = 0;
  // Box around every id ever placed since the last rebuild; bounds ray walks.
  Bounds extent_{};
  bool hasExtent_ = false;
};

inline int32_t SpatialHash::CellOf(float v) const {
  const float scaled = v * invCellSize_;
  // Well inside the limits the floor is a truncation, one less for negative fractions
  // (both exact below 2^23, where every float converts to an int and back unchanged).
  if (scaled > -8388608.0f && scaled < 8388608.0f) {
    const int32_t t = static_cast<int32_t>(scaled);
    return t - (static_cast<float>(t) > scaled ? 1 : 0);
  }
  float c = std::floor(scaled);
  if (!(c > -float(kCellLimit))) return -kCellLimit;  // also catches NaN
  if (c > float(kCellLimit)) return kCellLimit;
  return static_cast<int32_t>(c);
}

template <class Accept, class F>
void SpatialHash::VisitCandidates(const Bounds& box, Accept&& accept, F&& visit) {
  uint32_t* stamps = stamps_.data();
  uint32_t stamp = NextStamp();
  for (uint32_t id : oversized_) {
    stamps[id] = stamp;
    if (accept(id)) visit(id);
  }
  CellRange r = RangeOf(box);
  if (r.Count() > int64_t(buckets_.size())) {
    // Bigger than the table: every id is a candidate.
    for (uint32_t id = 0; id < entries_.size(); ++id)
      if (entries_[id].present && stamps[id] != stamp) {
        stamps[id] = stamp;
        if (accept(id)) visit(id);
      }
    return;
  }
  for (int32_t x = r.x0; x <= r.x1; ++x)
    for (int32_t y = r.y0; y <= r.y1; ++y)
      for (int32_t z = r.z0; z <= r.z1; ++z)
        for (uint32_t id : buckets_[Bucket(x, y, z)])
          if (stamps[id] != stamp) {
            stamps[id] = stamp;
            if (accept(id)) visit(id);
          }
}

template <class F>
void SpatialHash::Query(const Bounds& box, F&& visit) {
  VisitCandidates(box, [](uint32_t) { return true; }, visit);
}

template <class F>
void SpatialHash::QueryOverlapping(const Bounds& box, F&& visit) {
  const Box query{box.Min(), box.Max()};
  const Box* boxes = boxes_.data();
  VisitCandidates(box, [&](uint32_t id) { return boxes[id].Intersects(query); }, visit);
}

template <class F>
void SpatialHash::QueryRay(const Vector3& origin, const Vector3& dir, float maxDistance, F&& visit) {
  uint32_t stamp = NextStamp();
  float limit = maxDistance;
  for (uint32_t id : oversized_) {
    stamps_[id] = stamp;
    limit = std::min(limit, visit(id));
  }
  if (!hasExtent_) return;
  // Clip the segment to the extent of everything in the grid.
  Vector3 lo = extent_.Min(), hi = extent_.Max();
  float t0 = 0, t1 = limit;
  for (int k = 0; k < 3; ++k) {
    if (std::fabs(dir[k]) < 1e-12f) {
      if (origin[k] < lo[k] || origin[k] > hi[k]) return;
      continue;
    }
    float a = (lo[k] - origin[k]) / dir[k], b = (hi[k] - origin[k]) / dir[k];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 > t1) return;
  }
  // Walk the cells the segment crosses (3D digital differential analyser).
  Vector3 p = origin + dir * t0;
  int32_t cell[3] = {CellOf(p.x), CellOf(p.y), CellOf(p.z)};
  int32_t step[3];
  float next[3], delta[3];
  for (int k = 0; k < 3; ++k) {
    if (dir[k] > 0) {
      step[k] = 1;
      next[k] = t0 + ((float(cell[k]) + 1) * cellSize_ - p[k]) / dir[k];
      delta[k] = cellSize_ / dir[k];
    } else if (dir[k] < 0) {
      step[k] = -1;
      next[k] = t0 + (float(cell[k]) * cellSize_ - p[k]) / dir[k];
      delta[k] = -cellSize_ / dir[k];
    } else {
      step[k] = 0;
      next[k] = 1e30f;
      delta[k] = 1e30f;
    }
  }
  float tCell = t0;
  while (tCell <= std::min(t1, limit)) {
    for (uint32_t id : buckets_[Bucket(cell[0], cell[1], cell[2])])
      if (stamps_[id] != stamp) {
        stamps_[id] = stamp;
        limit = std::min(limit, visit(id));
      }
    int k = next[0] < next[1] ? (next[0] < next[2] ? 0 : 2) : (next[1] < next[2] ? 1 : 2);
    tCell = next[k];
    next[k] += delta[k];
    cell[k] += step[k];
  }
}

}  // namespace Engine
