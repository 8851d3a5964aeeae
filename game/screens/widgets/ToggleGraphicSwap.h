#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace Engine::UI {
class Toggle;
}

namespace Korvo::Blockhaul {

// Hides a toggle's target graphic while the toggle is on (the checkmark takes its place).
class ToggleGraphicSwap : public Engine::Behaviour {
 public:
  ToggleGraphicSwap() : Engine::Behaviour(false) {}

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnValueChanged(bool isOn);
  Engine::Ref<Engine::UI::Toggle> _toggle;
};

}  // namespace Korvo::Blockhaul
