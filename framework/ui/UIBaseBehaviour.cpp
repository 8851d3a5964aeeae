/*
 * Gives a view its own canvas on demand and routes visibility and sorting through it. Each setter
 * records the value, then gets the canvas from EnsureCanvas().
 */
#include "framework/ui/UIBaseBehaviour.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace Korvo::UI {

Engine::UI::Canvas* UIBaseBehaviour::EnsureCanvas() {
  Engine::GameObject* go = GetGameObject();
  if (!_canvas) {
    // A canvas already on the object is adopted before a new one is added. The raycaster is
    // checked on every call, even when the canvas is already known.
    Engine::UI::Canvas* canvas = go->GetComponent<Engine::UI::Canvas>();
    _canvas = canvas ? canvas : go->AddComponent<Engine::UI::Canvas>();
  }
  if (!go->GetComponent<Engine::UI::GraphicRaycaster>()) go->AddComponent<Engine::UI::GraphicRaycaster>();
  return _canvas.Get();
}

void UIBaseBehaviour::SetVisibility(bool value) {
  _visibility = value;
  EnsureCanvas()->SetEnabled(value);
  // Nested canvases draw on their own when they override sorting; switch them too.
  for (Engine::UI::Canvas* canvas : GetGameObject()->GetComponentsInChildren<Engine::UI::Canvas>(true))
    canvas->SetEnabled(value);
}

void UIBaseBehaviour::SetSortingOrder(int32_t value) {
  _sortingOrder = value;
  Engine::UI::Canvas* canvas = EnsureCanvas();
  canvas->SetOverrideSorting(true);
  canvas->SetSortingOrder(value);
}

void UIBaseBehaviour::SetOverrideSorting(bool value) {
  _overrideSorting = value;
  EnsureCanvas()->SetOverrideSorting(value);
}

Engine::UI::RectTransform* UIBaseBehaviour::RectTransform() {
  if (!_rectTransformLooked) {
    // Null is a valid result of the cast, so a separate flag records the lookup and a plain
    // transform is not cast again.
    _rectTransform = dynamic_cast<Engine::UI::RectTransform*>(GetTransform());
    _rectTransformLooked = true;
  }
  return _rectTransform;
}

}  // namespace Korvo::UI
