#include "game/truck/VirtualCameraManager.h"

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
