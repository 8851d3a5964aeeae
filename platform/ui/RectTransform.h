#pragma once
#include "platform/core/Transform.h"
#include "platform/math/Vector2.h"

namespace Engine::UI {

class Canvas;
class CanvasGroup;
class Graphic;
class GraphicRaycaster;
class Mask;
class Selectable;

// An axis-aligned rectangle: x, y is the lower-left corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  float XMin() const { return x; }
  float YMin() const { return y; }
  float XMax() const { return x + width; }
  float YMax() const { return y + height; }
  Vector2 Min() const { return {x, y}; }
  Vector2 Max() const { return {x + width, y + height}; }
  Vector2 Size() const { return {width, height}; }
  Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  bool operator==(const Rect&) const = default;
};

enum class RectAxis { Horizontal = 0, Vertical = 1 };
enum class RectEdge { Left, Right, Top, Bottom };

// The transform of a screen widget: a rectangle placed by anchors (fractions of the
// parent rectangle), a pivot, an anchored position and a size delta, in canvas units
// (1080×1920 reference resolution).
//
// The anchored values are the truth; the Transform's local position is derived from them
// (the pivot sits at the anchor reference point plus the anchored position). Moving the
// widget through the Transform API (SetPosition, SetLocalPosition, tweens of position) is
// picked up again as a new anchored position, so both ways of placing a widget agree.
// Local rotation and scale turn and scale the rectangle about its pivot. The root canvas
// maps canvas units to window pixels, so world positions of widgets on a screen canvas
// are window pixels with the origin at the bottom left.
class RectTransform : public Transform {
 public:
  RectTransform() { hearsPlacement_ = true; }
  ~RectTransform() override;

  Vector2 AnchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 v);
  Vector2 AnchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 v);
  Vector2 Pivot() const { return pivot_; }
  void SetPivot(Vector2 v);
  Vector2 AnchoredPosition() const;
  void SetAnchoredPosition(Vector2 v);
  Vector2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 v);

  // The corners of the rectangle relative to the anchor corners.
  Vector2 OffsetMin() const;
  void SetOffsetMin(Vector2 v);
  Vector2 OffsetMax() const;
  void SetOffsetMax(Vector2 v);

  // The rectangle in its own local space (the pivot is the origin).
  Rect GetRect() const;
  Vector2 Size() const { return GetRect().Size(); }
  // World corners: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vector3 corners[4]) const;
  // Axis-aligned bounds of the world corners (window pixels on a screen canvas).
  Rect WorldRect() const;
  // Whether a world point (window pixel) lies in the rectangle, rotation and scale included.
  bool ContainsWorldPoint(Vector2 point) const;

  void SetSizeWithCurrentAnchors(RectAxis axis, float size);
  // Anchors one axis to an edge of the parent and places the rectangle `inset` units from
  // it with the given size (what layout groups use to place children).
  void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

  // Brings the local placement of this widget and of its ancestors up to date at once
  // (the UI system does it for every widget each frame).
  void ForceUpdate() const;

  // The canvas component on this object, when there is one.
  Canvas* OwnCanvas() const { return canvas_; }

 protected:
  // Called after every change of the anchored values.
  virtual void MarkLayoutDirty();
  // A move through the Transform API or a new parent: placed again at the end of the frame.
  void LocalPlacementChanged() override;

 private:
  friend class Canvas;
  friend class UISystem;

  RectTransform* ParentRect() const;
  // The root canvas that sizes this rectangle to the screen, or null.
  Canvas* DrivingCanvas() const;
  Vector2 ComputeSize() const;
  Vector2 SizeIn(Vector2 parentSize) const;
  Vector2 AnchorReference(Vector2 parentSize, Vector2 parentPivot) const;
  // Parent size and pivot as the placement sees them.
  void ParentFrame(Vector2& size, Vector2& pivot) const;
  // Takes a move made through the Transform API into the anchored position.
  void Absorb(Vector2 parentSize, Vector2 parentPivot);
  // Writes the derived local position for the given parent frame; returns the own size.
  Vector2 Place(Vector2 parentSize, Vector2 parentPivot);
  Vector2 PlaceChain();
  // Rectangles moved through the Transform API or given a new parent since they were last
  // placed (the UI system places those of them that are shown).
  static std::vector<RectTransform*>& PendingPlacement();
  // Pending ones found switched off in the hierarchy: looked at again only after
  // something switched objects on or re-parented them.
  static std::vector<RectTransform*>& DormantPlacement();
  // Re-places the direct children (and theirs) when this rectangle's size or pivot changed.
  void PlaceChildren(Vector2 ownSize, bool force);
  // Absorbs a pending Transform move, then applies a change of the anchored values.
  template <class F>
  void Change(F&& apply);

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_{};
  Vector2 sizeDelta_{100, 100};

  // The widget components on this object as the UI system last found them; found again
  // whenever the object's components change (so drawing needs no type lookups per frame).
  struct WidgetParts {
    uint64_t signature = 0;  // the object's ComponentsStamp() when found
    int graphicCount = 0;
    Graphic* graphics[4] = {};
    CanvasGroup* group = nullptr;
    Mask* mask = nullptr;
    Selectable* selectable = nullptr;
    GraphicRaycaster* raycaster = nullptr;
    bool moreRaycasters = false;
    bool layoutController = false;  // a layout group or fitter
  };
  const WidgetParts& Parts() const;

  Canvas* canvas_ = nullptr;
  mutable WidgetParts cache_;
  Vector3 lastLocal_{};        // the local position this rectangle last wrote
  Vector2 childrenFrameSize_{};  // size and pivot the children were last placed in
  Vector2 childrenFramePivot_{};
  bool childrenPlaced_ = false;
  bool inPendingList_ = false;     // listed in PendingPlacement()
  bool placementPending_ = false;  // moved or re-parented, not placed since
  bool placing_ = false;           // inside Place, whose own writes need no new placement
};

// The transform as a widget rectangle, or null (cheaper than a dynamic_cast: rectangles
// are the only transforms that hear of their placement).
inline RectTransform* AsRect(Transform* t) { return t && t->HearsPlacement() ? static_cast<RectTransform*>(t) : nullptr; }
inline const RectTransform* AsRect(const Transform* t) {
  return t && t->HearsPlacement() ? static_cast<const RectTransform*>(t) : nullptr;
}

// Screen centre of a widget in window pixels: where a test presses to tap it.
Vector2 ScreenCenterOf(const RectTransform* rect);

}  // namespace Engine::UI
