#pragma once
#include <functional>

#include "framework/BaseBehaviour.h"
#include "game/level/ILevelItemManagers.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace Korvo::Blockhaul {

// Eases the game's time scale down for a crash and back up again, keeping the physics
// step at 0.02 s × time scale so physics runs the same number of steps per real second.
// The easing runs on real time. While the level is paused (the timer service is held),
// the easing goes on but only its stored value moves: the paused game stays at time scale
// 0 and resumes at wherever the easing has got to.
class SlowMotionManager : public BaseBehaviour, public ISlowMotionManager {
 public:
  bool IsSlow() const override { return _isSlow; }
  float TimeScale() const override { return _timeScale; }
  // Clamped to [0, 1]; sets the game's time scale and the physics step.
  void SetTimeScale(float value);

  void StartMotion(float duration = 1.0f, std::function<void()> callback = nullptr) override;
  void StopMotion(float duration = 1.0f, std::function<void()> callback = nullptr) override;
  void SetScale(float scale, float duration, Engine::Ease ease, std::function<void()> callback = nullptr);

 protected:
  void OnDestroy() override;

 private:
  bool _isSlow = false;
  float _timeScale = 1.0f;
  Engine::Tween _scaleTween;
};

}  // namespace Korvo::Blockhaul
