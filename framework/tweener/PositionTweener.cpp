/*
 * Moves the object by tweens, toward the target on Play and toward the recorded start on Back.
 */
#include "framework/tweener/PositionTweener.h"

#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"

namespace Korvo::Tweener {

void PositionTweener::Awake() {
  TweenerBehaviour::Awake();
  Engine::Transform* t = GetTransform();
  _initializePoisiton = _isLocal ? t->LocalPosition() : t->Position();
}

void PositionTweener::OnPlay() { MoveTo(_position); }

void PositionTweener::OnBack() { MoveTo(_initializePoisiton); }

void PositionTweener::MoveTo(Engine::Vector3 target) {
  Engine::Transform* t = GetTransform();
  // IsLocal must match its value in Awake, or Back would read the start in the other space.
  Run(_isLocal ? Engine::Tweens::LocalMove(t, target, _duration) : Engine::Tweens::Move(t, target, _duration));
}

}  // namespace Korvo::Tweener
