#pragma once
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace Engine {

class CameraNoise;

// How a virtual camera's follow offset is read.
enum class FollowBinding {
  World,                   // offset in world axes
  LockToTarget,            // offset in the target's axes
  LockToTargetWithWorldUp  // offset in the target's axes, but the target's yaw only
};

// The pose and lens a virtual camera wants this frame.
struct CameraState {
  Vector3 position;
  Quaternion rotation;
  float fieldOfView = 60.0f;
};

// A camera placement the real camera can take: it follows a target at an offset and aims
// at another, each with damping. The camera brain shows the enabled virtual camera of the
// highest priority and blends when that changes.
class VirtualCamera : public Behaviour {
 public:
  VirtualCamera() : Behaviour(false) {}

  int Priority() const { return priority_; }
  // Raising or setting a priority also makes this the most recent camera at that priority
  // (ties go to the most recent).
  void SetPriority(int priority);
  uint64_t PriorityStamp() const { return stamp_; }

  Transform* Follow() const { return follow_.Get(); }
  void SetFollow(Transform* t) { follow_ = t; }
  Transform* LookAt() const { return lookAt_.Get(); }
  void SetLookAt(Transform* t) { lookAt_ = t; }

  Vector3 FollowOffset() const { return followOffset_; }
  void SetFollowOffset(const Vector3& o) { followOffset_ = o; }
  FollowBinding Binding() const { return binding_; }
  void SetBinding(FollowBinding b) { binding_ = b; }
  // Seconds to close most of a gap (0 = rigid).
  float PositionDamping() const { return positionDamping_; }
  void SetPositionDamping(float s) { positionDamping_ = s; }
  Vector3 LookAtOffset() const { return lookAtOffset_; }
  void SetLookAtOffset(const Vector3& o) { lookAtOffset_ = o; }
  float AimDamping() const { return aimDamping_; }
  void SetAimDamping(float s) { aimDamping_ = s; }
  float FieldOfView() const { return fov_; }
  void SetFieldOfView(float f) { fov_ = f; }

  CameraNoise* Noise() const;

  // Advances damping and computes the state for this frame (the brain calls it for the
  // live camera only).
  void UpdateState(float dt);
  // What a camera that is not live keeps up meanwhile: its shake's clock.
  void AdvanceNoise(float dt);
  const CameraState& State() const { return state_; }
  // Snap to the targets without damping on the next update (when a camera goes live).
  void ResetDamping() { snap_ = true; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Vector3 DesiredPosition() const;
  int priority_ = 10;
  uint64_t stamp_ = 0;
  Ref<Transform> follow_;
  Ref<Transform> lookAt_;
  Vector3 followOffset_{0, 5, -10};
  FollowBinding binding_ = FollowBinding::LockToTargetWithWorldUp;
  float positionDamping_ = 0.0f;
  Vector3 lookAtOffset_{};
  float aimDamping_ = 0.0f;
  float fov_ = 60.0f;
  CameraState state_;
  bool snap_ = true;
  mutable CameraNoise* noise_ = nullptr;  // Noise() as of noiseStamp_
  mutable uint64_t noiseStamp_ = 0;
};

}  // namespace Engine
