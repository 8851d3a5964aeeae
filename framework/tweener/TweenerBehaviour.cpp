#include "framework/tweener/TweenerBehaviour.h"

#include "platform/core/Ref.h"

namespace Korvo::Tweener {

bool TweenerBehaviour::IsPlaying() const { return _tweener.IsActive() && _tweener.IsPlaying(); }

void TweenerBehaviour::StopStored() {
  // A paused animation is stopped too: left alone it would hold its record and its
  // target for good, out of reach of this component.
  if (_tweener.IsActive()) _tweener.Kill(false);
  _tweener = {};
}

void TweenerBehaviour::Play() {
  StopStored();
  OnPlay();
}

void TweenerBehaviour::Back() {
  StopStored();
  OnBack();
}

void TweenerBehaviour::Pause(bool paused) {
  if (!_tweener.IsActive()) return;
  if (paused) _tweener.Pause();
  else _tweener.Play();
}

void TweenerBehaviour::Awake() {
  BaseBehaviour::Awake();
  if (_playOnAwake) Play();
}

void TweenerBehaviour::OnEnable() { Pause(false); }

void TweenerBehaviour::OnDisable() { Pause(true); }

void TweenerBehaviour::OnDestroy() {
  StopStored();
  BaseBehaviour::OnDestroy();
}

void TweenerBehaviour::OnCompleted() { _completed.Invoke(); }

void TweenerBehaviour::OnKilled() {
  _tweener = {};
  _killed.Invoke();
}

void TweenerBehaviour::Run(Engine::Tween tween) {
  const uint64_t serial = ++_serial;
  Engine::Ref<TweenerBehaviour> self(this);
  // Reports of an animation that is no longer the stored one are ignored.
  auto current = [self, serial]() -> TweenerBehaviour* {
    TweenerBehaviour* t = self.Get();
    return t && t->_serial == serial ? t : nullptr;
  };
  tween.SetDelay(_delay)
      .SetLoops(_loop, _loopType)
      .SetEase(_ease)
      .OnComplete([current] {
        if (TweenerBehaviour* t = current()) t->OnCompleted();
      })
      .SetUpdate(_ignoreTimerScale)
      .OnKill([current] {
        if (TweenerBehaviour* t = current()) t->OnKilled();
      });
  _tweener = tween;
}

}  // namespace Korvo::Tweener
