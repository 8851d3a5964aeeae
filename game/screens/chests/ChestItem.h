#pragma once
#include "framework/ui/UIBaseBehaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class Button;
class Image;
}  // namespace Engine::UI

namespace Korvo::Blockhaul {

// One chest of the chests popup: a press raises Click with the chest; an open chest
// shows faded, its chest gone, so the prize made under it stands out.
class ChestItem : public UI::UIBaseBehaviour {
 public:
  static constexpr float kOpenAlpha = 0.3f;

  Engine::Event<ChestItem*> Click;

  // Set when the chest is built.
  void SetElements(Engine::UI::Button* button, Engine::UI::Image* image, Engine::GameObject* chest);

  bool IsOpen() const { return _isOpen; }
  void Open();
  Engine::GameObject* ChestGraphic() const { return _chest.Get(); }
  Engine::UI::Button* Button() const { return _button.Get(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnButtonClick();

  Engine::Ref<Engine::UI::Button> _button;
  Engine::Ref<Engine::UI::Image> _image;
  Engine::Ref<Engine::GameObject> _chest;
  bool _isOpen = false;
  bool _listening = false;
};

}  // namespace Korvo::Blockhaul
