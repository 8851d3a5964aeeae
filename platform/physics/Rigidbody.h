#pragma once
#include <cstdint>
#include <limits>

#include "platform/core/Behaviour.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace Engine {

class PhysicsWorld;

// How AddForce/AddTorque treat their vector: a force applied over the next step (mass
// divides), an acceleration (mass ignored), an instant impulse (mass divides) or an
// instant change of velocity (mass ignored).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Axes a body may not move along or turn about (world axes).
enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6),
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) == static_cast<uint32_t>(flag);
}

// A body moved by the physics world. Dynamic bodies integrate forces and gravity each
// fixed step and collide with solid colliders; kinematic bodies are moved only by code
// (their transform or MovePosition/MoveRotation) and are not moved by forces, gravity or
// contacts, but they still push dynamic bodies and report triggers. The body's colliders
// are those on its object and on children without a body of their own. The transform's
// origin is the centre of mass. A disabled Rigidbody is left out of the simulation.
class Rigidbody : public Behaviour {
 public:
  Rigidbody() : Behaviour(false) {}

  float Mass() const { return mass_; }
  void SetMass(float mass);
  bool IsKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool use) { useGravity_ = use; }

  // World units per second.
  Vector3 Velocity() const { return velocity_; }
  void SetVelocity(const Vector3& v);
  // Radians per second about each world axis.
  Vector3 AngularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(const Vector3& w);
  // Linear and angular damping per second.
  float Drag() const { return drag_; }
  void SetDrag(float drag);
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  // Spin is capped so that huge torques on small bodies stay watchable.
  float MaxAngularVelocity() const { return maxAngularVelocity_; }
  void SetMaxAngularVelocity(float w);
  RigidbodyConstraints Constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints c);

  // Principal moments of inertia about the local axes; computed from the colliders
  // unless set. Setting a zero vector returns to the computed value.
  Vector3 InertiaTensor() const;
  void SetInertiaTensor(const Vector3& tensor);

  Vector3 Position() const;
  Quaternion Rotation() const;
  // Velocity of a world point fixed to the body.
  Vector3 GetPointVelocity(const Vector3& worldPoint) const;

  // Forces act at the next fixed step; impulses and velocity changes likewise add to
  // the velocity at the next step. Forces on a kinematic body do nothing.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
  // A push away from `position` falling off linearly to nothing at `radius`; the
  // direction is taken from a point `upwardsModifier` below the explosion, which lifts.
  void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  // The body is placed there at the next fixed step (kinematic bodies are moved this way).
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

  bool IsSleeping() const { return sleeping_; }
  // Stops simulating the body (velocity zeroed) until something wakes it.
  void Sleep();
  void WakeUp();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class PhysicsSolver;
  static constexpr uint32_t kNoSlot = std::numeric_limits<uint32_t>::max();
  bool Simulated() const { return slot_ != kNoSlot && !isKinematic_; }
  Vector3 InverseInertiaWorld(const Quaternion& rotation, const Vector3& v) const;
  // Unclamped moments (before the small floor that keeps them invertible); *followsScale
  // says whether they come from the colliders, and so scale with the body.
  Vector3 ComputedInertia(bool* followsScale) const;
  void InvalidateInertia() { inertiaValid_ = false; }
  void ApplyConstraints();
  void ClearPending();

  PhysicsWorld* world_ = nullptr;
  uint32_t slot_ = kNoSlot;

  float mass_ = 1.0f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  Vector3 velocity_{};
  Vector3 angularVelocity_{};
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  float maxAngularVelocity_ = 7.0f;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  Vector3 inertiaOverride_{};
  // The computed moments, valid until a collider of this body comes, goes or changes
  // shape (the world says so), the mass changes, or the body is scaled. A uniform
  // rescale (a shrinking fragment) scales every extent and offset alike, so the
  // moments follow from the ones worked out at inertiaBaseScale_ times the square of
  // the ratio, without walking the colliders again.
  mutable Vector3 inertiaCache_{};
  mutable Vector3 inertiaScale_{};
  mutable Vector3 inertiaBase_{};
  mutable float inertiaBaseScale_ = 0;  // 0: no base to rescale from
  mutable bool inertiaValid_ = false;

  // Accumulated until the next step.
  Vector3 pendingAcceleration_{};
  Vector3 pendingVelocityChange_{};
  Vector3 pendingTorque_{};           // world torque (force mode)
  Vector3 pendingAngularImpulse_{};   // world angular impulse
  Vector3 pendingAngularAcceleration_{};
  Vector3 pendingAngularVelocityChange_{};
  bool hasMovePosition_ = false;
  bool hasMoveRotation_ = false;
  Vector3 movePosition_{};
  Quaternion moveRotation_{};

  bool sleeping_ = false;
  float sleepTimer_ = 0;
  uint64_t writtenVersion_ = 0;    // transform version after the world last wrote it
  Vector3 lastPosition_{};         // for the velocity of kinematic bodies
  Vector3 kinematicVelocity_{};
  bool hasLastPosition_ = false;
};

}  // namespace Engine
