/*
 * Keeps the switch state and its optional checkmark in step; clicks go through the notifying
 * setter, which ignores an unchanged value.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"

namespace Engine::UI {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  // The checkmark is updated before listeners run, so they see the new state.
  ShowState();
  ValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowState();
}

void Toggle::SetCheckmark(Graphic* g) {
  checkmark_ = g;
  ShowState();
}

void Toggle::ShowState() {
  if (Graphic* g = checkmark_.Get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

}  // namespace Engine::UI
