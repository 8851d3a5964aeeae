#pragma once
#include <string>

#include "game/screens/popups/ClosedPopupView.h"
#include "platform/core/Ref.h"

namespace Engine::UI {
class Text;
}

namespace Korvo::Blockhaul {

class RewardedButton;
class UIButton;

// A closable offer: a description, a rewarded-video button with its label and a second
// action button (coins or the shop) with its own label. The booster offers build on it.
class ExtraClosedPopupView : public ClosedPopupView {
 public:
  // Set when the popup's template is built.
  void SetElements(Engine::UI::Text* description, RewardedButton* rewardButton, Engine::UI::Text* rewardedText,
                   UIButton* shopButton, Engine::UI::Text* shopButtonText);

  RewardedButton* RewardButton() const { return _rewardButton.Get(); }
  UIButton* ShopButton() const { return _shopButton.Get(); }

  std::string Description() const;
  void SetDescription(const std::string& text);
  std::string RewardedText() const;
  void SetRewardedText(const std::string& text);
  std::string ShopButtonText() const;
  void SetShopButtonText(const std::string& text);

 private:
  Engine::Ref<Engine::UI::Text> _description;
  Engine::Ref<RewardedButton> _rewardButton;
  Engine::Ref<Engine::UI::Text> _rewardedText;
  Engine::Ref<UIButton> _shopButton;
  Engine::Ref<Engine::UI::Text> _shopButtonText;
};

}  // namespace Korvo::Blockhaul
