#pragma once
#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace Engine::UI {

class Canvas;
class RectTransform;
class UIMeshWriter;

// Base of everything a canvas draws: a colour, whether it takes pointer presses, and the
// triangles it writes each frame. Graphics draw in hierarchy order (later siblings on
// top) on their nearest canvas.
class Graphic : public Behaviour {
 public:
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  // Raycast targets take pointer presses (and so keep them from what lies below).
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool v) { raycastTarget_ = v; }

  RectTransform* GetRectTransform() const;
  // The nearest canvas above (or on) this object.
  Canvas* GetCanvas() const;

  // Fades the tint that multiplies the colour (buttons use it for their states) to `target`
  // over `duration` seconds of real time.
  void CrossFadeColor(Color target, float duration);
  Color CurrentTint() const;

  // Whether the graphic is in the latest draw list (shown, unless fully transparent).
  bool WasDrawn() const;

  // Whether a point in local space hits the graphic (the rectangle by default).
  virtual bool HitTest(Vector2 localPoint) const;
  // Writes the graphic's triangles; called by the UI system while it builds the draw list.
  virtual void PopulateMesh(UIMeshWriter& writer) = 0;

 protected:
  explicit Graphic(bool ticks = false) : Behaviour(ticks) {}
  void OnEnable() override;
  void OnDisable() override;

  Color color_ = Color::White();
  bool raycastTarget_ = true;

 private:
  friend class UISystem;
  uint64_t drawnIn_ = 0;  // serial of the draw list it was last written to
  Color tintFrom_ = Color::White();
  Color tintTo_ = Color::White();
  double tintStart_ = 0;
  float tintDuration_ = 0;
};

}  // namespace Engine::UI
