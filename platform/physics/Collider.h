#pragma once
#include <cstdint>
#include <limits>

#include "platform/core/Behaviour.h"
#include "platform/math/Bounds.h"
#include "platform/physics/Geometry.h"

namespace Engine {

class PhysicsWorld;
class Rigidbody;
struct RaycastHit;

// A shape that takes part in physics: a trigger volume (reports overlaps, pushes
// nothing) or a solid surface (dynamic bodies collide with it). The shape follows the
// object's transform, scale included. It takes part while it is enabled and its object
// is active.
class Collider : public Behaviour {
 public:
  static constexpr uint32_t kNoSlot = std::numeric_limits<uint32_t>::max();

  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);

  // The body that moves this collider: the nearest enabled Rigidbody on this object or
  // an ancestor; none for a static collider.
  Rigidbody* AttachedRigidbody() const;

  // Surface response: friction coefficient (0 = ice) and bounciness (0 = no bounce, 1 =
  // elastic). Two surfaces in contact use the mean friction and the larger bounciness.
  float Friction() const { return friction_; }
  void SetFriction(float friction);
  float Bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);

  // The shape as it stands now in the world.
  WorldShape ComputeWorldShape() const;
  // World-space bounding box of the shape.
  Bounds GetBounds() const { return ComputeWorldShape().bounds; }
  // The point of the shape nearest to `position` (the position itself when inside).
  Vector3 ClosestPoint(const Vector3& position) const;
  // A ray against this collider alone (ignores enabled state and layers).
  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance) const;

  // Registered with the physics world (enabled and active).
  bool IsRegistered() const { return slot_ != kNoSlot; }

 protected:
  Collider() : Behaviour(false) {}
  void OnEnable() override;
  void OnDisable() override;
  // Subclasses call this when a shape property changes.
  void ShapeChanged();
  // The shape in the world, from the transform's matrix and rotation.
  virtual WorldShape BuildShape() const = 0;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  uint32_t slot_ = kNoSlot;
  bool isTrigger_ = false;
  float friction_ = 0.6f;
  float bounciness_ = 0.0f;
};

}  // namespace Engine
