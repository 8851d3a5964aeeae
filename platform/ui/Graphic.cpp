/*
 * Gives drawable elements what they share: finding their canvas, fading a tint over real time, and
 * telling whether the latest draw list holds them. A fade stores only its end points, start and
 * duration, so the tint is computed on request and needs no per-frame update.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace Engine::UI {

RectTransform* Graphic::GetRectTransform() const { return AsRect(GetTransform()); }

Canvas* Graphic::GetCanvas() const {
  for (Transform* t = GetTransform(); t; t = t->Parent())
    if (auto* rt = AsRect(t); rt && rt->OwnCanvas()) return rt->OwnCanvas();
  return nullptr;
}

void Graphic::CrossFadeColor(Color target, float duration) {
  // Asking again for the same target leaves a running fade alone instead of restarting its clock.
  if (target == tintTo_) return;
  // Read before the fields below change, so a fade interrupted halfway goes on from the tint shown
  // now.
  tintFrom_ = CurrentTint();
  tintTo_ = target;
  tintStart_ = Time::RealtimeSinceStartup();
  tintDuration_ = duration;
}

Color Graphic::CurrentTint() const {
  if (tintDuration_ <= 0) return tintTo_;
  double t = (Time::RealtimeSinceStartup() - tintStart_) / tintDuration_;
  if (t >= 1) return tintTo_;
  return Color::Lerp(tintFrom_, tintTo_, static_cast<float>(t));
}

bool Graphic::WasDrawn() const {
  UISystem* ui = UISystem::Find();
  if (!ui) return false;
  uint64_t serial = ui->DrawListSerial();  // first: it may write a list that was waiting
  return drawnIn_ != 0 && drawnIn_ == serial;
}

bool Graphic::HitTest(Vector2 localPoint) const {
  RectTransform* rt = GetRectTransform();
  return rt && rt->GetRect().Contains(localPoint);
}

void Graphic::OnEnable() { UISystem::MarkLayoutDirty(); }
void Graphic::OnDisable() { UISystem::MarkLayoutDirty(); }

}  // namespace Engine::UI
