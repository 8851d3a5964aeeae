/*
 * Works out a virtual camera's pose in steps: the follow target gives a wanted position, damping
 * moves the object towards it, the aim is taken from there, and noise is added last. The object's
 * transform holds the damped pose and is the starting point of the next update, while the state
 * handed to the brain also carries the shake. Enabling the camera lists it in the camera system
 * and makes its next update snap.
 */
#include "platform/camera/VirtualCamera.h"

#include <cmath>

#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraNoise.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace Engine {

namespace {
uint64_t g_stamp = 0;

// Fraction of a gap closed in dt for a damping time (time to close ~95 %).
float DampFraction(float damping, float dt) {
  if (damping <= 1e-4f) return 1.0f;
  // Exponential decay makes the result independent of how time is cut into frames: dt equal to
  // damping closes 1 - e^-3, about 0.95, and two half steps close the same share.
  return 1.0f - std::exp(-3.0f * dt / damping);
}
}  // namespace

void VirtualCamera::SetPriority(int priority) {
  priority_ = priority;
  stamp_ = ++g_stamp;
}

void VirtualCamera::OnEnable() {
  stamp_ = ++g_stamp;
  snap_ = true;
  CameraSystem::Register(Runtime::Current().System<CameraSystem>().cameras, this);
}

void VirtualCamera::OnDisable() { CameraSystem::Unregister(Runtime::Current().System<CameraSystem>().cameras, this); }

// A null result is cached too, so cameras without noise also skip the lookup.
CameraNoise* VirtualCamera::Noise() const {
  // Looked up again only when some component somewhere was added, removed or destroyed.
  if (const uint64_t v = GameObject::ComponentsVersion(); noiseStamp_ != v) {
    noise_ = GetComponent<CameraNoise>();
    noiseStamp_ = v;
  }
  return noise_;
}

Vector3 VirtualCamera::DesiredPosition() const {
  Transform* f = follow_.Get();
  if (!f) return GetTransform()->Position();
  switch (binding_) {
    case FollowBinding::World: return f->Position() + followOffset_;
    case FollowBinding::LockToTarget: return f->Position() + f->Rotation() * followOffset_;
    case FollowBinding::LockToTargetWithWorldUp: {
      // Flattening the forward vector drops pitch and roll. A target facing straight up or down
      // leaves almost no direction to look along, so the offset then falls back to world axes.
      Vector3 fwd = Vector3::ProjectOnPlane(f->Forward(), Vector3::Up());
      Quaternion yaw = fwd.SqrMagnitude() > 1e-8f ? Quaternion::LookRotation(fwd) : Quaternion::Identity();
      return f->Position() + yaw * followOffset_;
    }
  }
  return f->Position();
}

void VirtualCamera::UpdateState(float dt) {
  Transform* t = GetTransform();
  Vector3 pos = DesiredPosition();
  // Without a follow target the wanted position is the object's own, so there is nothing to damp.
  if (!snap_ && follow_) pos = Vector3::LerpUnclamped(t->Position(), pos, DampFraction(positionDamping_, dt));
  Quaternion rot = t->Rotation();
  if (Transform* l = lookAt_.Get()) {
    Vector3 dir = l->Position() + lookAtOffset_ - pos;
    // A target practically at the camera's position gives no direction, so the old rotation is
    // kept.
    if (dir.SqrMagnitude() > 1e-8f) {
      Quaternion want = Quaternion::LookRotation(dir, Vector3::Up());
      rot = snap_ ? want : Quaternion::Slerp(rot, want, DampFraction(aimDamping_, dt));
    }
  }
  snap_ = false;
  // The virtual camera's own object carries the undisturbed pose; noise goes on the output.
  t->SetPositionAndRotation(pos, rot);
  state_.position = pos;
  state_.rotation = rot;
  state_.fieldOfView = fov_;
  if (CameraNoise* n = Noise(); n && IsActiveAndEnabled()) {
    n->Advance(dt);
    // A still noise adds nothing to the pose.
    if (n->AmplitudeGain() != 0.0f) {
      // The offset is turned by the rotation so that it shakes along the camera's own axes.
      state_.position = pos + rot * n->PositionOffset();
      state_.rotation = rot * Quaternion::Euler(n->RotationOffset());
    }
  }
}

void VirtualCamera::AdvanceNoise(float dt) {
  if (CameraNoise* n = Noise(); n && IsActiveAndEnabled()) n->Advance(dt);
}

}  // namespace Engine
