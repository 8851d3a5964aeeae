/*
 * Turns anchors, pivot, size delta and anchored position into a size and a local position. Sizes
 * come from above: ComputeSize climbs the parents until a canvas that drives its rectangle, or the
 * topmost rectangle, answers. Place writes the local position and remembers it in lastLocal_, and
 * Absorb uses that record to notice a position written directly to the transform and convert it
 * back to an anchored one. Property setters run through Change, which also updates the children
 * and the layout mark, while world-space queries first place the chain of ancestors.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UISystem.h"

namespace Engine::UI {

RectTransform::~RectTransform() {
  // The flag covers both lists, so the pointer is erased from each. Otherwise a list would keep a
  // dangling entry.
  if (inPendingList_) {
    std::erase(PendingPlacement(), this);
    std::erase(DormantPlacement(), this);
  }
}

std::vector<RectTransform*>& RectTransform::PendingPlacement() {
  static std::vector<RectTransform*> pending;
  return pending;
}

std::vector<RectTransform*>& RectTransform::DormantPlacement() {
  static std::vector<RectTransform*> dormant;
  return dormant;
}

void RectTransform::LocalPlacementChanged() {
  // Place's own write to the local position must not queue the rectangle again.
  if (placing_) return;
  placementPending_ = true;
  // The pending flag is renewed even for a listed rectangle, because Place clears it without
  // removing the entry.
  if (inPendingList_) return;
  inPendingList_ = true;
  PendingPlacement().push_back(this);
}

RectTransform* RectTransform::ParentRect() const { return AsRect(Parent()); }

Canvas* RectTransform::DrivingCanvas() const {
  if (canvas_ && canvas_->DrivesRect()) return canvas_;
  return nullptr;
}

Vector2 RectTransform::SizeIn(Vector2 parentSize) const {
  if (Canvas* c = DrivingCanvas()) return c->CanvasSize();
  // A parent 200 wide with anchors 0.25 and 0.75 and a size delta of 20 gives 100 + 20 = 120.
  return Vector2::Scale(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
}

Vector2 RectTransform::ComputeSize() const {
  if (Canvas* c = DrivingCanvas()) return c->CanvasSize();
  RectTransform* p = ParentRect();
  return SizeIn(p ? p->ComputeSize() : Vector2{});
}

void RectTransform::ParentFrame(Vector2& size, Vector2& pivot) const {
  if (RectTransform* p = ParentRect()) {
    size = p->ComputeSize();
    pivot = p->pivot_;
  } else {
    // With a zero-sized parent the anchor reference is the origin, so anchored and local position
    // coincide.
    size = {};
    pivot = {0.5f, 0.5f};
  }
}

// The point that the anchored position is measured from, in the parent's space, whose origin is
// the parent's pivot. Parent width 200 and pivot 0.5 put anchors 0 and 1 at -100 and 100; an own
// pivot of 0.25 then gives -50.
Vector2 RectTransform::AnchorReference(Vector2 parentSize, Vector2 parentPivot) const {
  Vector2 parentMin = -Vector2::Scale(parentPivot, parentSize);
  Vector2 aMin = parentMin + Vector2::Scale(parentSize, anchorMin_);
  Vector2 aMax = parentMin + Vector2::Scale(parentSize, anchorMax_);
  return aMin + Vector2::Scale(aMax - aMin, pivot_);
}

void RectTransform::Absorb(Vector2 parentSize, Vector2 parentPivot) {
  if (DrivingCanvas()) return;
  Vector3 local = LocalPosition();
  // Equal means nobody moved the transform since the last placement, so the stored anchored
  // position still holds.
  if (local == lastLocal_) return;
  Vector2 ref = AnchorReference(parentSize, parentPivot);
  anchoredPosition_ = {local.x - ref.x, local.y - ref.y};
  lastLocal_ = local;
}

Vector2 RectTransform::Place(Vector2 parentSize, Vector2 parentPivot) {
  // Placed now: a pending entry is dropped when the list is next looked at.
  placementPending_ = false;
  placing_ = true;
  if (Canvas* c = DrivingCanvas()) {
    c->ApplyScreenTransform();
    // The canvas sets this transform itself, so its result is only recorded.
    lastLocal_ = LocalPosition();
    placing_ = false;
    return c->CanvasSize();
  }
  // Must precede the write below, or a position set directly on the transform would be overwritten
  // by the old anchored one.
  Absorb(parentSize, parentPivot);
  Vector2 ref = AnchorReference(parentSize, parentPivot);
  Vector3 local = LocalPosition();
  Vector3 want{ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, local.z};
  if (!(want == local)) SetLocalPosition(want);
  lastLocal_ = want;
  placing_ = false;
  return SizeIn(parentSize);
}

Vector2 RectTransform::PlaceChain() {
  Vector2 parentSize{}, parentPivot{0.5f, 0.5f};
  if (RectTransform* p = ParentRect()) {
    // The recursion places the topmost rectangle first and hands each size down. Siblings and
    // children are not touched.
    parentSize = p->PlaceChain();
    parentPivot = p->pivot_;
  }
  return Place(parentSize, parentPivot);
}

void RectTransform::PlaceChildren(Vector2 ownSize, bool force) {
  // Children depend on this rectangle only through its size and pivot, so a mere move skips the
  // whole subtree. `force` applies to this level alone.
  if (!force && childrenPlaced_ && ownSize == childrenFrameSize_ && pivot_ == childrenFramePivot_) return;
  childrenPlaced_ = true;
  childrenFrameSize_ = ownSize;
  childrenFramePivot_ = pivot_;
  for (Transform* t : Children())
    if (auto* c = AsRect(t)) {
      Vector2 childSize = c->Place(ownSize, pivot_);
      c->PlaceChildren(childSize, false);
    }
}

// Absorb has to run before `apply`, since it converts a direct move using the anchors and pivot
// that were in force when it was made.
template <class F>
void RectTransform::Change(F&& apply) {
  Vector2 parentSize, parentPivot;
  ParentFrame(parentSize, parentPivot);
  Absorb(parentSize, parentPivot);
  apply();
  Vector2 size = Place(parentSize, parentPivot);
  PlaceChildren(size, false);
  MarkLayoutDirty();
}

void RectTransform::SetAnchorMin(Vector2 v) {
  if (v == anchorMin_) return;
  Change([&] { anchorMin_ = v; });
}
void RectTransform::SetAnchorMax(Vector2 v) {
  if (v == anchorMax_) return;
  Change([&] { anchorMax_ = v; });
}
void RectTransform::SetPivot(Vector2 v) {
  if (v == pivot_) return;
  Change([&] { pivot_ = v; });
}
void RectTransform::SetSizeDelta(Vector2 v) {
  if (v == sizeDelta_) return;
  Change([&] { sizeDelta_ = v; });
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
  // No early return on an equal value: anchoredPosition_ may lag behind a direct move of the
  // transform, and the comparison would then drop a real change.
  Change([&] { anchoredPosition_ = v; });
}

Vector2 RectTransform::AnchoredPosition() const {
  auto* self = const_cast<RectTransform*>(this);
  Vector2 parentSize, parentPivot;
  ParentFrame(parentSize, parentPivot);
  // Reading also takes in a direct move, so this const getter can update the stored position.
  self->Absorb(parentSize, parentPivot);
  return anchoredPosition_;
}

Vector2 RectTransform::OffsetMin() const { return AnchoredPosition() - Vector2::Scale(sizeDelta_, pivot_); }

Vector2 RectTransform::OffsetMax() const { return AnchoredPosition() + Vector2::Scale(sizeDelta_, Vector2{1, 1} - pivot_); }

// Moves the lower left corner and keeps the upper right one. With position 0, size delta 20 and
// pivot 0.5, going from -10 to -30 gives delta 40 and position -10, so OffsetMax stays 10.
void RectTransform::SetOffsetMin(Vector2 v) {
  Vector2 offset = v - OffsetMin();
  Vector2 delta = sizeDelta_ - offset;
  Vector2 pos = AnchoredPosition() + Vector2::Scale(offset, Vector2{1, 1} - pivot_);
  Change([&] {
    sizeDelta_ = delta;
    anchoredPosition_ = pos;
  });
}

// The mirror case: the lower left corner stays, so the position moves by the pivot's share of the
// offset.
void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 offset = v - OffsetMax();
  Vector2 delta = sizeDelta_ + offset;
  Vector2 pos = AnchoredPosition() + Vector2::Scale(offset, pivot_);
  Change([&] {
    sizeDelta_ = delta;
    anchoredPosition_ = pos;
  });
}

Rect RectTransform::GetRect() const {
  Vector2 size = ComputeSize();
  // The pivot is the local origin: size 100 by 40 with pivot (0.5, 0) starts at (-50, 0).
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::ForceUpdate() const { const_cast<RectTransform*>(this)->PlaceChain(); }

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  ForceUpdate();
  Rect r = GetRect();
  const Matrix4x4& m = LocalToWorldMatrix();
  // Corners run lower left, upper left, upper right, lower right in local space. ScreenCenterOf
  // relies on 0 and 2 being opposite.
  corners[0] = m.MultiplyPoint3x4({r.XMin(), r.YMin(), 0});
  corners[1] = m.MultiplyPoint3x4({r.XMin(), r.YMax(), 0});
  corners[2] = m.MultiplyPoint3x4({r.XMax(), r.YMax(), 0});
  corners[3] = m.MultiplyPoint3x4({r.XMax(), r.YMin(), 0});
}

// The axis-aligned bounding box, which is larger than the rectangle itself when that is rotated.
Rect RectTransform::WorldRect() const {
  Vector3 c[4];
  GetWorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, c[i].x);
    x1 = std::max(x1, c[i].x);
    y0 = std::min(y0, c[i].y);
    y1 = std::max(y1, c[i].y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ContainsWorldPoint(Vector2 point) const {
  ForceUpdate();
  // Testing in local space respects rotation, unlike a test against WorldRect.
  Vector3 local = LocalToWorldMatrix().Inverse().MultiplyPoint3x4({point.x, point.y, 0});
  return GetRect().Contains({local.x, local.y});
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  int i = static_cast<int>(axis);
  Vector2 parentSize, parentPivot;
  ParentFrame(parentSize, parentPivot);
  Vector2 delta = sizeDelta_;
  // The anchors already contribute `span`, so the delta holds the rest: size 150 over a stretched
  // parent of 200 needs -50.
  float span = i == 0 ? parentSize.x * (anchorMax_.x - anchorMin_.x) : parentSize.y * (anchorMax_.y - anchorMin_.y);
  (i == 0 ? delta.x : delta.y) = size - span;
  SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
  int axis = (edge == RectEdge::Top || edge == RectEdge::Bottom) ? 1 : 0;
  bool end = edge == RectEdge::Top || edge == RectEdge::Right;
  float anchor = end ? 1.0f : 0.0f;
  Vector2 aMin = anchorMin_, aMax = anchorMax_, delta = sizeDelta_;
  Vector2 pos = AnchoredPosition();
  float pivot = axis == 0 ? pivot_.x : pivot_.y;
  // Distance from the edge anchor to the pivot. Inset 10, size 50 and pivot 0.5 give 35 from the
  // left edge, or -35 from the right.
  float p = end ? -inset - size * (1 - pivot) : inset + size * pivot;
  if (axis == 0) {
    aMin.x = aMax.x = anchor;
    delta.x = size;
    pos.x = p;
  } else {
    aMin.y = aMax.y = anchor;
    delta.y = size;
    pos.y = p;
  }
  // AnchoredPosition above has already absorbed direct moves, so this comparison is current. It
  // keeps a repeated layout pass from marking the layout dirty again.
  if (aMin == anchorMin_ && aMax == anchorMax_ && delta == sizeDelta_ && pos == anchoredPosition_) return;
  Change([&] {
    anchorMin_ = aMin;
    anchorMax_ = aMax;
    sizeDelta_ = delta;
    anchoredPosition_ = pos;
  });
}

const RectTransform::WidgetParts& RectTransform::Parts() const {
  const uint64_t sig = GetGameObject()->ComponentsStamp();
  // The cached raw pointers hold only while the stamp matches, so it has to change whenever a
  // component is added or removed.
  if (sig == cache_.signature) return cache_;
  const auto& list = GetGameObject()->Components();
  WidgetParts found;
  found.signature = sig;
  for (const auto& c : list) {
    Component* k = c.get();
    // Tested apart from the chain below, because a layout controller may also be one of those
    // kinds.
    if (dynamic_cast<ILayoutController*>(k)) found.layoutController = true;
    if (auto* g = dynamic_cast<Graphic*>(k)) {
      if (found.graphicCount < 4) found.graphics[found.graphicCount++] = g;
    } else if (auto* cg = dynamic_cast<CanvasGroup*>(k)) {
      if (!found.group) found.group = cg;
    } else if (auto* m = dynamic_cast<Mask*>(k)) {
      if (!found.mask) found.mask = m;
    } else if (auto* s = dynamic_cast<Selectable*>(k)) {
      if (!found.selectable) found.selectable = s;
    } else if (auto* r = dynamic_cast<GraphicRaycaster*>(k)) {
      if (found.raycaster) found.moreRaycasters = true;
      else found.raycaster = r;
    }
  }
  cache_ = found;
  return cache_;
}

void RectTransform::MarkLayoutDirty() {
  // Only layout groups and fitters care about rectangles: their own, and their children's.
  RectTransform* parent = ParentRect();
  if (Parts().layoutController || (parent && parent->Parts().layoutController)) UISystem::MarkLayoutDirty();
}

Vector2 ScreenCenterOf(const RectTransform* rect) {
  if (!rect) return {};
  Vector3 c[4];
  rect->GetWorldCorners(c);
  // The midpoint of two opposite corners is the centre even for a rotated rectangle.
  return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

}  // namespace Engine::UI
