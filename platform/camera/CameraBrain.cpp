#include "platform/camera/CameraBrain.h"

#include "platform/camera/TargetGroup.h"
#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"

namespace Engine {

VirtualCamera* CameraBrain::ChooseLive() const {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* v : Runtime::Current().System<CameraSystem>().cameras) {
    if (!v->IsActiveAndEnabled()) continue;
    if (!best || v->Priority() > best->Priority() ||
        (v->Priority() == best->Priority() && v->PriorityStamp() > best->PriorityStamp()))
      best = v;
  }
  return best;
}

void CameraBrain::ManualUpdate(float dt) {
  VirtualCamera* chosen = ChooseLive();
  if (chosen != live_.Get()) {
    if (live_ && blendTime_ > 0.0f) {
      blendFrom_ = output_;
      blendElapsed_ = 0.0f;
    } else {
      blendFrom_.reset();
    }
    if (chosen) chosen->ResetDamping();
    live_ = chosen;
  }
  auto& sys = Runtime::Current().System<CameraSystem>();
  for (TargetGroup* g : sys.groups) g->UpdateCentre();
  // Only the live camera's pose is shown: a blend starts from the last output, and a
  // camera going live snaps to its targets, so the others only keep their shake clocks
  // running (a shake asked of a waiting camera is in phase when it goes live).
  VirtualCamera* live = live_.Get();
  for (VirtualCamera* v : sys.cameras) {
    if (v == live) v->UpdateState(dt);
    else v->AdvanceNoise(dt);
  }
  if (!live) return;
  CameraState target = live->State();
  if (blendFrom_) {
    blendElapsed_ += dt;
    float t = Mathf::Clamp01(blendElapsed_ / blendTime_);
    float e = t * t * (3.0f - 2.0f * t);
    output_.position = Vector3::Lerp(blendFrom_->position, target.position, e);
    output_.rotation = Quaternion::Slerp(blendFrom_->rotation, target.rotation, e);
    output_.fieldOfView = Mathf::Lerp(blendFrom_->fieldOfView, target.fieldOfView, e);
    if (t >= 1.0f) blendFrom_.reset();
  } else {
    output_ = target;
  }
  GetTransform()->SetPositionAndRotation(output_.position, output_.rotation);
  if (Camera* cam = GetComponent<Camera>()) cam->SetFieldOfView(output_.fieldOfView);
}

void CameraBrain::OnEnable() { CameraSystem::Register(Runtime::Current().System<CameraSystem>().brains, this); }
void CameraBrain::OnDisable() { CameraSystem::Unregister(Runtime::Current().System<CameraSystem>().brains, this); }

void CameraSystem::OnLateFrame() {
  for (size_t i = 0; i < brains.size(); ++i) {
    CameraBrain* b = brains[i];
    b->ManualUpdate(b->IgnoreTimeScale() ? Time::UnscaledDeltaTime() : Time::DeltaTime());
  }
}

}  // namespace Engine
