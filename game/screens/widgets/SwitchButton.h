#pragma once
#include "framework/ui/UIBaseBehaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/ui/Sprite.h"

namespace Engine::UI {
class Button;
class Image;
class Text;
}  // namespace Engine::UI

namespace Korvo::Blockhaul {

// An on/off switch (sound, music, vibration): a tap flips it and reports the new state.
class SwitchButton : public UI::UIBaseBehaviour {
 public:
  Engine::Event<SwitchButton*, bool> Changed;

  // Set when the switch is built.
  void SetLook(Engine::UI::Sprite active, Engine::UI::Sprite inactive, Engine::Color activeColor,
               Engine::Color inactiveColor);
  void SetElements(Engine::UI::Image* icon, Engine::UI::Image* toggle, Engine::UI::Text* text);

  bool IsOn() const { return _isOn; }
  // Shows the new state without raising Changed.
  void SetIsOn(bool value);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnClick();
  void Show();

  Engine::UI::Sprite _activeSprite{};
  Engine::UI::Sprite _inactiveSprite{};
  Engine::Color _activeColor = Engine::Color::White();
  Engine::Color _inactiveColor{0.6f, 0.6f, 0.6f, 1};
  Engine::Ref<Engine::UI::Image> _icon;
  Engine::Ref<Engine::UI::Image> _toggle;
  Engine::Ref<Engine::UI::Text> _text;
  Engine::Ref<Engine::UI::Button> _button;
  bool _isOn = false;
};

}  // namespace Korvo::Blockhaul
