#pragma once
#include "platform/math/Vector3.h"

namespace Engine {

class Collider;
class Rigidbody;

// What a ray hit: the collider, the point on its surface, the surface normal there and
// the distance from the ray's origin.
struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's attached body, if any
  Vector3 point{};
  Vector3 normal{};
  float distance = 0;
};

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

}  // namespace Engine
