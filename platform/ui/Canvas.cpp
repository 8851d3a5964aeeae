/*
 * Ties a canvas to its RectTransform and works out the scale between canvas units and window
 * pixels. Enabling a canvas binds the rectangle, registers with UISystem and, for a root overlay
 * canvas, centres and scales the rectangle to the window. Questions about scale, size and sorting
 * climb the parent chain, whose links are cached until the object structure changes. NotePlacement
 * records what a placement depended on and PlacementHolds compares it with the present, so an
 * unchanged canvas need not be placed again.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UISystem.h"

namespace Engine::UI {

void Canvas::Bind() {
  if (rect_) return;
  rect_ = dynamic_cast<RectTransform*>(GetTransform());
  if (!rect_) {
    Log::Error("Canvas on \"" + GetGameObject()->Name() + "\" needs a RectTransform (create the object with GameObject::CreateWith<RectTransform>); it draws nothing");
    return;
  }
  // The first canvas to bind owns the rectangle's back pointer; OnDestroy clears it only if it
  // still points here.
  if (!rect_->canvas_) rect_->canvas_ = this;
}

void Canvas::Awake() { Bind(); }

void Canvas::OnEnable() {
  Bind();
  if (!rect_) return;
  UISystem::Get().AddCanvas(this);
  registered_ = true;
  // Children placed through the Transform API right away must see the window mapping.
  if (DrivesRect()) ApplyScreenTransform();
  UISystem::MarkLayoutDirty();
}

void Canvas::OnDisable() {
  if (registered_) {
    if (auto* ui = UISystem::Find()) ui->RemoveCanvas(this);
    registered_ = false;
  }
  UISystem::MarkLayoutDirty();
}

void Canvas::OnDestroy() {
  if (rect_ && rect_->canvas_ == this) rect_->canvas_ = nullptr;
}

void Canvas::SetRenderMode(RenderMode mode) {
  renderMode_ = mode;
  UISystem::MarkLayoutDirty();
}

void Canvas::SetReferenceResolution(Vector2 r) {
  // Each axis falls back on its own, so {0, 800} becomes {1080, 800}; a zero here would be a
  // divisor in OwnScaleFactorFor.
  referenceResolution_ = {r.x > 0 ? r.x : kReferenceWidth, r.y > 0 ? r.y : kReferenceHeight};
  UISystem::MarkLayoutDirty();
}

Canvas* Canvas::ParentCanvas() const {
  // The answer changes only with parents, components and their binding.
  const uint64_t stamp = GameObject::StructureVersion();
  // A null parent is cached too, so a root canvas walks its ancestors once per structure version.
  if (parentStamp_ != stamp) {
    parent_ = FindParentCanvas();
    parentStamp_ = stamp;
  }
  return parent_;
}

Canvas* Canvas::FindParentCanvas() const {
  for (Transform* t = GetTransform()->Parent(); t; t = t->Parent()) {
    auto* rt = AsRect(t);
    if (!rt) continue;
    if (rt->canvas_ && IsAlive(rt->canvas_)) return rt->canvas_;
    // A parent canvas built in the same construction may not have started yet (a nested
    // canvas can be switched on earlier, by a lower-ranked component); it is the parent
    // all the same, or the nested one would lay itself out as a window-sized root.
    if (auto* pending = rt->GetGameObject()->GetComponent<Canvas>()) return pending;
  }
  return nullptr;
}

Canvas* Canvas::RootCanvas() const {
  const Canvas* c = this;
  while (Canvas* p = c->ParentCanvas()) c = p;
  return const_cast<Canvas*>(c);
}

// The climb cannot run off the top, because a root canvas counts as a sorting root. A nested
// canvas of order 5 without an override, under a root of order 2, gives 2.
int Canvas::EffectiveSortingOrder() const {
  const Canvas* c = this;
  while (!c->IsSortingRoot()) c = c->ParentCanvas();
  return c->sortingOrder_;
}

bool Canvas::DrivesRect() const { return renderMode_ == RenderMode::ScreenSpaceOverlay && IsRootCanvas(); }

float Canvas::ScaleFactor() const {
  const Canvas* root = RootCanvas();
  if (root != this) return root->ScaleFactor();
  if (renderMode_ == RenderMode::WorldSpace) return 1;
  if (scaleMode_ == ScaleMode::ConstantPixelSize) return constantScale_;
  return ScaleFactorFor(UIScreen::Size());
}

float Canvas::ScaleFactorFor(Vector2 screen) const {
  const Canvas* root = RootCanvas();
  if (root != this) return root->ScaleFactorFor(screen);
  return OwnScaleFactorFor(screen);
}

float Canvas::OwnScaleFactorFor(Vector2 screen) const {
  if (renderMode_ == RenderMode::WorldSpace) return 1;
  if (scaleMode_ == ScaleMode::ConstantPixelSize) return constantScale_;
  float sx = screen.x / referenceResolution_.x;
  float sy = screen.y / referenceResolution_.y;
  // For a 1440×1920 window and the default reference, sx is 1.33 and sy is 1: Expand gives 1 and a
  // 1440×1920 canvas, Shrink gives 1.33 and 1080×1440.
  switch (matchMode_) {
    case ScreenMatchMode::Expand: return std::min(sx, sy);
    case ScreenMatchMode::Shrink: return std::max(sx, sy);
    case ScreenMatchMode::MatchWidthOrHeight: {
      // Blending logs makes opposite ratios cancel: sx 2 and sy 0.5 at match 0.5 give log 0 and
      // scale 1, where a plain average would give 1.25.
      float l = std::log2(sx) + (std::log2(sy) - std::log2(sx)) * match_;
      return std::exp2(l);
    }
  }
  return 1;
}

Vector2 Canvas::CanvasSize() const {
  const Canvas* root = RootCanvas();
  if (root->renderMode_ == RenderMode::WorldSpace) return root->rect_ ? root->rect_->sizeDelta_ : Vector2{};
  Vector2 screen = UIScreen::Size();
  return screen / root->ScaleFactorFor(screen);
}

bool Canvas::PlacementHolds() const {
  if (!placed_.valid || !rect_ || rect_->placementPending_) return false;
  const Vector2 screen = UIScreen::Size();
  const Transform* parent = rect_->Parent();
  // Pointers are compared before Version is read, and only the present parent is dereferenced,
  // since the recorded one may be gone.
  return screen == placed_.screen && OwnScaleFactorFor(screen) == placed_.scale && parent == placed_.parent &&
         (!parent || parent->Version() == placed_.parentVersion) && rect_->LocalPosition() == placed_.position &&
         rect_->LocalRotation() == placed_.rotation && rect_->LocalScale() == placed_.localScale &&
         rect_->Pivot() == placed_.pivot;
}

// Call it after placing: the values are read back from the rectangle, so the exact comparisons in
// PlacementHolds match until something moves it.
void Canvas::NotePlacement() {
  if (!rect_) return;
  const Vector2 screen = UIScreen::Size();
  const Transform* parent = rect_->Parent();
  placed_ = {true,
             screen,
             OwnScaleFactorFor(screen),
             parent,
             parent ? parent->Version() : 0,
             rect_->LocalPosition(),
             rect_->LocalRotation(),
             rect_->LocalScale(),
             rect_->Pivot()};
}

void Canvas::ApplyScreenTransform() {
  if (!rect_) return;
  Vector2 screen = UIScreen::Size();
  float s = ScaleFactorFor(screen);
  Vector3 center{screen.x * 0.5f, screen.y * 0.5f, 0};
  rect_->pivot_ = {0.5f, 0.5f};
  Transform* parent = rect_->Parent();
  Vector3 wantScale{s, s, s};
  if (parent) {
    Vector3 ps = parent->LossyScale();
    // Dividing by the parent's world scale cancels it: s 0.5 under a parent scaled 2 gives 0.25. A
    // zero axis cannot be divided by and takes s itself.
    wantScale = {ps.x != 0 ? s / ps.x : s, ps.y != 0 ? s / ps.y : s, ps.z != 0 ? s / ps.z : s};
    Vector3 local = parent->InverseTransformPoint(center);
    if (!(rect_->LocalPosition() == local)) rect_->SetLocalPosition(local);
    Quaternion r = Quaternion::Inverse(parent->Rotation());
    if (!(rect_->LocalRotation() == r)) rect_->SetLocalRotation(r);
  } else {
    if (!(rect_->LocalPosition() == center)) rect_->SetLocalPosition(center);
    if (!(rect_->LocalRotation() == Quaternion::Identity())) rect_->SetLocalRotation(Quaternion::Identity());
  }
  if (!(rect_->LocalScale() == wantScale)) rect_->SetLocalScale(wantScale);
}

}  // namespace Engine::UI
