/*
 * Holds an on/off state and redraws the sprite and colours from it in Show, which Awake, SetIsOn
 * and OnClick all go through.
 */
#include "game/screens/widgets/SwitchButton.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Korvo::Blockhaul {

// Only stores the look; it appears at the next Show.
void SwitchButton::SetLook(Engine::UI::Sprite active, Engine::UI::Sprite inactive, Engine::Color activeColor,
                           Engine::Color inactiveColor) {
  _activeSprite = active;
  _inactiveSprite = inactive;
  _activeColor = activeColor;
  _inactiveColor = inactiveColor;
}

void SwitchButton::SetElements(Engine::UI::Image* icon, Engine::UI::Image* toggle, Engine::UI::Text* text) {
  _icon = icon;
  _toggle = toggle;
  _text = text;
}

void SwitchButton::Awake() {
  UIBaseBehaviour::Awake();
  _button = GetComponent<Engine::UI::Button>();
  if (Engine::UI::Button* button = _button.Get()) button->Click.Add(this, &SwitchButton::OnClick);
  Show();
}

void SwitchButton::OnDestroy() {
  // Drops the subscription made in Awake, so the engine button keeps no callback into a destroyed
  // switch.
  if (Engine::UI::Button* button = _button.Get()) button->Click.RemoveAll(this);
  UIBaseBehaviour::OnDestroy();
}

void SwitchButton::SetIsOn(bool value) {
  if (value == _isOn) return;
  _isOn = value;
  Show();
}

void SwitchButton::OnClick() {
  _isOn = !_isOn;
  Show();
  // Raised last, so listeners find IsOn and the picture already updated. SetIsOn leaves this out,
  // so a listener can set the switch without being called again.
  Changed.Invoke(this, _isOn);
}

void SwitchButton::Show() {
  if (Engine::UI::Image* toggle = _toggle.Get()) toggle->SetSprite(_isOn ? _activeSprite : _inactiveSprite);
  const Engine::Color color = _isOn ? _activeColor : _inactiveColor;
  if (Engine::UI::Image* icon = _icon.Get()) icon->SetColor(color);
  if (Engine::UI::Text* text = _text.Get()) text->SetColor(color);
}

}  // namespace Korvo::Blockhaul
