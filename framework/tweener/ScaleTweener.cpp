/*
 * Tweens the local scale to the target or back to the scale read in Awake; IsLocal plays no part
 * here.
 */
#include "framework/tweener/ScaleTweener.h"

#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"

namespace Korvo::Tweener {

void ScaleTweener::Awake() {
  TweenerBehaviour::Awake();
  _initializeScale = GetTransform()->LocalScale();
}

void ScaleTweener::OnPlay() { Run(Engine::Tweens::Scale(GetTransform(), _scale, _duration)); }

void ScaleTweener::OnBack() { Run(Engine::Tweens::Scale(GetTransform(), _initializeScale, _duration)); }

}  // namespace Korvo::Tweener
