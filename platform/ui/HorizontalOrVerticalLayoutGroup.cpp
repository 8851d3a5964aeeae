/*
 * Lays children out in a row or a column with one algorithm for both, where axis 0 is width and
 * axis 1 is height. CalcAlongAxis gathers the children's sizes into the group's minimum, preferred
 * and flexible totals. SetChildrenAlongAxis reads those totals back to share out the real size, so
 * the calculation for an axis has to run before its placement. Both take child sizes from
 * GetChildSizes, which keeps the totals and the placement in agreement.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "platform/ui/RectTransform.h"

namespace Engine::UI {

void HorizontalOrVerticalLayoutGroup::SetSpacing(float s) {
  spacing_ = s;
  SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandWidth(bool v) {
  forceExpand_[0] = v;
  SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandHeight(bool v) {
  forceExpand_[1] = v;
  SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlWidth(bool v) {
  controlSize_[0] = v;
  SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlHeight(bool v) {
  controlSize_[1] = v;
  SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetReverseArrangement(bool v) {
  reverse_ = v;
  SetDirty();
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, float& min, float& preferred,
                                                    float& flexible) const {
  // An uncontrolled child's current size serves as both minimum and preferred size, so the space
  // reserved for it never shrinks below that size.
  if (!controlSize_[axis]) {
    min = axis == 0 ? child->SizeDelta().x : child->SizeDelta().y;
    preferred = min;
    flexible = 0;
  } else {
    min = LayoutUtility::GetMinSize(child, axis);
    preferred = LayoutUtility::GetPreferredSize(child, axis);
    flexible = LayoutUtility::GetFlexibleSize(child, axis);
  }
  // Raises the weight to at least 1, so each child shares in extra space; a larger weight of its
  // own is kept.
  if (forceExpand_[axis]) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  float padding = static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
  float totalMin = padding, totalPreferred = padding, totalFlexible = 0;
  // True when the axis runs across the group's direction: width in a column, height in a row.
  // There the largest child decides, while along the direction the children add up.
  bool alongOtherAxis = isVertical ^ (axis == 1);
  const auto& children = RectChildren();
  for (RectTransform* child : children) {
    float min, preferred, flexible;
    GetChildSizes(child, axis, min, preferred, flexible);
    if (alongOtherAxis) {
      totalMin = std::max(min + padding, totalMin);
      totalPreferred = std::max(preferred + padding, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + spacing_;
      totalPreferred += preferred + spacing_;
      totalFlexible += flexible;
    }
  }
  // The loop added a spacing for each child, but n children have n - 1 gaps: three of 50 with
  // spacing 10 come to 180 - 10 = 170. An empty group added none and keeps just its padding.
  if (!alongOtherAxis && !children.empty()) {
    totalMin -= spacing_;
    totalPreferred -= spacing_;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  RectTransform* rt = GetRectTransform();
  if (!rt) return;
  float size = axis == 0 ? rt->GetRect().width : rt->GetRect().height;
  bool alongOtherAxis = isVertical ^ (axis == 1);
  const auto& children = RectChildren();
  int n = static_cast<int>(children.size());
  float alignment = GetAlignmentOnAxis(axis);
  if (alongOtherAxis) {
    float inner = size - static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
    for (RectTransform* child : children) {
      float min, preferred, flexible;
      GetChildSizes(child, axis, min, preferred, flexible);
      // With inner space 200, minimum 50 and preferred 120, a child gets 120, or the full 200 if
      // it is flexible.
      float required = std::clamp(inner, min, flexible > 0 ? size : preferred);
      float start = GetStartOffset(axis, required);
      if (controlSize_[axis]) {
        SetChildAlongAxis(child, axis, start, required);
      } else {
        float own = axis == 0 ? child->SizeDelta().x : child->SizeDelta().y;
        SetChildAlongAxis(child, axis, start + (required - own) * alignment);
      }
    }
    return;
  }
  float pos = static_cast<float>(axis == 0 ? Padding().left : Padding().top);
  float itemFlexibleMultiplier = 0;
  float surplus = size - GetTotalPreferredSize(axis);
  if (surplus > 0) {
    // With no flexible child to take the surplus, the children move as one block by the alignment.
    // Otherwise the surplus is split by weight: 90 over weights 1 and 2 gives 30 and 60.
    if (GetTotalFlexibleSize(axis) == 0)
      pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical()));
    else if (GetTotalFlexibleSize(axis) > 0)
      itemFlexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
  }
  // 0 gives children their minimum size and 1 their preferred: totals of 100 and 200 in a size of
  // 150 give 0.5. Equal totals skip the division, which would be by zero.
  float minMaxLerp = 0;
  if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
    minMaxLerp = std::clamp((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)), 0.0f, 1.0f);
  for (int k = 0; k < n; ++k) {
    RectTransform* child = children[static_cast<size_t>(reverse_ ? n - 1 - k : k)];
    float min, preferred, flexible;
    GetChildSizes(child, axis, min, preferred, flexible);
    float childSize = min + (preferred - min) * minMaxLerp + flexible * itemFlexibleMultiplier;
    if (controlSize_[axis]) {
      SetChildAlongAxis(child, axis, pos, childSize);
    } else {
      float own = axis == 0 ? child->SizeDelta().x : child->SizeDelta().y;
      // The child keeps its own size and is aligned within its share: a share of 200, a size of
      // 100 and alignment 0.5 shift it by 50.
      SetChildAlongAxis(child, axis, pos + (childSize - own) * alignment);
    }
    // Advances by the share, not by the child's own size, so the next child starts after the whole
    // share.
    pos += childSize + spacing_;
  }
}

}  // namespace Engine::UI
