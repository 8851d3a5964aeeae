#pragma once
#include "platform/core/Behaviour.h"

namespace Engine::UI {

// A screen-space surface that widgets below it draw on. Nested canvases draw with their
// parent unless they override sorting; higher sorting orders draw on top and take
// pointer presses first.
class Canvas : public Behaviour {
 public:
  Canvas() : Behaviour(false) {}
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  bool OverrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool v) { overrideSorting_ = v; }

 private:
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
};

// Marks a canvas as a target for pointer hit-testing.
class GraphicRaycaster : public Behaviour {
 public:
  GraphicRaycaster() : Behaviour(false) {}
};

}  // namespace Engine::UI
