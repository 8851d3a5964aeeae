/*
 * Tracks whether a pressable widget is held and turns that into a tint and a drawing scale.
 * Pointer events only set or clear the pressed flag; UpdateVisual later combines it with the
 * interactable state, starts scale changes and fades the target graphic, while FeedbackScale gives
 * the scale for the current moment. Construction and destruction keep a shared registry and its
 * version number in step.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace Engine::UI {

namespace {
constexpr float kScaleDuration = 0.08f;

std::vector<Selectable*>& Registry() {
  static std::vector<Selectable*> all;
  return all;
}
uint64_t g_registryVersion = 1;
}  // namespace

Selectable::Selectable(bool ticks) : Behaviour(ticks) {
  Registry().push_back(this);
  ++g_registryVersion;
}

Selectable::~Selectable() {
  std::erase(Registry(), this);
  ++g_registryVersion;
}

const std::vector<Selectable*>& Selectable::All() { return Registry(); }

uint64_t Selectable::AllVersion() { return g_registryVersion; }

Graphic* Selectable::TargetGraphic() const {
  // Setting null also counts as set, so it does not bring back the component search.
  if (targetSet_) return target_.Get();
  return GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Graphic* g) {
  target_ = g;
  targetSet_ = true;
}

bool Selectable::IsInteractable() const {
  return interactable_ && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(GetGameObject());
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
}

void Selectable::OnPointerUp(PointerEventData&) { pressed_ = false; }

void Selectable::OnDisable() { pressed_ = false; }

float Selectable::FeedbackScale() const {
  if (transition_ != Transition::Scale && transition_ != Transition::ColorTintAndScale) return 1;
  double t = (Time::RealtimeSinceStartup() - scaleStart_) / kScaleDuration;
  if (t >= 1) return scaleTo_;
  if (t < 0) t = 0;
  // Halfway, 0.04 seconds into a press from 1 to 0.94, this gives 0.97.
  return scaleFrom_ + (scaleTo_ - scaleFrom_) * static_cast<float>(t);
}

void Selectable::UpdateVisual(bool groupsAllowInteraction) {
  bool usable = interactable_ && groupsAllowInteraction;
  bool pressed = pressed_ && usable;
  float wantScale = pressed ? pressedScale_ : 1.0f;
  if (wantScale != scaleTo_) {
    // Must run before scaleTo_ and scaleStart_ change, since FeedbackScale reads both; a reversal
    // midway then continues from the current scale without a jump.
    scaleFrom_ = FeedbackScale();
    scaleTo_ = wantScale;
    scaleStart_ = Time::RealtimeSinceStartup();
  }
  Graphic* g = TargetGraphic();
  if (!g) return;
  if (transition_ != Transition::ColorTint && transition_ != Transition::ColorTintAndScale) {
    g->CrossFadeColor(Color::White(), 0);
    return;
  }
  Color tint = !usable ? colors_.disabled : pressed ? colors_.pressed : colors_.normal;
  g->CrossFadeColor(tint, colors_.fadeDuration);
}

}  // namespace Engine::UI
