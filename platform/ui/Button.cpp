/*
 * Raises the button's events from pointer callbacks; for down and up the Selectable base runs
 * first, and interactability is tested after it.
 */
#include "platform/ui/Button.h"

namespace Engine::UI {

void Button::Press() {
  if (IsInteractable()) Click.Invoke();
}

void Button::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) Down.Invoke();
}

void Button::OnPointerUp(PointerEventData& e) {
  Selectable::OnPointerUp(e);
  if (IsInteractable()) Up.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) Click.Invoke();
}

}  // namespace Engine::UI
