/*
 * Builds the main camera and a rig of three virtual cameras, then switches between them by moving
 * priorities. CreateDefault wires everything up; after that SetCamera decides which view is live,
 * while FollowVehicle and FrameFinish give the views something to look at. Shaking runs
 * separately: Shake raises one camera's noise and Update counts it down, sharing a single timer
 * and a single noise reference.
 */
#include "game/truck/VirtualCameraManager.h"

#include "game/shared/SplineTransformUtil.h"
#include "platform/camera/CameraBrain.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Color.h"
#include "platform/render/Camera.h"
#include "platform/spline/Spline.h"
#include "platform/time/Time.h"
#include "platform/ui/UISystem.h"

namespace Korvo::Blockhaul {

VirtualCameraManager* VirtualCameraManager::CreateDefault() {
  Engine::GameObject* camera = Engine::GameObject::Create("Main Camera");
  camera->SetTag(Engine::Camera::kMainCameraTag);
  auto* cam = camera->AddComponent<Engine::Camera>();
  cam->SetSkyGradient(Engine::Color::FromBytes(92, 162, 236), Engine::Color::FromBytes(214, 234, 250));
  camera->AddComponent<Engine::CameraBrain>();
  // Hints and labels on world canvases are drawn where the main camera sees their corners.
  Engine::UI::UISystem::Get().SetWorldToScreen([](const Engine::Vector3& world, Engine::Vector2& screen) {
    const Engine::Camera* main = Engine::Camera::Main();
    if (!main) return false;
    const Engine::Vector3 p = main->WorldToScreenPoint(world);
    // A point at or before the near plane, or behind the camera, has no usable screen position.
    // The caller gets false and its `screen` is left unwritten.
    if (p.z <= main->NearClipPlane()) return false;
    screen = {p.x, p.y};
    return true;
  });

  Engine::GameObject* rig = Engine::GameObject::Create("VirtualCameras");
  // Each view gets its own noise component, which is what Shake drives. The position and target
  // are only a starting pose for a view that later follows something.
  auto make = [rig](const char* name, Engine::Vector3 position, Engine::Vector3 target, int priority) {
    Engine::GameObject* go = Engine::GameObject::Create(name, rig->GetTransform());
    go->GetTransform()->SetPosition(position);
    go->GetTransform()->LookAt(target);
    go->AddComponent<Engine::CameraNoise>();
    auto* virtualCamera = go->AddComponent<Engine::VirtualCamera>();
    virtualCamera->SetPriority(priority);
    return virtualCamera;
  };
  constexpr int kLive = VIRTUAL_CAMERA_LIVE_PRIORITY;
  constexpr int kWaiting = VIRTUAL_CAMERA_MIN_PRIORITY;
  Engine::VirtualCamera* menu = make("MenuCamera", {0, 6, -6}, {0, 0, 14}, kWaiting);
  Engine::VirtualCamera* follow = make("FollowCamera", {0, 5, -4}, {0, 0, 12}, kLive);
  Engine::VirtualCamera* success = make("SuccessCamera", {6, 8, -2}, {0, 0, 10}, kWaiting);

  // Behind and above the truck in the road's heading, aiming above it, so that the truck
  // sits in the lower middle of the portrait frame with the road ahead above it.
  follow->SetBinding(Engine::FollowBinding::LockToTargetWithWorldUp);
  follow->SetFollowOffset({0, 6.5f, -8.0f});
  // On level road the settled camera is 6.5 up and 8 back, aiming 3 up, so it looks down 3.5 over
  // 8, about 24 degrees. A higher aim flattens the view and moves the truck lower in the frame.
  follow->SetLookAtOffset({0, 3.0f, 0});
  follow->SetPositionDamping(0.25f);
  follow->SetAimDamping(0.1f);
  // Far back from the building site, over the finish, so the building's full height fits.
  success->SetBinding(Engine::FollowBinding::LockToTargetWithWorldUp);
  success->SetFollowOffset({0, 6.0f, -30.0f});
  success->SetLookAtOffset({0, 3.0f, 0});
  success->SetPositionDamping(0.5f);

  auto* manager = rig->AddComponent<VirtualCameraManager>();
  manager->SetCameras(success, follow, menu);
  Engine::GameObject* targets = Engine::GameObject::Create("SuccessTargets", rig->GetTransform());
  manager->SetTargetGroup(targets->AddComponent<Engine::TargetGroup>());
  return manager;
}

void VirtualCameraManager::Awake() {
  SingletonBehaviour<VirtualCameraManager>::Awake();
  _awoken = true;
  // This is still empty if the cameras have not been handed over yet; SetCameras then fills it in.
  _current = _followCamera;
}

void VirtualCameraManager::SetCameras(Engine::VirtualCamera* success, Engine::VirtualCamera* follow,
                                      Engine::VirtualCamera* menu) {
  _successCamera = success;
  _followCamera = follow;
  _menuCamera = menu;
  // Only the reference is set here, not the priority, so the follow camera must already stand at
  // the live priority, as CreateDefault makes it.
  if (_awoken && !_current) _current = _followCamera;
}

void VirtualCameraManager::SetCamera(Engine::VirtualCamera* camera) {
  // Lowering comes before raising so that choosing the camera that is already live leaves it at
  // 10; the other way round it would end at 9. A null camera leaves no view current.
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

void VirtualCameraManager::FrameFinish(const Engine::Spline* spline, double finishStartDistance) {
  Engine::TargetGroup* group = _targetGroup.Get();
  Engine::VirtualCamera* success = _successCamera.Get();
  // A road of fewer than two points has no direction to face, so the group stays where it was.
  if (!group || !spline || spline->PointCount() < 2) return;
  // With the finish starting at 180, the site is at 200. On a straight road the success camera, 30
  // behind the site, then settles near 170, 10 before the finish.
  const float distance = static_cast<float>(finishStartDistance) + kBuildingDistance;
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
  // Update only winds down the noise held in _perlin, so a replaced one must be silenced here or
  // it would shake on without end.
  if (Engine::CameraNoise* previous = _perlin.Get(); previous && previous != noise) previous->SetAmplitudeGain(0.0f);
  noise->SetAmplitudeGain(intensity);
  _perlin = noise;
  // The time replaces what was left rather than adding to it: 0.1 remaining and a new 0.4 gives
  // 0.4.
  _shakeTimer = time;
}

void VirtualCameraManager::Update() {
  Engine::CameraNoise* noise = _perlin.Get();
  if (!noise) return;
  // A shake asked for with no time left ends at the next frame rather than never.
  if (_shakeTimer > 0.0f) _shakeTimer -= Engine::Time::UnscaledDeltaTime();
  // Tested after the subtraction, so a shake ends in the frame its time runs out: 0.4 at 0.15 a
  // frame goes 0.25, 0.1, -0.05 and stops on the third.
  if (_shakeTimer <= 0.0f) {
    noise->SetAmplitudeGain(0.0f);
    _perlin.Reset();
  }
}

}  // namespace Korvo::Blockhaul
