#pragma once
#include "game/screens/popups/ClosedPopupView.h"
#include "platform/core/Ref.h"

namespace Engine::UI {
class Text;
}

namespace Korvo::Blockhaul {

class RewardedButton;

// The free-coins offer: a video for the configuration's extra coins. The button's label
// shows what the video pays.
class RewardedShopPopupView : public ClosedPopupView {
 public:
  void SetElements(RewardedButton* button, Engine::UI::Text* description, Engine::UI::Text* buttonText);
  RewardedButton* Button() const { return _button.Get(); }

 protected:
  void Awake() override;

 private:
  Engine::Ref<RewardedButton> _button;
  Engine::Ref<Engine::UI::Text> _description;
  Engine::Ref<Engine::UI::Text> _buttonText;
};

// What an entry whose screen is not in the game yet opens: a title, a line and a close button.
class NoticePopupView : public ClosedPopupView {};

}  // namespace Korvo::Blockhaul
