#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Vector2.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/TextLayout.h"

namespace Engine::UI {

class RectTransform;

// Space kept free inside a rectangle, in canvas units.
struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int Horizontal() const { return left + right; }
  int Vertical() const { return top + bottom; }
};

// Base of the components that place their children: padding, child alignment, the list
// of children that take part (active, not ignoring layout), and placing a child along one
// axis. The layout system (run by the UI system whenever something changed) asks every
// group for its horizontal input, then sets the horizontal layout, then the vertical input
// and the vertical layout; a group reports its own sizes to the group above it.
// Axis 0 is horizontal (positions from the left edge), axis 1 vertical (from the top edge).
class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutController {
 public:
  const RectOffset& Padding() const { return padding_; }
  void SetPadding(RectOffset p);
  TextAnchor ChildAlignment() const { return childAlignment_; }
  void SetChildAlignment(TextAnchor a);
  // The children laid out, as found by the last horizontal input step.
  const std::vector<RectTransform*>& RectChildren() const { return rectChildren_; }

  // The base step refreshes the list of children; subclasses call it first.
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override = 0;
  void SetLayoutHorizontal() override = 0;
  void SetLayoutVertical() override = 0;

  float MinWidth() const override { return totalMin_[0]; }
  float PreferredWidth() const override { return totalPreferred_[0]; }
  float FlexibleWidth() const override { return totalFlexible_[0]; }
  float MinHeight() const override { return totalMin_[1]; }
  float PreferredHeight() const override { return totalPreferred_[1]; }
  float FlexibleHeight() const override { return totalFlexible_[1]; }

  RectTransform* GetRectTransform() const;

 protected:
  LayoutGroup() : Behaviour(false) {}
  void OnEnable() override;
  void OnDisable() override;

  // Places a child `pos` units from the left (axis 0) or top (axis 1) edge with `size`.
  void SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size);
  // The same keeping the child's size on that axis.
  void SetChildAlongAxis(RectTransform* rect, int axis, float pos);
  // Where content of the given size starts on an axis after padding and alignment.
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  // 0, 0.5 or 1: the child alignment on an axis.
  float GetAlignmentOnAxis(int axis) const;
  void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
  float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
  float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
  float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
  // Marks the layout for a rebuild after a property change.
  void SetDirty();

 private:
  RectOffset padding_;
  TextAnchor childAlignment_ = TextAnchor::UpperLeft;
  std::vector<RectTransform*> rectChildren_;
  float totalMin_[2] = {0, 0};
  float totalPreferred_[2] = {0, 0};
  float totalFlexible_[2] = {0, 0};
};

// Resizes its own rectangle to the minimum or preferred size of what is on it (a text, a
// layout group), per axis.
class ContentSizeFitter : public Behaviour, public ILayoutSelfController {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  ContentSizeFitter() : Behaviour(false) {}
  FitMode HorizontalFit() const { return horizontal_; }
  void SetHorizontalFit(FitMode m);
  FitMode VerticalFit() const { return vertical_; }
  void SetVerticalFit(FitMode m);
  void SetLayoutHorizontal() override { Fit(0); }
  void SetLayoutVertical() override { Fit(1); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Fit(int axis);
  FitMode horizontal_ = FitMode::Unconstrained;
  FitMode vertical_ = FitMode::Unconstrained;
};

}  // namespace Engine::UI
