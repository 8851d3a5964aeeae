/*
 * Ties the close button's click to closing the popup from Awake until destruction; the button must
 * be set before Awake, the one place where it is hooked.
 */
#include "game/screens/popups/ClosedPopupView.h"

#include "platform/ui/Button.h"

namespace Korvo::Blockhaul {

void ClosedPopupView::SetCloseButton(Engine::UI::Button* button) { _closeButton = button; }

void ClosedPopupView::Awake() {
  PopupView::Awake();
  if (Engine::UI::Button* button = _closeButton.Get()) button->Click.Add(this, &ClosedPopupView::OnCloseClick);
}

void ClosedPopupView::OnDestroy() {
  if (Engine::UI::Button* button = _closeButton.Get()) button->Click.Clear();
  PopupView::OnDestroy();
}

}  // namespace Korvo::Blockhaul
