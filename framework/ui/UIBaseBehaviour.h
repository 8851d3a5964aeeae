#pragma once
#include <cstdint>

#include "framework/BaseBehaviour.h"
#include "platform/core/Ref.h"

namespace Engine::UI {
class Canvas;
class RectTransform;
}  // namespace Engine::UI

namespace Korvo::UI {

// The base of every screen view: shown and hidden through its canvas, drawn in a chosen
// sorting order. Writing Visibility, SortingOrder or OverrideSorting first makes sure the
// view's object has a canvas and a graphic raycaster, adding whichever is missing.
class UIBaseBehaviour : public BaseBehaviour {
 public:
  bool Visibility() const { return _visibility; }
  // Enables or disables the view's canvas and every canvas below it.
  void SetVisibility(bool value);

  int32_t SortingOrder() const { return _sortingOrder; }
  // Switches the canvas's sorting override on and gives it this order.
  void SetSortingOrder(int32_t value);

  bool OverrideSorting() const { return _overrideSorting; }
  void SetOverrideSorting(bool value);

  // The view's rectangle transform (null for a view on a plain transform), looked up once.
  Engine::UI::RectTransform* RectTransform();

  // The canvas of the view, or null until one of the writes above needed it.
  Engine::UI::Canvas* GetCanvas() const { return _canvas.Get(); }

 protected:
  UIBaseBehaviour() = default;
  Engine::UI::Canvas* EnsureCanvas();

 private:
  Engine::Ref<Engine::UI::Canvas> _canvas;
  bool _visibility = true;
  int32_t _sortingOrder = 0;
  bool _overrideSorting = false;
  Engine::UI::RectTransform* _rectTransform = nullptr;
  bool _rectTransformLooked = false;
};

}  // namespace Korvo::UI
