/*
 * Ties a collider's lifetime and settings to the physics world and answers queries against its
 * shape. Enabling registers it with the PhysicsWorld system, and shape or trigger changes are
 * passed on through ShapeChanged. ClosestPoint and Raycast ask for the world shape on every call,
 * so they follow the current transform.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"

namespace Engine {

void Collider::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetFriction(float friction) { friction_ = std::max(0.0f, friction); }

void Collider::SetBounciness(float bounciness) { bounciness_ = std::clamp(bounciness, 0.0f, 1.0f); }

Rigidbody* Collider::AttachedRigidbody() const {
  // Starts at this object and climbs, so the nearest body wins; disabled bodies and those awaiting
  // destruction are passed over.
  for (Transform* t = GetTransform(); t; t = t->Parent())
    for (auto& c : t->GetGameObject()->Components())
      if (auto* rb = ComponentCast<Rigidbody>(c.get()); rb && rb->Enabled() && !rb->IsDestroyPending()) return rb;
  return nullptr;
}

WorldShape Collider::ComputeWorldShape() const { return BuildShape(); }

Vector3 Collider::ClosestPoint(const Vector3& position) const {
  return Geometry::ClosestPoint(ComputeWorldShape(), position);
}

bool Collider::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance) const {
  // A unit direction makes distance and maxDistance world lengths. A zero direction is a miss, and
  // hit is written only on success.
  Vector3 dir = direction.Normalized();
  if (dir == Vector3::Zero()) return false;
  float distance = 0;
  Vector3 normal;
  if (!Geometry::Raycast(ComputeWorldShape(), origin, dir, maxDistance, distance, normal)) return false;
  hit.collider = const_cast<Collider*>(this);
  hit.rigidbody = AttachedRigidbody();
  hit.distance = distance;
  hit.point = origin + dir * distance;
  hit.normal = normal;
  return true;
}

void Collider::OnEnable() { Runtime::Current().System<PhysicsWorld>().Register(*this); }

void Collider::OnDisable() {
  if (world_) world_->Unregister(*this);
}

void Collider::ShapeChanged() {
  // world_ starts null, so properties can be set before registration.
  if (world_) world_->MarkShapeChanged(*this);
}

}  // namespace Engine
