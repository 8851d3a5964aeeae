#pragma once
#include "framework/SingletonBehaviour.h"
#include "platform/camera/CameraNoise.h"
#include "platform/camera/TargetGroup.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Ref.h"

namespace Engine {
class Spline;
}  // namespace Engine

namespace Korvo::Blockhaul {

// Chooses which of the menu, follow and success cameras is live, by priority, and shakes
// a camera through its noise for a while of real time.
class VirtualCameraManager : public SingletonBehaviour<VirtualCameraManager> {
 public:
  // The real camera and the three views the game switches between: the menu's view of
  // the road's start, the run's follow view and the finish's view. Each view can shake.
  // The priorities are explicit: the follow view is live when the scene starts (the level
  // then asks for the menu's), and only the live view ever stands at the top priority.
  static VirtualCameraManager* CreateDefault();

  static constexpr int VIRTUAL_CAMERA_MIN_PRIORITY = 9;
  static constexpr int VIRTUAL_CAMERA_LIVE_PRIORITY = 10;

  Engine::VirtualCamera* SuccessCamera() const { return _successCamera.Get(); }
  Engine::VirtualCamera* FollowCamera() const { return _followCamera.Get(); }
  Engine::VirtualCamera* MenuCamera() const { return _menuCamera.Get(); }
  Engine::TargetGroup* TargetGroup() const { return _targetGroup.Get(); }
  // The scene sets these. Until the manager is created the follow camera counts as live;
  // set later, it becomes live when no camera is yet.
  void SetCameras(Engine::VirtualCamera* success, Engine::VirtualCamera* follow, Engine::VirtualCamera* menu);
  void SetTargetGroup(Engine::TargetGroup* group) { _targetGroup = group; }

  Engine::VirtualCamera* Current() const { return _current.Get(); }

  // The run's view: the follow camera follows and aims at the truck's follow target.
  void FollowVehicle(Engine::Transform* followTarget);
  // The finish's view: the target group stands where the building rises, a little past
  // the start of the finish stretch and facing along the road, and the success camera
  // follows and aims at it, so the stopped truck, the finish and the building site share
  // the frame. A building site may add its own framing points to the group later.
  // `finishStartDistance` is where the finish stretch of the road `spline` begins.
  void FrameFinish(const Engine::Spline* spline, double finishStartDistance);
  // How far past the start of the finish stretch the building rises.
  static constexpr float kBuildingDistance = 20.0f;

  void Menu() { SetCamera(_menuCamera.Get()); }
  void Follow() { SetCamera(_followCamera.Get()); }
  void Success() { SetCamera(_successCamera.Get()); }
  // The live camera drops to the lowest priority, `camera` rises above it and is live.
  void SetCamera(Engine::VirtualCamera* camera);

  void Shake(float intensity = 1.0f, float time = 0.4f) { Shake(_current.Get(), intensity, time); }
  void ShakeFollow(float intensity = 1.0f, float time = 0.4f) { Shake(_followCamera.Get(), intensity, time); }
  // A new shake replaces the one in progress (a shake of another camera is stilled).
  void Shake(Engine::VirtualCamera* camera, float intensity, float time);
  static Engine::CameraNoise* GetPerlin(Engine::VirtualCamera* camera) { return camera ? camera->Noise() : nullptr; }

  float ShakeTimer() const { return _shakeTimer; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  Engine::Ref<Engine::VirtualCamera> _successCamera;
  Engine::Ref<Engine::VirtualCamera> _followCamera;
  Engine::Ref<Engine::VirtualCamera> _menuCamera;
  Engine::Ref<Engine::TargetGroup> _targetGroup;
  Engine::Ref<Engine::VirtualCamera> _current;
  float _shakeTimer = 0.0f;
  Engine::Ref<Engine::CameraNoise> _perlin;
  bool _awoken = false;
};

}  // namespace Korvo::Blockhaul
