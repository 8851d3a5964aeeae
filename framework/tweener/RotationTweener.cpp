/*
 * Turns the object by tweens to the target angles or back to the angles recorded in Awake.
 */
#include "framework/tweener/RotationTweener.h"

#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"

namespace Korvo::Tweener {

void RotationTweener::Awake() {
  TweenerBehaviour::Awake();
  Engine::Transform* t = GetTransform();
  _initializeEuler = _isLocal ? t->LocalEulerAngles() : t->EulerAngles();
}

void RotationTweener::OnPlay() { TurnTo(_euler); }

void RotationTweener::OnBack() { TurnTo(_initializeEuler); }

void RotationTweener::TurnTo(Engine::Vector3 euler) {
  Engine::Transform* t = GetTransform();
  // Awake chose by the same flag; a change since then would make Back apply angles of the wrong
  // space.
  Run(_isLocal ? Engine::Tweens::LocalRotate(t, euler, _duration, Engine::RotateMode::Fast)
               : Engine::Tweens::Rotate(t, euler, _duration, Engine::RotateMode::Fast));
}

}  // namespace Korvo::Tweener
