/*
 * Passes a chest's button press on as an event carrying the chest itself, and switches the chest
 * to its opened look. SetElements has to run before Awake, which subscribes to the button it
 * finds. Opening does not stop later presses, so the listener has to check IsOpen.
 */
#include "game/screens/chests/ChestItem.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace Korvo::Blockhaul {

void ChestItem::SetElements(Engine::UI::Button* button, Engine::UI::Image* image, Engine::GameObject* chest) {
  _button = button;
  _image = image;
  _chest = chest;
}

void ChestItem::Awake() {
  UIBaseBehaviour::Awake();
  if (Engine::UI::Button* button = _button.Get()) {
    button->Click.Add(this, &ChestItem::OnButtonClick);
    _listening = true;
  }
}

void ChestItem::OnDestroy() {
  // _listening is set only once Awake has subscribed, so an item without a subscription removes
  // nothing.
  if (Engine::UI::Button* button = _button.Get(); button && _listening) button->Click.RemoveAll(this);
  UIBaseBehaviour::OnDestroy();
}

void ChestItem::OnButtonClick() { Click.Invoke(this); }

void ChestItem::Open() {
  _isOpen = true;
  if (Engine::UI::Image* image = _image.Get()) {
    Engine::Color c = image->GetColor();
    c.a = kOpenAlpha;
    image->SetColor(c);
  }
  if (Engine::GameObject* chest = _chest.Get()) chest->SetActive(false);
}

}  // namespace Korvo::Blockhaul
