#pragma once
#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace Engine::UI {

// A pressable widget. Down is raised when a press lands on it, Up when that press ends
// (wherever the pointer is then), Click when the press ends over the button without a drag;
// none of them while it is not interactable.
class Button : public Selectable, public IPointerClickHandler {
 public:
  Button() : Selectable(false) {}

  Event<> Click;
  Event<> Down;
  Event<> Up;

  // Raises Click as a tap would (when interactable).
  void Press();

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;
};

}  // namespace Engine::UI
