/*
 * Moves the time scale with one tween, whose values go through SetTimeScale; that stores each
 * value and, unless paused, passes it to the engine. StartMotion and StopMotion flip _isSlow
 * first, so a repeated call is dropped together with its callback. SetScale replaces the running
 * tween.
 */
#include "game/truck/SlowMotionManager.h"

#include <algorithm>

#include "framework/timers/TimerManager.h"
#include "game/shared/GameConfiguration.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"

namespace Korvo::Blockhaul {

void SlowMotionManager::SetTimeScale(float value) {
  _timeScale = std::clamp(value, 0.0f, 1.0f);
  if (TimerManager::Paused()) return;  // a paused level keeps its scale of 0
  Engine::Time::SetTimeScale(_timeScale);
  // At a scale of 0.5 the step is half of kPhysicsStep.
  Engine::Time::SetFixedDeltaTime(Engine::Time::TimeScale() * kPhysicsStep);
}

void SlowMotionManager::StartMotion(float duration, std::function<void()> callback) {
  if (_isSlow) return;
  _isSlow = true;
  SetScale(GameConfiguration::Instance().SlowMotionFactor(), duration, Engine::Ease::OutQuad, std::move(callback));
}

void SlowMotionManager::StopMotion(float duration, std::function<void()> callback) {
  if (!_isSlow) return;
  _isSlow = false;
  SetScale(1.0f, duration, Engine::Ease::InQuad, std::move(callback));
}

void SlowMotionManager::SetScale(float scale, float duration, Engine::Ease ease, std::function<void()> callback) {
  // Two tweens must not write the scale at once.
  _scaleTween.Kill(false);
  // From the game's scale of the moment, or from the stored one while paused.
  float from = TimerManager::Paused() ? _timeScale : Engine::Time::TimeScale();
  _scaleTween = Engine::Tweens::To<float>([from] { return from; }, [this](float v) { SetTimeScale(v); }, scale, duration)
                    .SetEase(ease)
                    .SetUpdate(true)
                    .SetTarget(this);
  if (callback) _scaleTween.OnComplete(std::move(callback));
}

void SlowMotionManager::OnDestroy() {
  // The tween's setter captures this, so it has to stop before the object goes.
  _scaleTween.Kill(false);
  BaseBehaviour::OnDestroy();
}

}  // namespace Korvo::Blockhaul
