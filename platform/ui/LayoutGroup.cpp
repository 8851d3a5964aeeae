/*
 * Shared base for components that arrange children, plus a fitter that sizes its own rectangle.
 * Both register with the UI system while enabled, and it drives their layout steps. The horizontal
 * input step collects the children, subclasses store their totals per axis, and the placing
 * helpers turn padding and alignment into positions for RectTransform.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace Engine::UI {

RectTransform* LayoutGroup::GetRectTransform() const { return dynamic_cast<RectTransform*>(GetTransform()); }

void LayoutGroup::OnEnable() { UISystem::Get().AddLayoutController(this); }

void LayoutGroup::OnDisable() {
  if (UISystem* ui = UISystem::Find()) ui->RemoveLayoutController(this);
}

void LayoutGroup::SetDirty() { UISystem::MarkLayoutDirty(); }

void LayoutGroup::SetPadding(RectOffset p) {
  padding_ = p;
  SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor a) {
  childAlignment_ = a;
  SetDirty();
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
  // Rebuilt from scratch in each horizontal step. The later steps of a pass rely on this list, so
  // it must run before them.
  rectChildren_.clear();
  for (Transform* t : GetTransform()->Children()) {
    auto* rt = dynamic_cast<RectTransform*>(t);
    if (rt && LayoutUtility::TakesPartInLayout(rt)) rectChildren_.push_back(rt);
  }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
  totalMin_[axis] = totalMin;
  totalPreferred_[axis] = totalPreferred;
  totalFlexible_[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  int a = static_cast<int>(childAlignment_);
  // Anchors are numbered row by row, three to a row: value 5 gives 5 % 3 = 2, so 1 (right), and 5
  // / 3 = 1, so 0.5 (middle).
  return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  float required = requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? padding_.Horizontal() : padding_.Vertical());
  RectTransform* rt = GetRectTransform();
  float available = rt ? (axis == 0 ? rt->GetRect().width : rt->GetRect().height) : 0;
  // Width 200, padding 10 on each side and centred content of 100 leave a surplus of 80, so
  // content starts at 10 + 40 = 50. Content that is too large makes the surplus negative and
  // shifts the start back.
  float surplus = available - required;
  return static_cast<float>(axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size) {
  if (!rect) return;
  rect->SetInsetAndSizeFromParentEdge(axis == 0 ? RectEdge::Left : RectEdge::Top, pos, size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos) {
  if (!rect) return;
  // The size delta equals the size only where both anchors on the axis coincide, as the overload
  // above leaves them.
  SetChildAlongAxis(rect, axis, pos, axis == 0 ? rect->SizeDelta().x : rect->SizeDelta().y);
}

void ContentSizeFitter::OnEnable() { UISystem::Get().AddLayoutController(this); }

void ContentSizeFitter::OnDisable() {
  if (UISystem* ui = UISystem::Find()) ui->RemoveLayoutController(this);
}

void ContentSizeFitter::SetHorizontalFit(FitMode m) {
  horizontal_ = m;
  UISystem::MarkLayoutDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode m) {
  vertical_ = m;
  UISystem::MarkLayoutDirty();
}

void ContentSizeFitter::Fit(int axis) {
  FitMode mode = axis == 0 ? horizontal_ : vertical_;
  auto* rt = dynamic_cast<RectTransform*>(GetTransform());
  if (mode == FitMode::Unconstrained || !rt) return;
  // If the size already fits, SetSizeDelta returns early, so a settled fitter does not mark the
  // layout dirty again.
  float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
  rt->SetSizeWithCurrentAnchors(axis == 0 ? RectAxis::Horizontal : RectAxis::Vertical, size);
}

}  // namespace Engine::UI
