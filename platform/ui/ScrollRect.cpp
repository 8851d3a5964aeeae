/*
 * Scrolls a content rectangle by changing its anchored position, while measuring positions in the
 * viewport's local space. The start of a drag records the pointer and the content's lower-left
 * corner; each drag event then moves the content to the matching spot and applies ClampOffset.
 * LateUpdate samples the content's speed during the drag and, after release, uses that velocity to
 * glide until it decays or an edge stops it.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/time/Time.h"

namespace Engine::UI {

RectTransform* ScrollRect::Viewport() const {
  if (RectTransform* v = viewport_.Get()) return v;
  return dynamic_cast<RectTransform*>(GetTransform());
}

Vector2 ScrollRect::ToViewport(Vector2 window) const {
  RectTransform* v = Viewport();
  v->ForceUpdate();
  Vector3 p = v->WorldToLocalMatrix().MultiplyPoint3x4({window.x, window.y, 0});
  return {p.x, p.y};
}

Rect ScrollRect::ContentBounds() const {
  RectTransform* c = content_.Get();
  RectTransform* v = Viewport();
  if (!c || !v) return {};
  Vector3 corners[4];
  c->GetWorldCorners(corners);
  Matrix4x4 toView = v->WorldToLocalMatrix();
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  // All four corners are converted because rotation can put the extremes at any of them.
  for (const Vector3& w : corners) {
    Vector3 p = toView.MultiplyPoint3x4(w);
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void ScrollRect::MoveContent(Vector2 delta) {
  RectTransform* c = content_.Get();
  RectTransform* v = Viewport();
  if (!c || !v || (delta.x == 0 && delta.y == 0)) return;
  // Viewport units to the content's parent units.
  Vector3 world = v->LocalToWorldMatrix().MultiplyVector({delta.x, delta.y, 0});
  // A displacement must not pick up any translation, so both conversions use MultiplyVector
  // instead of MultiplyPoint3x4.
  Vector3 local = world;
  if (Transform* p = c->Parent()) local = p->WorldToLocalMatrix().MultiplyVector(world);
  c->SetAnchoredPosition(c->AnchoredPosition() + Vector2{local.x, local.y});
}

Vector2 ScrollRect::ClampOffset() const {
  RectTransform* v = Viewport();
  if (!v || !content_) return {};
  Rect view = v->GetRect();
  Rect content = ContentBounds();
  Vector2 offset{};
  if (horizontal_) {
    // Content that fits is pinned to the left edge; otherwise only a gap is closed. With the view
    // from -100 to 100 and content from -60 to 340, the offset is -40.
    if (content.width <= view.width) offset.x = view.x - content.x;
    else if (content.x > view.x) offset.x = view.x - content.x;
    else if (content.XMax() < view.XMax()) offset.x = view.XMax() - content.XMax();
  }
  if (vertical_) {
    // Same scheme, but content that fits is pinned to the top edge, because y grows upwards.
    if (content.height <= view.height) offset.y = view.YMax() - content.YMax();
    else if (content.YMax() < view.YMax()) offset.y = view.YMax() - content.YMax();
    else if (content.y > view.y) offset.y = view.y - content.y;
  }
  return offset;
}

Vector2 ScrollRect::NormalizedPosition() const {
  RectTransform* v = Viewport();
  if (!v || !content_) return {};
  Rect view = v->GetRect();
  Rect content = ContentBounds();
  Vector2 n{};
  if (content.width > view.width) n.x = (view.x - content.x) / (content.width - view.width);
  // A view 200 high at y -100 with content 500 high at y -250 gives 150 / 300 = 0.5. Content that
  // fits reports 1, in line with its place at the top.
  if (content.height > view.height) n.y = (view.y - content.y) / (content.height - view.height);
  else n.y = 1;
  return n;
}

void ScrollRect::SetNormalizedPosition(Vector2 n) {
  RectTransform* v = Viewport();
  if (!v || !content_) return;
  Rect view = v->GetRect();
  Rect content = ContentBounds();
  Vector2 delta{};
  // Solves the formula of NormalizedPosition for the content's position; an axis whose content
  // fits is left alone.
  if (content.width > view.width) delta.x = (view.x - n.x * (content.width - view.width)) - content.x;
  if (content.height > view.height) delta.y = (view.y - n.y * (content.height - view.height)) - content.y;
  MoveContent(delta);
  velocity_ = {};
  ValueChanged.Invoke(NormalizedPosition());
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (!content_) return;
  dragging_ = true;
  // From where the finger went down, so the content stays under it once the drag starts.
  pointerStart_ = ToViewport(e.pressPosition);
  Rect c = ContentBounds();
  // Viewport-local coordinates, the same space as pointerStart_, so OnDrag can add the pointer's
  // travel directly.
  contentStartWorld_ = {c.x, c.y};
  hasLast_ = false;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || !content_) return;
  Vector2 pointer = ToViewport(e.position);
  // Measured from the start of the drag, not the last event, so clamping does not shift the grip:
  // after a pull past an edge, the pointer must first come back by the excess.
  Vector2 want = contentStartWorld_ + (pointer - pointerStart_);
  Rect c = ContentBounds();
  Vector2 delta{horizontal_ ? want.x - c.x : 0, vertical_ ? want.y - c.y : 0};
  MoveContent(delta);
  MoveContent(ClampOffset());
  ValueChanged.Invoke(NormalizedPosition());
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::LateUpdate() {
  if (!content_) return;
  float dt = Time::UnscaledDeltaTime();
  Rect c = ContentBounds();
  Vector2 pos{c.x, c.y};
  if (dragging_) {
    if (hasLast_ && dt > 0) {
      Vector2 v = (pos - lastContentPos_) / dt;
      // At a dt of 0.02 the new sample weighs 0.2; from 0.1 seconds upwards it replaces the old
      // value. Holding the pointer still therefore lets the speed fade before release.
      velocity_ = Vector2::Lerp(velocity_, v, std::min(1.0f, dt * 10));
    }
  } else if (inertia_ && dt > 0 && (velocity_.x != 0 || velocity_.y != 0)) {
    // Using dt as the exponent keeps the decay independent of frame rate: at 0.135, a speed of
    // 1000 falls to 135 after one second.
    velocity_ = velocity_ * std::pow(deceleration_, dt);
    if (std::fabs(velocity_.x) < 1) velocity_.x = 0;
    if (std::fabs(velocity_.y) < 1) velocity_.y = 0;
    Vector2 step{horizontal_ ? velocity_.x * dt : 0, vertical_ ? velocity_.y * dt : 0};
    MoveContent(step);
    Vector2 back = ClampOffset();
    // A correction means an edge was reached, so the glide ends on that axis only.
    if (back.x != 0) velocity_.x = 0;
    if (back.y != 0) velocity_.y = 0;
    MoveContent(back);
    ValueChanged.Invoke(NormalizedPosition());
  } else if (!inertia_) {
    velocity_ = {};
  }
  // Measured again after the glide's own moves, so the next sample starts from where the content
  // ended up.
  c = ContentBounds();
  lastContentPos_ = {c.x, c.y};
  hasLast_ = true;
}

}  // namespace Engine::UI
