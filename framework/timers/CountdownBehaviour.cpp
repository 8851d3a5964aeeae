/*
 * Counts _temp down from _duration: Play or OnEnable fills it, Update drains it and reports the
 * end. SetPlaying changes the playing flag and the idle state of Update together.
 */
#include "framework/timers/CountdownBehaviour.h"

#include "platform/math/Mathf.h"
#include "platform/time/Time.h"

namespace Korvo::Blockhaul {

void CountdownBehaviour::OnEnable() {
  if (_playOnAwake) {
    SetPlaying(true);
    _temp = _duration;
  }
}

void CountdownBehaviour::Play() {
  SetPlaying(true);
  _temp = _duration;
}

void CountdownBehaviour::Stop() {
  _temp = 0;
  SetPlaying(false);
}

void CountdownBehaviour::Update() {
  if (!_isPlaying) return;
  // The clamp makes the last step land on exactly 0 for the test below: 0.01 left and a 0.02 frame
  // give 0, not -0.01.
  _temp = Engine::Mathf::Clamp(_temp - Engine::Time::DeltaTime(), 0.0f, _duration);
  if (_temp == 0) {
    // Ends the run before listeners are told, so one that calls Play starts a new run that is not
    // switched off afterwards.
    SetPlaying(false);
    OnCompleted(this);
  }
}

void CountdownBehaviour::OnCompleted(CountdownBehaviour* sender) { Completed.Invoke(sender); }

}  // namespace Korvo::Blockhaul
