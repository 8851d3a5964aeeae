#include "game/truck/MovementController.h"

#include <algorithm>

#include "framework/audio/AudioService.h"
#include "framework/audio/AudioSourceData.h"
#include "game/shared/GameConfiguration.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/time/Time.h"

namespace Korvo::Blockhaul {

using Engine::Mathf::Lerp;

void MovementController::Awake() {
  BaseBehaviour::Awake();
  _runningAudioSource = Media::AudioService::GetSource(kRunningSourceIndex);
}

void MovementController::Run(float smooth) {
  _state = MovementState::Run;
  _speed = GameConfiguration::Instance().Speed();
  _speedSmooth = smooth;
  if (_runningAudioSource) _runningAudioSource->Play();
  Media::AudioService::Play(kRunningSound, 1.0f);
}

void MovementController::Finish(float smooth) {
  _state = MovementState::Finish;
  _speed = 0.0f;
  _speedSmooth = smooth;
}

void MovementController::Wait(float smooth) {
  _state = MovementState::Wait;
  _speed = 0.0f;
  _speedSmooth = smooth;
  if (_runningAudioSource) _runningAudioSource->Stop();
}

void MovementController::SetSpeed(float speed, float smooth) {
  _speed = speed;
  _speedSmooth = smooth;
}

void MovementController::Victory() {
  if (_runningAudioSource) _runningAudioSource->Stop();
}

void MovementController::EnabledAudioRunning(bool enabled) {
  if (!_runningAudioSource) return;
  if (!enabled) _runningAudioSource->Stop();
  else if (_state == MovementState::Run) _runningAudioSource->Play();
}

void MovementController::Destruct() {
  if (Engine::SplineFollower* f = _controller.Get()) f->SetSpeed(0.0f);
  if (_runningAudioSource) _runningAudioSource->Stop();
  BaseBehaviour::Destruct();
}

Engine::SplineSample MovementController::RoadFrame(Engine::Spline& spline, Engine::SplineFollower& follower) {
  // The follower has placed itself on this very sample: each of its placements evaluates
  // its spline at its distance. Once its sample is seen to match the road as it stands,
  // it goes on matching until the road or the road's object changes.
  const uint64_t version = spline.Version();
  const uint64_t placed = spline.GetTransform() ? spline.GetTransform()->Version() : 0;
  if (&follower == _trustedFollower.Get() && &spline == _trustedSpline.Get() && follower.GetSpline() == &spline &&
      version == _trustedVersion && placed == _trustedPlacement)
    return follower.Result();
  Engine::SplineSample s = spline.EvaluateWorld(spline.DistanceToParameter(follower.Distance()));
  const Engine::SplineSample& r = follower.Result();
  _trustedFollower.Reset();
  if (follower.GetSpline() == &spline && r.position == s.position && r.tangent == s.tangent && r.up == s.up &&
      r.parameter == s.parameter && r.distance == s.distance) {
    _trustedFollower = &follower;
    _trustedSpline = &spline;
    _trustedVersion = version;
    _trustedPlacement = placed;
  }
  return s;
}

void MovementController::FixedUpdate() {
  const float dt = Engine::Time::DeltaTime();
  // The engine sound slows down with slow motion.
  const float timeScale = Engine::Time::TimeScale();
  if (_runningAudioSource && _runningAudioSource->Pitch() != timeScale) {
    _runningAudioSource->SetPitch(timeScale);
    // The handle only records its pitch; the source itself has to be told.
    if (Media::IAudioSource* source = _runningAudioSource->Source()) source->SetPitch(timeScale);
  }

  Engine::SplineFollower* follower = _controller.Get();
  if (!follower) return;
  follower->SetSpeed(Lerp(follower->Speed(), _speed, dt * _speedSmooth));

  Engine::Spline* spline = _spline ? _spline.Get() : follower->GetSpline();
  if (!spline) return;
  Engine::Transform* followerTransform = follower->GetTransform();
  const Engine::Vector3 followerPosition = followerTransform->Position();
  const Engine::Quaternion followerRotation = followerTransform->Rotation();

  // The road's frame where the follower is; the lateral direction is taken from the
  // follower's own position so that it points to the right of travel in world space.
  const Engine::SplineSample s = RoadFrame(*spline, *follower);
  const Engine::Vector3 left = Engine::Quaternion::AngleAxis(90.0f, s.tangent) * s.up;
  Engine::Vector3 lateral = (followerPosition - (s.position + left)).Normalized();

  Engine::Transform* body = GetTransform();
  body->SetPosition(followerPosition + lateral * _distance);

  if (_state == MovementState::Wait) return;

  _x = Lerp(_x, 0.0f, dt * _horizontalSmooth);
  if (_state == MovementState::Finish) _distance = Lerp(_distance, 0.0f, dt * _speedSmooth);
  else _distance = std::clamp(_distance + _x, _interval.x, _interval.y);

  const float yaw = std::clamp(400.0f * _x, -40.0f, 40.0f);
  const float roll = std::clamp(100.0f * _x, -15.0f, 15.0f);
  // Yaw about up, then roll about forward (Euler with one angle each, without the turns by
  // zero degrees in between).
  const Engine::Quaternion r = followerRotation * Engine::Quaternion::AngleAxis(yaw, Engine::Vector3::Up()) *
                               Engine::Quaternion::AngleAxis(roll, Engine::Vector3::Forward());
  body->SetRotation(Engine::Quaternion::Slerp(r, followerRotation, dt));
}

}  // namespace Korvo::Blockhaul
