#pragma once
#include <memory>

#include "framework/BaseBehaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/spline/Spline.h"
#include "platform/spline/SplineFollower.h"

namespace Korvo::Media {
class AudioSourceData;
}

namespace Korvo::Blockhaul {

// Carries a vehicle along the road: each physics step it eases the spline follower's
// speed toward a target, keeps the body beside the follower at a lateral offset that the
// player's slide moves, and leans and turns the body with the slide.
class MovementController : public BaseBehaviour {
 public:
  enum class MovementState { Wait = 0, Finish = 1, Run = 2 };

  // The sound effect started with the engine sound.
  static constexpr int kRunningSound = 8;
  // The audio source that loops the engine sound.
  static constexpr int kRunningSourceIndex = 1;

  Engine::Spline* Spline() const { return _spline.Get(); }
  void SetSpline(Engine::Spline* spline) { _spline = spline; }
  Engine::SplineFollower* Controller() const { return _controller.Get(); }
  void SetController(Engine::SplineFollower* follower) { _controller = follower; }

  float HorizontalSmooth() const { return _horizontalSmooth; }
  void SetHorizontalSmooth(float v) { _horizontalSmooth = v; }
  // (lowest, highest) lateral offset while running.
  Engine::Vector2 Interval() const { return _interval; }
  void SetInterval(Engine::Vector2 v) { _interval = v; }

  // The slide impulse, the lateral offset (positive to the right of travel), the target
  // speed and the rate the follower's speed approaches it.
  float X() const { return _x; }
  float Distance() const { return _distance; }
  float TargetSpeed() const { return _speed; }
  float SpeedSmooth() const { return _speedSmooth; }
  MovementState State() const { return _state; }

  // Runs at the configured truck speed and starts the engine sound.
  void Run(float smooth = 2.0f);
  // Brakes to a halt while the body drifts back to the centre line.
  void Finish(float smooth = 0.5f);
  // Brakes to a halt and keeps the body glued to the follower; the engine sound stops.
  void Wait(float smooth = 0.5f);
  void SetSpeed(float speed, float smooth = 2.0f);
  void Slide(float x) { _x += x; }
  void Victory();
  void EnabledAudioRunning(bool enabled);
  void Pause(bool paused) { EnabledAudioRunning(!paused); }
  void Hanging(bool value) { EnabledAudioRunning(!value); }
  // Called on pausing and resuming; nothing depends on it here.
  void UnscaledTimeEnabled(bool value) { (void)value; }

  // Stops the follower and the engine sound, then removes the component's object.
  void Destruct() override;

  // For tests and the running sound's owner.
  Media::AudioSourceData* RunningAudioSource() const { return _runningAudioSource.get(); }

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  Engine::Ref<Engine::Spline> _spline;
  Engine::Ref<Engine::SplineFollower> _controller;
  // The road's frame at the follower: its own sample, once seen to match the road at these
  // versions of the spline and of the spline's object.
  Engine::SplineSample RoadFrame(Engine::Spline& spline, Engine::SplineFollower& follower);
  Engine::Ref<Engine::SplineFollower> _trustedFollower;
  Engine::Ref<Engine::Spline> _trustedSpline;
  uint64_t _trustedVersion = 0;
  uint64_t _trustedPlacement = 0;
  float _horizontalSmooth = 5.0f;
  Engine::Vector2 _interval{-2.0f, 2.0f};
  float _x = 0.0f;
  float _distance = 0.0f;
  float _speed = 0.0f;
  float _speedSmooth = 2.0f;
  std::shared_ptr<Media::AudioSourceData> _runningAudioSource;
  MovementState _state = MovementState::Wait;
};

}  // namespace Korvo::Blockhaul
