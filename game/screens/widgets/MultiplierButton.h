#pragma once
#include <cstdint>

#include "game/screens/widgets/UIButton.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class CanvasGroup;
class Text;
}  // namespace Engine::UI

namespace Korvo::Blockhaul {

class RewardedButton;

// The menu's upgrade button: it shows its price (cost × multiplier) and level, and is
// bought with coins, or, when the player cannot pay, offered for a rewarded video.
class MultiplierButton : public UIButton {
 public:
  enum class Mode : int32_t { Coin = 0, Rewarded = 1 };

  Engine::Event<MultiplierButton*> CoinClick;
  Engine::Event<MultiplierButton*> RewardedClick;

  // Set when the button is built.
  void SetElements(RewardedButton* rewarded, Engine::UI::Text* coinText, Engine::UI::Text* multiplierText,
                   Engine::UI::CanvasGroup* rewardedLook, Engine::UI::CanvasGroup* coinLook, Engine::GameObject* upgrade);

  int32_t Cost() const { return _cost; }
  void SetCost(int32_t value) { _cost = value; }
  int32_t Multiplier() const { return _multiplier; }
  void SetMultiplier(int32_t value) { _multiplier = value; }
  Mode GetMode() const { return _mode; }
  RewardedButton* Rewarded() const { return _rewarded.Get(); }

  void SetMode(Mode mode);
  // Shows the price and level for a player holding `total` coins, and the look that fits.
  void UpdateAppear(int32_t total);

 protected:
  void Awake() override;
  void OnButtonClick() override;

 private:
  Engine::Ref<RewardedButton> _rewarded;
  Engine::Ref<Engine::UI::Text> _coinText;
  Engine::Ref<Engine::UI::Text> _multiplierText;
  Engine::Ref<Engine::UI::CanvasGroup> _rewardedLook;
  Engine::Ref<Engine::UI::CanvasGroup> _coinLook;
  Engine::Ref<Engine::GameObject> _upgrade;
  int32_t _cost = 0;
  int32_t _multiplier = 1;
  Mode _mode = Mode::Coin;
};

}  // namespace Korvo::Blockhaul
