#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/ui/PointerEvents.h"

namespace Engine::UI {

class Graphic;

// How a selectable shows its state.
enum class Transition {
  None,
  ColorTint,          // the target graphic is tinted by the state's colour
  Scale,              // the widget shrinks a little while pressed
  ColorTintAndScale,
};

struct ColorBlock {
  Color normal = Color::White();
  Color pressed = {0.78f, 0.78f, 0.78f, 1};
  Color disabled = {0.78f, 0.78f, 0.78f, 0.5f};
  float fadeDuration = 0.1f;  // seconds of real time
};

// Base of the widgets a player presses: an interactable switch (combined with the canvas
// groups above), the pressed state, and the visual feedback of both. The feedback is
// applied while drawing, so it never fights with tweens of the widget's own colour or scale.
class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool v) { interactable_ = v; }
  // Interactable and allowed by every canvas group above, and active and enabled.
  bool IsInteractable() const;
  bool IsPressed() const { return pressed_; }

  // The graphic tinted by the states: the one set, else the first graphic on this object.
  Graphic* TargetGraphic() const;
  void SetTargetGraphic(Graphic* g);
  Transition GetTransition() const { return transition_; }
  void SetTransition(Transition t) { transition_ = t; }
  const ColorBlock& Colors() const { return colors_; }
  void SetColors(const ColorBlock& c) { colors_ = c; }
  float PressedScale() const { return pressedScale_; }
  void SetPressedScale(float s) { pressedScale_ = s; }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;

  // The scale the UI system applies to this widget's drawing now (1 unless pressed).
  float FeedbackScale() const;
  // Brings the tint of the target graphic up to date (called while drawing).
  void UpdateVisual(bool groupsAllowInteraction);

  // Every selectable that exists, in creation order (the UI system keeps their feedback
  // going on frames that draw nothing).
  static const std::vector<Selectable*>& All();
  // Incremented whenever a selectable is made or goes.
  static uint64_t AllVersion();

 protected:
  explicit Selectable(bool ticks = false);
  ~Selectable() override;
  void OnDisable() override;

 private:
  bool interactable_ = true;
  bool pressed_ = false;
  Ref<Graphic> target_;
  bool targetSet_ = false;
  Transition transition_ = Transition::ColorTintAndScale;
  ColorBlock colors_;
  float pressedScale_ = 0.94f;
  // Scale feedback eases between 1 and the pressed scale.
  float scaleFrom_ = 1, scaleTo_ = 1;
  double scaleStart_ = 0;
};

}  // namespace Engine::UI
