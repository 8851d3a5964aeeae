/*
 * Keeps a rigid body's state between simulation steps and works out its moments of inertia. Pushes
 * and turns are not applied when asked for: they are summed in the pending fields, and moves are
 * stored as targets. Kinematic bodies drop pushes but still take moves. InertiaTensor caches the
 * moments that ComputedInertia derives from the colliders, and InverseInertiaWorld divides by them
 * to turn a world vector into an angular response.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace Engine {

namespace {
bool NonZero(const Vector3& v) { return v.x != 0 || v.y != 0 || v.z != 0; }
}  // namespace

void Rigidbody::SetMass(float mass) {
  mass_ = std::max(mass, 1e-7f);
  inertiaValid_ = false;  // the computed moments scale with the mass
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  // Pushes gathered under the old kind must not act under the new one, and a stale last position
  // would read as a jump. velocity_ is left alone here.
  ClearPending();
  hasLastPosition_ = false;
  kinematicVelocity_ = {};
  if (!kinematic) WakeUp();
  if (world_) world_->BodyKindChanged(*this);
}

void Rigidbody::SetVelocity(const Vector3& v) {
  velocity_ = v;
  if (NonZero(v)) WakeUp();
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
  angularVelocity_ = w;
  if (NonZero(w)) WakeUp();
}

// Negative values become zero. So does NaN, because std::max returns its first argument when the
// comparison fails; keep zero first.
void Rigidbody::SetDrag(float drag) { drag_ = std::max(0.0f, drag); }
void Rigidbody::SetAngularDrag(float drag) { angularDrag_ = std::max(0.0f, drag); }
void Rigidbody::SetMaxAngularVelocity(float w) { maxAngularVelocity_ = std::max(0.0f, w); }

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
  constraints_ = c;
  ApplyConstraints();
}

void Rigidbody::SetInertiaTensor(const Vector3& tensor) {
  inertiaOverride_ = {std::fabs(tensor.x), std::fabs(tensor.y), std::fabs(tensor.z)};
}

Vector3 Rigidbody::Position() const { return GetTransform()->Position(); }
Quaternion Rigidbody::Rotation() const { return GetTransform()->Rotation(); }

// Linear velocity plus spin cross the offset from the origin: a spin of 2 about y adds a speed of
// 2 at a point 1 unit along x. Kinematic bodies contribute their linear motion alone.
Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
  Vector3 v = isKinematic_ ? kinematicVelocity_ : velocity_;
  return v + Vector3::Cross(isKinematic_ ? Vector3::Zero() : angularVelocity_, worldPoint - Position());
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (isKinematic_ || !NonZero(force)) return;
  switch (mode) {
    // Mass divides now, so a later SetMass does not rescale what is already summed: a force of 10
    // on mass 2 stays 5.
    case ForceMode::Force: pendingAcceleration_ += force / mass_; break;
    case ForceMode::Acceleration: pendingAcceleration_ += force; break;
    case ForceMode::Impulse: pendingVelocityChange_ += force / mass_; break;
    case ForceMode::VelocityChange: pendingVelocityChange_ += force; break;
  }
  WakeUp();
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) { AddForce(Rotation() * force, mode); }

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (isKinematic_ || !NonZero(torque)) return;
  switch (mode) {
    // Stored undivided, unlike forces: the moments differ per axis and turn with the body, so one
    // division by a scalar would not do.
    case ForceMode::Force: pendingTorque_ += torque; break;
    case ForceMode::Acceleration: pendingAngularAcceleration_ += torque; break;
    case ForceMode::Impulse: pendingAngularImpulse_ += torque; break;
    case ForceMode::VelocityChange: pendingAngularVelocityChange_ += torque; break;
  }
  WakeUp();
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
  AddForce(force, mode);
  AddTorque(Vector3::Cross(position - Position(), force), mode);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
  Vector3 p = Position();
  float distance = Vector3::Distance(p, position);
  // A radius of zero or less means no limit and no falloff. Otherwise force 100 with radius 10 at
  // distance 4 has a falloff of 0.6 and pushes with 60.
  if (radius > 0 && distance > radius) return;
  float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
  Vector3 dir = (p - (position - Vector3::Up() * upwardsModifier)).Normalized();
  // A body exactly at the lowered point has no direction away from it, and without this it would
  // get no push.
  if (dir == Vector3::Zero()) dir = Vector3::Up();
  AddForce(dir * (force * falloff), mode);
}

void Rigidbody::MovePosition(const Vector3& position) {
  movePosition_ = position;
  hasMovePosition_ = true;
  WakeUp();
  if (world_) world_->BodyMoveQueued(*this);
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
  moveRotation_ = rotation.Normalized();
  hasMoveRotation_ = true;
  WakeUp();
  if (world_) world_->BodyMoveQueued(*this);
}

void Rigidbody::Sleep() {
  sleeping_ = true;
  sleepTimer_ = 0;
  velocity_ = {};
  angularVelocity_ = {};
  // Pushes summed before sleeping are dropped so that they do not act on waking. Queued moves are
  // kept.
  ClearPending();
}

void Rigidbody::WakeUp() {
  sleeping_ = false;
  sleepTimer_ = 0;
}

void Rigidbody::OnEnable() { Runtime::Current().System<PhysicsWorld>().Register(*this); }

void Rigidbody::OnDisable() {
  if (world_) world_->Unregister(*this);
}

void Rigidbody::ClearPending() {
  pendingAcceleration_ = pendingVelocityChange_ = {};
  pendingTorque_ = pendingAngularImpulse_ = pendingAngularAcceleration_ = pendingAngularVelocityChange_ = {};
}

void Rigidbody::ApplyConstraints() {
  using C = RigidbodyConstraints;
  if (HasFlag(constraints_, C::FreezePositionX)) velocity_.x = 0;
  if (HasFlag(constraints_, C::FreezePositionY)) velocity_.y = 0;
  if (HasFlag(constraints_, C::FreezePositionZ)) velocity_.z = 0;
  if (HasFlag(constraints_, C::FreezeRotationX)) angularVelocity_.x = 0;
  if (HasFlag(constraints_, C::FreezeRotationY)) angularVelocity_.y = 0;
  if (HasFlag(constraints_, C::FreezeRotationZ)) angularVelocity_.z = 0;
}

Vector3 Rigidbody::InertiaTensor() const {
  if (NonZero(inertiaOverride_)) return inertiaOverride_;
  // Outside a world nothing reports collider changes, so nothing is kept.
  const Vector3 scale = GetTransform()->LocalScale();
  if (world_ && inertiaValid_ && scale == inertiaScale_) return inertiaCache_;
  static constexpr float kMinimum = 1e-7f;
  const auto floored = [](const Vector3& i) {
    return Vector3{std::max(i.x, kMinimum), std::max(i.y, kMinimum), std::max(i.z, kMinimum)};
  };
  const bool uniform = scale.x == scale.y && scale.x == scale.z;
  if (world_ && inertiaValid_ && uniform && inertiaBaseScale_ != 0) {
    // Moments go with the square of the extents: from scale 2 to 1 the ratio is 0.5 and they drop
    // to a quarter. The ratio is taken from the base, not the last result, so rounding does not
    // build up over many small rescales.
    const float ratio = scale.x / inertiaBaseScale_;
    inertiaCache_ = floored(inertiaBase_ * (ratio * ratio));
  } else {
    bool followsScale = false;
    inertiaBase_ = ComputedInertia(&followsScale);
    // Zero turns the shortcut off: the fallback sphere does not follow the scale, and an uneven
    // scale has no single ratio.
    inertiaBaseScale_ = followsScale && uniform && std::isfinite(scale.x) ? scale.x : 0.0f;
    // The base is kept without the floor, since a floored value would no longer scale with the
    // ratio.
    inertiaCache_ = floored(inertiaBase_);
  }
  inertiaScale_ = scale;
  inertiaValid_ = world_ != nullptr;
  return inertiaCache_;
}

Vector3 Rigidbody::ComputedInertia(bool* followsScale) const {
  // The colliders' extent in the body's frame, as one solid box (a lone sphere keeps
  // the sphere's moments). Offsets from the origin add by the parallel-axis rule.
  const Transform* t = GetTransform();
  Quaternion inv = Quaternion::Inverse(t->Rotation());
  Vector3 origin = t->Position();
  bool any = false, sphereOnly = true;
  Vector3 lo{}, hi{};
  float sphereRadius = 0;
  // The world knows which colliders are this body's; without it, walk the hierarchy.
  std::vector<Collider*> walked;
  const std::vector<Collider*>* colliders = world_ ? world_->CollidersOf(*this) : nullptr;
  if (!colliders) {
    for (Collider* c : GetComponentsInChildren<Collider>())
      if (c->Enabled() && c->AttachedRigidbody() == this) walked.push_back(c);
    colliders = &walked;
  }
  // Triggers count only when the first pass found no solid collider.
  for (int pass = 0; pass < 2 && !any; ++pass) {
    for (Collider* c : *colliders) {
      if (pass == 0 && c->IsTrigger()) continue;
      WorldShape s = c->ComputeWorldShape();
      Vector3 center = inv * (s.center - origin);
      Vector3 e;
      if (s.kind == WorldShape::Kind::Sphere) {
        e = {s.radius, s.radius, s.radius};
        sphereRadius = s.radius;
      } else {
        sphereOnly = false;
        Vector3 a[3] = {inv * s.axis[0], inv * s.axis[1], inv * s.axis[2]};
        // Half extent of the turned shape along body axis k: a square with halves of 1 turned by
        // 45 degrees reaches about 1.41.
        for (int k = 0; k < 3; ++k)
          e[k] = s.half.x * std::fabs(a[0][k]) + s.half.y * std::fabs(a[1][k]) + s.half.z * std::fabs(a[2][k]);
      }
      if (!any) {
        lo = center - e;
        hi = center + e;
      } else {
        sphereOnly = false;  // several shapes: treat as a box
        lo = Vector3::Min(lo, center - e);
        hi = Vector3::Max(hi, center + e);
      }
      any = true;
    }
  }
  *followsScale = any;
  if (!any) {
    float i = 0.4f * mass_ * 0.25f;  // a sphere of radius 0.5
    return {i, i, i};
  }
  Vector3 c = (lo + hi) * 0.5f;
  Vector3 e = (hi - lo) * 0.5f;
  Vector3 inertia;
  if (sphereOnly) {
    float i = 0.4f * mass_ * sphereRadius * sphereRadius;
    inertia = {i, i, i};
  } else {
    // Solid box from half extents: mass 3 with halves 1, 2 and 3 gives 4 + 9 = 13 about x.
    inertia = {mass_ / 3.0f * (e.y * e.y + e.z * e.z), mass_ / 3.0f * (e.x * e.x + e.z * e.z),
               mass_ / 3.0f * (e.x * e.x + e.y * e.y)};
  }
  // Moves the moments from the shape's centre to the body's origin: mass 3 centred 2 units along x
  // adds 12 about y and z and nothing about x.
  inertia += Vector3(c.y * c.y + c.z * c.z, c.x * c.x + c.z * c.z, c.x * c.x + c.y * c.y) * mass_;
  return inertia;
}

// Divides in the body's frame, where the moments lie along the axes, then turns the result back to
// world space.
Vector3 Rigidbody::InverseInertiaWorld(const Quaternion& rotation, const Vector3& v) const {
  Vector3 inertia = InertiaTensor();
  Vector3 local = Quaternion::Inverse(rotation) * v;
  local = {local.x / inertia.x, local.y / inertia.y, local.z / inertia.z};
  Vector3 w = rotation * local;
  using C = RigidbodyConstraints;
  // The frozen axes are world axes, so they are cleared after turning back; done earlier, a tilted
  // body would lose spin about the wrong axes.
  if (HasFlag(constraints_, C::FreezeRotationX)) w.x = 0;
  if (HasFlag(constraints_, C::FreezeRotationY)) w.y = 0;
  if (HasFlag(constraints_, C::FreezeRotationZ)) w.z = 0;
  return w;
}

}  // namespace Engine
