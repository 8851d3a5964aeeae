/*
 * Passes the engine button's click, down and up on to this class's own events through virtual
 * handlers, which subclasses can override to add behaviour.
 */
#include "game/screens/widgets/UIButton.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Korvo::Blockhaul {

void UIButton::Awake() {
  UIBaseBehaviour::Awake();
  _button = GetComponent<Engine::UI::Button>();
  _label = GetComponentInChildren<Engine::UI::Text>(true);
  if (Engine::UI::Button* button = _button.Get()) {
    // The handlers are virtual, so a call through this member pointer reaches an override such as
    // RewardedButton::OnButtonClick.
    button->Click.Add(this, &UIButton::OnButtonClick);
    button->Down.Add(this, &UIButton::OnButtonDown);
    button->Up.Add(this, &UIButton::OnButtonUp);
  }
}

void UIButton::OnDestroy() {
  if (Engine::UI::Button* button = _button.Get()) {
    button->Click.RemoveAll(this);
    button->Down.RemoveAll(this);
    button->Up.RemoveAll(this);
  }
  UIBaseBehaviour::OnDestroy();
}

bool UIButton::Enabled() const {
  // Without an engine button this counts as disabled, and SetEnabled does nothing.
  Engine::UI::Button* button = _button.Get();
  return button && button->Interactable();
}

void UIButton::SetEnabled(bool value) {
  if (Engine::UI::Button* button = _button.Get()) button->SetInteractable(value);
}

void UIButton::SetText(const std::string& text) {
  // Stored even when there is no label, so Text() still returns it.
  _text = text;
  if (Engine::UI::Text* label = _label.Get()) label->SetText(text);
}

void UIButton::OnButtonClick() { Click.Invoke(); }
void UIButton::OnButtonDown() { Down.Invoke(); }
void UIButton::OnButtonUp() { Up.Invoke(); }

}  // namespace Korvo::Blockhaul
