// Scene queries: rays and overlap tests against every registered collider.
#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace Engine {

// A free slot has a null collider and is turned away first. The layer and trigger flag are the
// slot's own copies, so they are as fresh as the last sync. The trigger setting matters only for
// triggers: a solid collider that passes the mask is accepted whatever it says.
bool PhysicsWorld::QueryAccepts(const ColliderSlot& s, LayerMask mask, QueryTriggerInteraction triggers) const {
  if (!s.collider || !mask.Contains(s.layer)) return false;
  if (!s.trigger) return true;
  if (triggers == QueryTriggerInteraction::UseGlobal) return queriesHitTriggers_;
  return triggers == QueryTriggerInteraction::Collide;
}

// Leaves its answer in hits_ as slot numbers, not pointers. The four overlap methods share that
// scratch list, so each must copy out what it needs before another overlap query clears it.
void PhysicsWorld::CollectOverlaps(const WorldShape& query, LayerMask mask, QueryTriggerInteraction triggers) {
  SyncForQuery();
  hits_.clear();
  grid_.Query(query.bounds, [&](uint32_t id) {
    const ColliderSlot& s = colliders_[id];
    // The box test is the cheap filter ahead of the exact shape test.
    if (!QueryAccepts(s, mask, triggers) || !s.shape.bounds.Intersects(query.bounds)) return;
    if (Geometry::Overlaps(query, s.shape)) hits_.push_back(id);
  });
  // Creation order, independent of where things sit in the grid.
  std::sort(hits_.begin(), hits_.end(), [&](uint32_t x, uint32_t y) {
    // Slot numbers would not give creation order: TakeSlot hands out the slot freed last, so a
    // young collider can sit in a lower slot than an old one.
    return colliders_[x].collider->InstanceId() < colliders_[y].collider->InstanceId();
  });
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, LayerMask mask,
                                                   QueryTriggerInteraction triggers) {
  CollectOverlaps(WorldShape::Sphere(center, radius), mask, triggers);
  std::vector<Collider*> out;
  out.reserve(hits_.size());
  for (uint32_t id : hits_) out.push_back(colliders_[id].collider);
  return out;
}

int PhysicsWorld::OverlapSphere(const Vector3& center, float radius, std::span<Collider*> results, LayerMask mask,
                                QueryTriggerInteraction triggers) {
  CollectOverlaps(WorldShape::Sphere(center, radius), mask, triggers);
  // The cut comes after the sort, so a short span keeps the oldest colliders: with 5 hits and room
  // for 3, the 3 oldest are written and 3 is returned. A full span therefore does not tell whether
  // there were more hits.
  size_t n = std::min(results.size(), hits_.size());
  for (size_t i = 0; i < n; ++i) results[i] = colliders_[hits_[i]].collider;
  return static_cast<int>(n);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                const Quaternion& orientation, LayerMask mask,
                                                QueryTriggerInteraction triggers) {
  // Normalized here, so callers may pass a rotation that is not of unit length.
  CollectOverlaps(WorldShape::Box(center, halfExtents, orientation.Normalized()), mask, triggers);
  std::vector<Collider*> out;
  out.reserve(hits_.size());
  for (uint32_t id : hits_) out.push_back(colliders_[id].collider);
  return out;
}

int PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
                             const Quaternion& orientation, LayerMask mask, QueryTriggerInteraction triggers) {
  CollectOverlaps(WorldShape::Box(center, halfExtents, orientation.Normalized()), mask, triggers);
  size_t n = std::min(results.size(), hits_.size());
  for (size_t i = 0; i < n; ++i) results[i] = colliders_[hits_[i]].collider;
  return static_cast<int>(n);
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           LayerMask mask, QueryTriggerInteraction triggers) {
  // With a unit direction, distances are world units however long the caller's vector is: (0, 0,
  // 10) with a maxDistance of 5 reaches 5 units, not 50.
  Vector3 dir = direction.Normalized();
  // Written as a negated >= so that a NaN distance is refused too; zero and infinity pass.
  if (dir == Vector3::Zero() || !(maxDistance >= 0)) return false;
  SyncForQuery();
  int best = -1;
  float bestDistance = maxDistance;
  Vector3 bestNormal;
  grid_.QueryRay(origin, dir, maxDistance, [&](uint32_t id) {
    const ColliderSlot& s = colliders_[id];
    if (!QueryAccepts(s, mask, triggers)) return bestDistance;
    float d = 0;
    Vector3 n;
    // The limit shrinks with each nearer hit: after one at 12, later shapes are tested only up to
    // 12. The choice below counts on no hit lying beyond that limit, since its last test compares
    // age alone.
    if (!Geometry::Raycast(s.shape, origin, dir, bestDistance, d, n)) return bestDistance;
    // Equal distances go to the older collider, whatever order the cells gave.
    if (best < 0 || d < bestDistance ||
        s.collider->InstanceId() < colliders_[static_cast<size_t>(best)].collider->InstanceId()) {
      best = static_cast<int>(id);
      bestDistance = d;
      bestNormal = n;
    }
    return bestDistance;
  });
  // On a miss the caller's hit is left untouched.
  if (best < 0) return false;
  const ColliderSlot& s = colliders_[static_cast<size_t>(best)];
  hit.collider = s.collider;
  hit.rigidbody = s.body;
  hit.distance = bestDistance;
  hit.point = origin + dir * bestDistance;
  hit.normal = bestNormal;
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 LayerMask mask, QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> out;
  Vector3 dir = direction.Normalized();
  if (dir == Vector3::Zero() || !(maxDistance >= 0)) return out;
  SyncForQuery();
  // The limit stays at maxDistance here, since a near hit must not hide the ones behind it.
  grid_.QueryRay(origin, dir, maxDistance, [&](uint32_t id) {
    const ColliderSlot& s = colliders_[id];
    float d = 0;
    Vector3 n;
    if (QueryAccepts(s, mask, triggers) && Geometry::Raycast(s.shape, origin, dir, maxDistance, d, n))
      out.push_back({s.collider, s.body, origin + dir * d, n, d});
    return maxDistance;
  });
  std::sort(out.begin(), out.end(), [](const RaycastHit& x, const RaycastHit& y) {
    // Compared exactly, because a tolerance would not give std::sort a consistent order. The id
    // settles ties, so the result does not depend on the order in which the grid named the
    // colliders.
    if (x.distance != y.distance) return x.distance < y.distance;
    return x.collider->InstanceId() < y.collider->InstanceId();
  });
  return out;
}

}  // namespace Engine
