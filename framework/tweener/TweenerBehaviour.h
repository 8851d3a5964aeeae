#pragma once
#include <cstdint>

#include "framework/BaseBehaviour.h"
#include "framework/tweener/ITweener.h"
#include "platform/core/Event.h"
#include "platform/tween/Tween.h"

namespace Korvo::Tweener {

// The common part of the tweener components: the motion's timing and the handle of the
// animation it last started. Each kind says what it animates (OnPlay toward its target,
// OnBack toward the value recorded when it was made).
//
// The animation holds still while the component is disabled and goes on from the same
// point once it is enabled again. Template builders set the editor values (including
// PlayOnAwake) between Runtime::BeginConstruction and EndConstruction, so they are in
// place when the component is created.
class TweenerBehaviour : public BaseBehaviour, public ITweener {
 public:
  Engine::Event<>& Completed() override { return _completed; }
  // Raised when the tween engine discards the stored animation, after it was forgotten.
  Engine::Event<>& Killed() { return _killed; }

  bool IsPlaying() const override;
  float Delay() const override { return _delay; }
  void SetDelay(float seconds) override { _delay = seconds; }
  float Duration() const override { return _duration; }
  void SetDuration(float seconds) override { _duration = seconds; }
  Engine::Ease Ease() const override { return _ease; }
  void SetEase(Engine::Ease ease) override { _ease = ease; }
  int32_t Loop() const override { return _loop; }
  void SetLoop(int32_t loops) override { _loop = loops; }
  Engine::LoopType LoopType() const override { return _loopType; }
  void SetLoopType(Engine::LoopType type) override { _loopType = type; }
  bool PlayOnAwake() const override { return _playOnAwake; }
  void Play() override;
  void Back() override;
  void Pause(bool paused) override;

  bool IgnoreTimerScale() const { return _ignoreTimerScale; }
  bool IsLocal() const { return _isLocal; }

  // Editor values.
  void SetPlayOnAwake(bool value) { _playOnAwake = value; }
  void SetIgnoreTimerScale(bool value) { _ignoreTimerScale = value; }
  void SetIsLocal(bool value) { _isLocal = value; }

 protected:
  TweenerBehaviour() = default;

  // Creation step: plays at once when PlayOnAwake is set. Kinds record their start value after it.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Stops the animation without completing it, then the base destroy step.
  void OnDestroy() override;

  virtual void OnPlay() = 0;
  virtual void OnBack() = 0;
  // Raises Completed.
  virtual void OnCompleted();
  // Forgets the animation, then raises Killed.
  virtual void OnKilled();

  // Applies the common settings to a new animation and stores it as the current one.
  void Run(Engine::Tween tween);
  // Stops the stored animation, if any, without completing it.
  void StopStored();

  Engine::Tween _tweener;
  float _duration = 1.0f;
  float _delay = 0.0f;
  Engine::Ease _ease = Engine::Ease::Linear;
  int32_t _loop = 1;
  Engine::LoopType _loopType = Engine::LoopType::Incremental;
  bool _playOnAwake = false;
  bool _ignoreTimerScale = false;
  bool _isLocal = false;

 private:
  Engine::Event<> _completed;
  Engine::Event<> _killed;
  uint64_t _serial = 0;  // which started animation is the stored one
};

}  // namespace Korvo::Tweener
