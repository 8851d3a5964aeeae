#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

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
  // Four floats at once (the compiler's vector types: SIMD where the target has it).
  using Lanes = float __attribute__((vector_size(16)));
  using IntLanes = int32_t __attribute__((vector_size(16)));
  // An id's box as its corners, padded to four lanes (the last one zero in both), tested
  // against queries without touching the entries.
  struct alignas(16) Box {
    Lanes lo, hi;
    static Box Of(const Vector3& l, const Vector3& h) { return {Lanes{l.x, l.y, l.z, 0}, Lanes{h.x, h.y, h.z, 0}}; }
    // Touching counts; a NaN corner meets nothing. One axis after the other: most boxes
    // that share a cell with the query are already apart on the first.
    bool Intersects(const Box& o) const {
      return lo[0] <= o.hi[0] && o.lo[0] <= hi[0] && lo[1] <= o.hi[1] && o.lo[1] <= hi[1] && lo[2] <= o.hi[2] &&
             o.lo[2] <= hi[2];
    }
  };
  // Every id listed in the cells the box covers, once each, that `accept` lets through
  // (`accept` must not depend on anything a visit changes).
  template <class Accept, class F>
  void VisitCandidates(const Box& box, Accept&& accept, F&& visit);

  struct Entry {
    CellRange range;
    bool present = false;
    bool oversized = false;
  };

  static constexpr int64_t kMaxCellsPerId = 64;
  static constexpr int32_t kCellLimit = 1 << 28;  // keeps cell arithmetic far from overflow

  // The cells from the one holding corner lo to the one holding corner hi.
  CellRange RangeOf(const Box& box) const;
  int32_t CellOf(float v) const;
  void GrowExtent(const Box& box);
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
  Box extent_{};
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

// CellOf for both corners, three lanes at a time where every coordinate is well inside
// the limits (the same truncation and correction as CellOf), CellOf one by one elsewhere.
inline SpatialHash::CellRange SpatialHash::RangeOf(const Box& box) const {
  constexpr float kExact = 8388608.0f;
  const Lanes scale{invCellSize_, invCellSize_, invCellSize_, invCellSize_};
  const Lanes lo = box.lo * scale, hi = box.hi * scale;
  const IntLanes inside = (lo > -kExact) & (lo < kExact) & (hi > -kExact) & (hi < kExact);
  if ((inside[0] & inside[1] & inside[2]) != 0) {
    IntLanes l = __builtin_convertvector(lo, IntLanes), h = __builtin_convertvector(hi, IntLanes);
    // A comparison gives -1 where true: one less where the truncation went up.
    l += __builtin_convertvector(l, Lanes) > lo;
    h += __builtin_convertvector(h, Lanes) > hi;
    return {l[0], l[1], l[2], h[0], h[1], h[2]};
  }
  return {CellOf(box.lo[0]), CellOf(box.lo[1]), CellOf(box.lo[2]),
          CellOf(box.hi[0]), CellOf(box.hi[1]), CellOf(box.hi[2])};
}

template <class Accept, class F>
void SpatialHash::VisitCandidates(const Box& box, Accept&& accept, F&& visit) {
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
  // `accept` gives the same answer however often it is asked, so only the ids it lets
  // through need a mark against a second visit (an id listed in several of the cells).
  for (int32_t x = r.x0; x <= r.x1; ++x)
    for (int32_t y = r.y0; y <= r.y1; ++y)
      for (int32_t z = r.z0; z <= r.z1; ++z)
        for (uint32_t id : buckets_[Bucket(x, y, z)])
          if (accept(id) && stamps[id] != stamp) {
            stamps[id] = stamp;
            visit(id);
          }
}

template <class F>
void SpatialHash::Query(const Bounds& box, F&& visit) {
  VisitCandidates(Box::Of(box.Min(), box.Max()), [](uint32_t) { return true; }, visit);
}

template <class F>
void SpatialHash::QueryOverlapping(const Bounds& box, F&& visit) {
  const Box query = Box::Of(box.Min(), box.Max());
  const Box* boxes = boxes_.data();
  VisitCandidates(query, [&](uint32_t id) { return boxes[id].Intersects(query); }, visit);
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
  const Vector3 lo{extent_.lo[0], extent_.lo[1], extent_.lo[2]}, hi{extent_.hi[0], extent_.hi[1], extent_.hi[2]};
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
