#pragma once
#include "platform/core/Transform.h"
#include "platform/math/Vector2.h"

namespace Engine::UI {

// The transform of a screen widget: a rectangle placed by anchors (fractions of the
// parent rectangle), a pivot, an anchored position and a size delta, in canvas units
// (1080×1920 reference resolution).
class RectTransform : public Transform {
 public:
  Vector2 AnchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 v) { anchorMin_ = v; MarkLayoutDirty(); }
  Vector2 AnchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 v) { anchorMax_ = v; MarkLayoutDirty(); }
  Vector2 Pivot() const { return pivot_; }
  void SetPivot(Vector2 v) { pivot_ = v; MarkLayoutDirty(); }
  Vector2 AnchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vector2 v) { anchoredPosition_ = v; MarkLayoutDirty(); }
  Vector2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 v) { sizeDelta_ = v; MarkLayoutDirty(); }

 protected:
  virtual void MarkLayoutDirty() {}

 private:
  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_{};
  Vector2 sizeDelta_{100, 100};
};

}  // namespace Engine::UI
