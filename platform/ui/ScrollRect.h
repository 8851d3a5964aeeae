#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

namespace Engine::UI {

// A viewport that a content rectangle scrolls in: dragging moves the content (on the
// enabled axes), which is kept covering the viewport (content smaller than the viewport
// stays at its top-left). Released with speed, it glides on and slows down. Put a Mask on
// the viewport to clip the content to it.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  ScrollRect() : Behaviour(true) {}

  Event<Vector2> ValueChanged;  // the normalised position after every move

  RectTransform* Content() const { return content_.Get(); }
  void SetContent(RectTransform* r) { content_ = r; }
  // The visible area (this object's rectangle when not set).
  RectTransform* Viewport() const;
  void SetViewport(RectTransform* r) { viewport_ = r; }
  bool Horizontal() const { return horizontal_; }
  void SetHorizontal(bool v) { horizontal_ = v; }
  bool Vertical() const { return vertical_; }
  void SetVertical(bool v) { vertical_ = v; }
  bool Inertia() const { return inertia_; }
  void SetInertia(bool v) { inertia_ = v; }
  // Fraction of the speed kept after one second of gliding.
  float DecelerationRate() const { return deceleration_; }
  void SetDecelerationRate(float r) { deceleration_ = r; }
  Vector2 Velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {}; }

  // (0, 0) shows the content's lower-left end, (1, 1) its upper-right end.
  Vector2 NormalizedPosition() const;
  void SetNormalizedPosition(Vector2 p);

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;

 protected:
  void LateUpdate() override;

 private:
  Rect ContentBounds() const;  // in the viewport's local space
  Vector2 ToViewport(Vector2 window) const;
  // Moves the content by a delta in viewport units.
  void MoveContent(Vector2 delta);
  // The move that brings the content back to covering the viewport.
  Vector2 ClampOffset() const;

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  bool horizontal_ = false;
  bool vertical_ = true;
  bool inertia_ = true;
  float deceleration_ = 0.135f;
  bool dragging_ = false;
  Vector2 pointerStart_{};
  Vector2 contentStartWorld_{};
  Vector2 lastContentPos_{};
  bool hasLast_ = false;
  Vector2 velocity_{};
};

}  // namespace Engine::UI
