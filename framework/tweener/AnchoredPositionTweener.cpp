/*
 * Plays and reverses a slide of the anchored position: Awake records the start, and OnPlay and
 * OnBack pass their targets to SlideTo, which hands a new tween to Run for the shared delay, loop
 * and ease settings.
 */
#include "framework/tweener/AnchoredPositionTweener.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"

namespace Korvo::Tweener {

Engine::UI::RectTransform* AnchoredPositionTweener::RectTransform() {
  // Looking it up on demand lets a Play from the base Awake find the rectangle before this class's
  // own step runs.
  if (!_rectTransform) _rectTransform = GetComponent<Engine::UI::RectTransform>();
  return _rectTransform.Get();
}

void AnchoredPositionTweener::Awake() {
  TweenerBehaviour::Awake();
  if (Engine::UI::RectTransform* rect = RectTransform()) {
    Engine::Vector2 p = rect->AnchoredPosition();
    _initializePosition = {p.x, p.y, 0.0f};
  }
}

void AnchoredPositionTweener::OnPlay() { SlideTo(_position); }

void AnchoredPositionTweener::OnBack() { SlideTo({_initializePosition.x, _initializePosition.y}); }

void AnchoredPositionTweener::SlideTo(Engine::Vector2 target) {
  Engine::UI::RectTransform* rect = RectTransform();
  if (!rect) {
    Engine::Log::Warning("AnchoredPositionTweener on \"" + GetGameObject()->Name() + "\" has no screen rectangle");
    return;
  }
  Run(Engine::Tweens::AnchorPos(rect, target, _duration));
}

}  // namespace Korvo::Tweener
