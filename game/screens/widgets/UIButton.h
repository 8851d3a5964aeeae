#pragma once
#include <string>

#include "framework/ui/UIBaseBehaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace Engine::UI {
class Button;
class Text;
}  // namespace Engine::UI

namespace Korvo::Blockhaul {

// A pressable element of the game's screens: Click, Down and Up from the engine button on
// the same object (raised only while it is interactable), and a label found under it.
class UIButton : public UI::UIBaseBehaviour {
 public:
  Engine::Event<> Click;
  Engine::Event<> Down;
  Engine::Event<> Up;

  // Whether the engine button is interactable.
  virtual bool Enabled() const;
  virtual void SetEnabled(bool value);
  const std::string& Text() const { return _text; }
  // Also writes the first label found under the button.
  void SetText(const std::string& text);

  Engine::UI::Button* Button() const { return _button.Get(); }
  Engine::UI::Text* Label() const { return _label.Get(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

  virtual void OnButtonClick();
  virtual void OnButtonDown();
  virtual void OnButtonUp();

 private:
  Engine::Ref<Engine::UI::Button> _button;
  Engine::Ref<Engine::UI::Text> _label;
  std::string _text;
};

}  // namespace Korvo::Blockhaul
