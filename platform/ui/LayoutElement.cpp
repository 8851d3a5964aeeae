/*
 * Finds the size an object asks of its parent's layout by scanning its components on each call,
 * with no cached result. LayoutUtility picks the getter for the axis and Query settles which
 * component's answer counts. LayoutElement supplies explicit overrides and marks the layout dirty
 * when one of its sizes changes, or when it is enabled or disabled.
 */
#include "platform/ui/LayoutElement.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace Engine::UI {

void LayoutElement::SetIgnoreLayout(bool v) {
  if (v == ignoreLayout_) return;
  ignoreLayout_ = v;
  UISystem::MarkLayoutDirty();
}

void LayoutElement::Set(float& field, float v) {
  if (field == v) return;
  field = v;
  UISystem::MarkLayoutDirty();
}

void LayoutElement::OnEnable() { UISystem::MarkLayoutDirty(); }
void LayoutElement::OnDisable() { UISystem::MarkLayoutDirty(); }

namespace {
using Getter = float (ILayoutElement::*)() const;

// The value of the highest-priority element that reports one (>= 0); `fallback` when none.
float Query(const RectTransform* rect, Getter get, float fallback) {
  // A priority 1 element reporting 50 beats a priority 0 one reporting 80. If the first reports -1
  // it is skipped and 80 stands.
  if (!rect) return fallback;
  float best = fallback;
  int bestPriority = -1000000;
  for (auto& c : rect->GetGameObject()->Components()) {
    auto* e = dynamic_cast<ILayoutElement*>(c.get());
    if (!e || c->IsDestroyPending()) continue;
    // Elements that are not Behaviours have no enabled state and always count.
    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->IsActiveAndEnabled()) continue;
    float v = (e->*get)();
    if (v < 0) continue;
    int p = e->LayoutPriority();
    if (p > bestPriority) {
      bestPriority = p;
      best = v;
    } else if (p == bestPriority) {
      // On equal priority the larger value wins, so component order does not matter.
      best = std::max(best, v);
    }
  }
  return best;
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
  return Query(rect, axis == 0 ? &ILayoutElement::MinWidth : &ILayoutElement::MinHeight, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
  float pref = Query(rect, axis == 0 ? &ILayoutElement::PreferredWidth : &ILayoutElement::PreferredHeight, 0);
  // A minimum of 100 with a preferred size of 60 gives 100.
  return std::max(GetMinSize(rect, axis), pref);
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
  return Query(rect, axis == 0 ? &ILayoutElement::FlexibleWidth : &ILayoutElement::FlexibleHeight, 0);
}

bool LayoutUtility::TakesPartInLayout(const RectTransform* rect) {
  if (!rect || !rect->GetGameObject()->ActiveInHierarchy()) return false;
  for (auto& c : rect->GetGameObject()->Components())
    if (auto* le = dynamic_cast<LayoutElement*>(c.get()); le && le->IsActiveAndEnabled() && le->IgnoreLayout()) return false;
  return true;
}

}  // namespace Engine::UI
