/*
 * Slides a gate sideways through its position tweener and, on a pass, pauses the slide, restores
 * the position recorded in Awake and reports back at once.
 */
#include "game/trackitems/gates/AnimGates.h"

#include "framework/tweener/PositionTweener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace Korvo::Blockhaul {

void AnimGate::Awake() {
  Gate::Awake();
  _tweener = GetComponent<Tweener::PositionTweener>();
  _initialPosition = GetTransform()->Position();
}

void AnimGate::OnInitialized(Track* track) {
  (void)track;
  Tweener::PositionTweener* tweener = _tweener.Get();
  if (!tweener) return;
  Engine::Transform* t = GetTransform();
  // The target is relative to the current position, so the gate must be placed before this runs.
  // With _side at -1 the offset is 3 * -1 = -3 along Right, three units to the left.
  tweener->SetPosition(t->Position() + t->Right() * (kSlide * _side));
  tweener->Play();
}

void AnimGate::OnExecute(Vehicle& vehicle, std::function<void()> callback) {
  (void)vehicle;
  if (Tweener::PositionTweener* tweener = _tweener.Get()) tweener->Pause(true);
  GetTransform()->SetPosition(_initialPosition);
  if (callback) callback();
}

}  // namespace Korvo::Blockhaul
