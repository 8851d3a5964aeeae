/*
 * Keeps a toggle's target graphic enabled while the toggle is off and disabled while it is on,
 * following the toggle's change event.
 */
#include "game/screens/widgets/ToggleGraphicSwap.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Toggle.h"

namespace Korvo::Blockhaul {

void ToggleGraphicSwap::OnEnable() {
  if (!_toggle) _toggle = GetComponent<Engine::UI::Toggle>();
  Engine::UI::Toggle* toggle = _toggle.Get();
  if (!toggle) return;
  toggle->ValueChanged.Add(this, &ToggleGraphicSwap::OnValueChanged);
  // Applies the present state at once, without waiting for the first change.
  OnValueChanged(toggle->IsOn());
}

void ToggleGraphicSwap::OnDisable() {
  // Pairs with the Add in OnEnable; otherwise each re-enabling would subscribe once more.
  if (Engine::UI::Toggle* toggle = _toggle.Get()) toggle->ValueChanged.RemoveAll(this);
}

void ToggleGraphicSwap::OnValueChanged(bool isOn) {
  Engine::UI::Toggle* toggle = _toggle.Get();
  if (!toggle) return;
  if (Engine::UI::Graphic* target = toggle->TargetGraphic()) target->SetEnabled(!isOn);
}

}  // namespace Korvo::Blockhaul
