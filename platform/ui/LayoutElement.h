#pragma once
#include "platform/core/Behaviour.h"

namespace Engine::UI {

class RectTransform;

// Something that reports sizes to the layout system: minimum, preferred and flexible
// (share of extra space) per axis. Texts, images, layout groups and LayoutElement do.
// The layout system asks for the horizontal input first and then the vertical one, so an
// element's height may depend on its width.
class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual float MinWidth() const { return 0; }
  virtual float PreferredWidth() const { return 0; }
  virtual float FlexibleWidth() const { return -1; }
  virtual float MinHeight() const { return 0; }
  virtual float PreferredHeight() const { return 0; }
  virtual float FlexibleHeight() const { return -1; }
  // Among the elements on one object, the highest priority that reports a value wins.
  virtual int LayoutPriority() const { return 0; }
};

// Something that sets sizes and positions: layout groups (of their children) and fitters
// (of their own rectangle). Horizontal first, then vertical.
class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};

// A controller of its own rectangle (runs before the groups on the same object).
class ILayoutSelfController : public ILayoutController {};

// Overrides the sizes an object reports, or takes it out of its parent's layout.
// A negative value means "not set".
class LayoutElement : public Behaviour, public ILayoutElement {
 public:
  LayoutElement() : Behaviour(false) {}
  bool IgnoreLayout() const { return ignoreLayout_; }
  void SetIgnoreLayout(bool v);
  float MinWidth() const override { return minWidth_; }
  float PreferredWidth() const override { return preferredWidth_; }
  float FlexibleWidth() const override { return flexibleWidth_; }
  float MinHeight() const override { return minHeight_; }
  float PreferredHeight() const override { return preferredHeight_; }
  float FlexibleHeight() const override { return flexibleHeight_; }
  void SetMinWidth(float v) { Set(minWidth_, v); }
  void SetPreferredWidth(float v) { Set(preferredWidth_, v); }
  void SetFlexibleWidth(float v) { Set(flexibleWidth_, v); }
  void SetMinHeight(float v) { Set(minHeight_, v); }
  void SetPreferredHeight(float v) { Set(preferredHeight_, v); }
  void SetFlexibleHeight(float v) { Set(flexibleHeight_, v); }
  int LayoutPriority() const override { return priority_; }
  void SetLayoutPriority(int p) { priority_ = p; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Set(float& field, float v);
  bool ignoreLayout_ = false;
  float minWidth_ = -1, preferredWidth_ = -1, flexibleWidth_ = -1;
  float minHeight_ = -1, preferredHeight_ = -1, flexibleHeight_ = -1;
  int priority_ = 1;
};

// The sizes of an object as its parent's layout sees them: per axis the value of the
// highest-priority enabled element that sets it (a preferred size is never below the
// minimum; an object without elements reports 0, 0 and no flexibility).
class LayoutUtility {
 public:
  static float GetMinSize(const RectTransform* rect, int axis);
  static float GetPreferredSize(const RectTransform* rect, int axis);
  static float GetFlexibleSize(const RectTransform* rect, int axis);
  // Whether the object takes part in its parent's layout (active, not ignoring layout).
  static bool TakesPartInLayout(const RectTransform* rect);
};

}  // namespace Engine::UI
