#pragma once
#include "framework/ui/PopupView.h"
#include "platform/core/Ref.h"

namespace Engine::UI {
class Button;
}

namespace Korvo::Blockhaul {

// A popup with an optional close button: a tap on it closes the popup.
class ClosedPopupView : public UI::PopupView {
 public:
  // Set when the popup's template is built.
  void SetCloseButton(Engine::UI::Button* button);
  Engine::UI::Button* CloseButton() const { return _closeButton.Get(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnCloseClick() { Close(); }
  Engine::Ref<Engine::UI::Button> _closeButton;
};

}  // namespace Korvo::Blockhaul
