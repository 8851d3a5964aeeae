/*
 * Gives game code one-line calls into physics. Queries and world settings go through World(),
 * which looks up the current runtime's world on each call, and arguments are passed on unchanged.
 * Gravity and the trigger setting therefore belong to one world, while layer pairs go to the
 * process-wide PhysicsLayers matrix and affect whichever world is current.
 */
#pragma once
#include <span>
#include <vector>

#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"

namespace Engine {

class Collider;

// Static access to the current runtime's physics world, for game code.
class Physics {
 public:
  static constexpr float kInfinity = PhysicsWorld::kInfinity;

  // The reference is to a system of the current runtime, so don't keep it beyond that runtime.
  static PhysicsWorld& World();

  static Vector3 Gravity() { return World().Gravity(); }
  static void SetGravity(const Vector3& gravity) { World().SetGravity(gravity); }
  static bool QueriesHitTriggers() { return World().QueriesHitTriggers(); }
  static void SetQueriesHitTriggers(bool hit) { World().SetQueriesHitTriggers(hit); }

  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                      LayerMask mask = LayerMask::Everything(),
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // The overload without a hit runs this same world query and drops the details.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                      LayerMask mask = LayerMask::Everything(),
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
    return World().Raycast(origin, direction, hit, maxDistance, mask, triggers);
  }
  static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance = kInfinity, LayerMask mask = LayerMask::Everything(),
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
    return World().RaycastAll(origin, direction, maxDistance, mask, triggers);
  }
  static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                              LayerMask mask = LayerMask::Everything(),
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
    return World().OverlapSphere(center, radius, mask, triggers);
  }
  // The caller provides the storage; passing the span selects the world's buffer overload rather
  // than the one that returns a vector.
  static int OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results,
                                   LayerMask mask = LayerMask::Everything(),
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
    return World().OverlapSphere(center, radius, results, mask, triggers);
  }
  static std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation = Quaternion::Identity(),
                                           LayerMask mask = LayerMask::Everything(),
                                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
    return World().OverlapBox(center, halfExtents, orientation, mask, triggers);
  }
  // The buffer comes before orientation here, so a call that only wants to set a mask must still
  // pass an orientation first.
  static int OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
                                const Quaternion& orientation = Quaternion::Identity(),
                                LayerMask mask = LayerMask::Everything(),
                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
    return World().OverlapBox(center, halfExtents, results, orientation, mask, triggers);
  }
  static bool CheckSphere(const Vector3& center, float radius, LayerMask mask = LayerMask::Everything(),
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Clears or sets the pair in both directions and throws std::out_of_range unless both layers are
  // in 0..31.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true) {
    PhysicsLayers::IgnoreLayerCollision(layer1, layer2, ignore);
  }
  // Unlike the setter this never throws: a layer outside 0..31 collides with nothing, so it reads
  // as ignored.
  static bool GetIgnoreLayerCollision(int layer1, int layer2) { return !PhysicsLayers::Collides(layer1, layer2); }

  // Brings changed colliders' shapes and broad-phase entries up to date without a step; trigger
  // pairs and their callbacks are left to Simulate.
  static void SyncTransforms() { World().SyncTransforms(); }
};

}  // namespace Engine
