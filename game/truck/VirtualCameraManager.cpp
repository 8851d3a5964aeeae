#include "game/truck/VirtualCameraManager.h"

#include "game/world/SplineTransformUtil.h"
#include "game/world/Track.h"
#include "platform/core/Transform.h"
#include "platform/time/Time.h"

namespace Korvo::Blockhaul {

void VirtualCameraManager::Awake() {
  SingletonBehaviour<VirtualCameraManager>::Awake();
  _awoken = true;
  _current = _followCamera;
}

void VirtualCameraManager::SetCameras(Engine::VirtualCamera* success, Engine::VirtualCamera* follow,
                                      Engine::VirtualCamera* menu) {
  _successCamera = success;
  _followCamera = follow;
  _menuCamera = menu;
  if (_awoken && !_current) _current = _followCamera;
}

void VirtualCameraManager::SetCamera(Engine::VirtualCamera* camera) {
  if (Engine::VirtualCamera* live = _current.Get()) live->SetPriority(VIRTUAL_CAMERA_MIN_PRIORITY);
  if (camera) camera->SetPriority(VIRTUAL_CAMERA_LIVE_PRIORITY);
  _current = camera;
}

void VirtualCameraManager::FollowVehicle(Engine::Transform* followTarget) {
  Engine::VirtualCamera* follow = _followCamera.Get();
  if (!follow) return;
  follow->SetFollow(followTarget);
  follow->SetLookAt(followTarget);
  // A new truck stands somewhere else: no easing in from where the last one was.
  follow->ResetDamping();
}

void VirtualCameraManager::FrameFinish(const Track& track) {
  Engine::TargetGroup* group = _targetGroup.Get();
  Engine::VirtualCamera* success = _successCamera.Get();
  const Engine::Spline* spline = track.Spline();
  if (!group || !spline || spline->PointCount() < 2) return;
  const float distance = static_cast<float>(track.FinishStartDistance()) + kBuildingDistance;
  const PositionAndRotation site = SplineTransformUtil::GetPositionAndRotation(*spline, 0.0f, distance);
  group->GetTransform()->SetPositionAndRotation(site.position, site.rotation);
  if (!success) return;
  success->SetFollow(group->GetTransform());
  success->SetLookAt(group->GetTransform());
  success->ResetDamping();
}

void VirtualCameraManager::Shake(Engine::VirtualCamera* camera, float intensity, float time) {
  Engine::CameraNoise* noise = GetPerlin(camera);
  if (!noise) return;
  if (Engine::CameraNoise* previous = _perlin.Get(); previous && previous != noise) previous->SetAmplitudeGain(0.0f);
  noise->SetAmplitudeGain(intensity);
  _perlin = noise;
  _shakeTimer = time;
}

void VirtualCameraManager::Update() {
  Engine::CameraNoise* noise = _perlin.Get();
  if (!noise) return;
  // A shake asked for with no time left ends at the next frame rather than never.
  if (_shakeTimer > 0.0f) _shakeTimer -= Engine::Time::UnscaledDeltaTime();
  if (_shakeTimer <= 0.0f) {
    noise->SetAmplitudeGain(0.0f);
    _perlin.Reset();
  }
}

}  // namespace Korvo::Blockhaul
