/*
 * Keeps the grid's id lists in step with the boxes. Update stores an id's box, and only when its
 * cells differ does it unlink the id from the old cells and link it to the new ones. Both walk the
 * range kept in the id's entry, so that range may change only while the id is in no list. Linking
 * also widens the extent.
 */
#include "platform/physics/SpatialHash.h"

#include <stdexcept>

namespace Engine {

namespace {

// Gives 1 for 0. A count of 3000 becomes 4096, whose mask 4095 picks a bucket with a single AND.
uint32_t RoundUpPowerOfTwo(uint32_t v) {
  uint32_t p = 1;
  while (p < v) p <<= 1;
  return p;
}
}  // namespace

SpatialHash::SpatialHash(float cellSize, uint32_t bucketCount)
    : cellSize_(cellSize), invCellSize_(1.0f / cellSize), bucketMask_(RoundUpPowerOfTwo(bucketCount) - 1),
      buckets_(RoundUpPowerOfTwo(bucketCount)) {
  // Written as a negation so that NaN is refused too.
  if (!(cellSize > 0)) throw std::invalid_argument("SpatialHash cell size must be positive.");
}

void SpatialHash::SetCellSize(float cellSize) {
  if (!(cellSize > 0)) throw std::invalid_argument("SpatialHash cell size must be positive.");
  cellSize_ = cellSize;
  invCellSize_ = 1.0f / cellSize;
  for (auto& b : buckets_) b.clear();
  oversized_.clear();
  // The extent otherwise only grows, so this rebuild is where removed ids stop counting in it.
  hasExtent_ = false;
  for (uint32_t id = 0; id < entries_.size(); ++id) {
    Entry& e = entries_[id];
    if (!e.present) continue;
    e.range = RangeOf(boxes_[id]);
    e.oversized = e.range.Count() > kMaxCellsPerId;
    Link(id, e);
  }
}

void SpatialHash::GrowExtent(const Box& box) {
  if (!hasExtent_) {
    extent_ = box;
    hasExtent_ = true;
    return;
  }
  // NaN corners leave the extent as it is.
#if defined(__SSE__)
  extent_.lo = _mm_min_ps(box.lo, extent_.lo);
  // The extent goes second because these instructions return their second operand when either is
  // NaN.
  extent_.hi = _mm_max_ps(box.hi, extent_.hi);
#else
  for (int k = 0; k < 3; ++k) {
    extent_.lo[k] = std::min(extent_.lo[k], box.lo[k]);
    extent_.hi[k] = std::max(extent_.hi[k], box.hi[k]);
  }
#endif
}

uint32_t SpatialHash::Bucket(int32_t x, int32_t y, int32_t z) const {
  uint32_t h = (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(y) * 19349663u) ^
               (static_cast<uint32_t>(z) * 83492791u);
  return h & bucketMask_;
}

uint32_t SpatialHash::NextStamp() {
  if (++stamp_ == 0) {  // wrapped: forget every old mark
    std::fill(stamps_.begin(), stamps_.end(), 0u);
    // Zero stays the mark of an id not yet visited, so stamps restart at 1.
    stamp_ = 1;
  }
  return stamp_;
}

void SpatialHash::Link(uint32_t id, const Entry& e) {
  GrowExtent(boxes_[id]);
  if (e.oversized) {
    oversized_.push_back(id);
    return;
  }
  const CellRange& r = e.range;
  // Two cells of one id may share a bucket, which then lists it twice; Unlink removes one copy per
  // cell, so the counts match.
  for (int32_t x = r.x0; x <= r.x1; ++x)
    for (int32_t y = r.y0; y <= r.y1; ++y)
      for (int32_t z = r.z0; z <= r.z1; ++z) buckets_[Bucket(x, y, z)].push_back(id);
}

void SpatialHash::Unlink(uint32_t id, const Entry& e) {
  auto drop = [id](std::vector<uint32_t>& list) {
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i] == id) {
        list[i] = list.back();
        list.pop_back();
        return;
      }
  };
  if (e.oversized) {
    drop(oversized_);
    return;
  }
  const CellRange& r = e.range;
  for (int32_t x = r.x0; x <= r.x1; ++x)
    for (int32_t y = r.y0; y <= r.y1; ++y)
      for (int32_t z = r.z0; z <= r.z1; ++z) drop(buckets_[Bucket(x, y, z)]);
}

void SpatialHash::Insert(uint32_t id, const Bounds& bounds) { Update(id, bounds); }

void SpatialHash::Update(uint32_t id, const Bounds& bounds) {
  if (id >= entries_.size()) {
    entries_.resize(id + 1);
    boxes_.resize(id + 1);
    stamps_.resize(id + 1, 0u);
  }
  const Box& box = boxes_[id] = Box::Of(bounds.Min(), bounds.Max());
  Entry& e = entries_[id];
  const CellRange range = RangeOf(box);
  if (e.present && range == e.range) {
    // Same cells: only the box (kept above) and the extent change.
    GrowExtent(box);
    return;
  }
  if (e.present) Unlink(id, e);
  e.present = true;
  e.range = range;
  e.oversized = range.Count() > kMaxCellsPerId;
  Link(id, e);
}

void SpatialHash::Remove(uint32_t id) {
  if (!Contains(id)) return;
  Entry& e = entries_[id];
  Unlink(id, e);
  // The box and range stay behind in the arrays; present alone says whether they count.
  e.present = false;
}

}  // namespace Engine
