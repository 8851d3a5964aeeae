/*
 * Forwards queries to the current runtime's physics world and reduces two of them to a plain yes
 * or no.
 */
#include "platform/physics/Physics.h"

namespace Engine {

PhysicsWorld& Physics::World() { return Runtime::Current().System<PhysicsWorld>(); }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction triggers) {
  RaycastHit hit;
  return World().Raycast(origin, direction, hit, maxDistance, mask, triggers);
}

bool Physics::CheckSphere(const Vector3& center, float radius, LayerMask mask, QueryTriggerInteraction triggers) {
  // One collider is enough for the answer, so a single pointer serves as the whole buffer.
  Collider* first = nullptr;
  return World().OverlapSphere(center, radius, std::span<Collider*>(&first, 1), mask, triggers) > 0;
}

}  // namespace Engine
