/*
 * Switches an upgrade button between a coin look and a rewarded look, and sends its click to the
 * matching event. UpdateAppear compares the player's coins with the price and picks the mode; the
 * click then follows that stored mode without checking the coins again.
 */
#include "game/screens/widgets/MultiplierButton.h"

#include <string>

#include "game/screens/widgets/RewardedButton.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace Korvo::Blockhaul {

void MultiplierButton::SetElements(RewardedButton* rewarded, Engine::UI::Text* coinText,
                                   Engine::UI::Text* multiplierText, Engine::UI::CanvasGroup* rewardedLook,
                                   Engine::UI::CanvasGroup* coinLook, Engine::GameObject* upgrade) {
  _rewarded = rewarded;
  _coinText = coinText;
  _multiplierText = multiplierText;
  _rewardedLook = rewardedLook;
  _coinLook = coinLook;
  _upgrade = upgrade;
}

void MultiplierButton::Awake() {
  UIButton::Awake();
  SetMode(Mode::Coin);
}

void MultiplierButton::SetMode(Mode mode) {
  _mode = mode;
  const bool rewarded = mode == Mode::Rewarded;
  // Both looks stay active and only their alpha changes, whereas the upgrade object is really
  // switched off in rewarded mode.
  if (Engine::UI::CanvasGroup* look = _rewardedLook.Get()) look->SetAlpha(rewarded ? 1.0f : 0.0f);
  if (Engine::UI::CanvasGroup* look = _coinLook.Get()) look->SetAlpha(rewarded ? 0.0f : 1.0f);
  if (Engine::GameObject* upgrade = _upgrade.Get()) upgrade->SetActive(!rewarded);
}

void MultiplierButton::UpdateAppear(int32_t total) {
  // The price in 64 bits: a saved level far out of range must not wrap into a cheap price.
  const int64_t price = static_cast<int64_t>(_cost) * static_cast<int64_t>(_multiplier);
  if (Engine::UI::Text* text = _coinText.Get()) text->SetText(std::to_string(price));
  if (Engine::UI::Text* text = _multiplierText.Get()) text->SetText("X" + std::to_string(_multiplier));
  // Having exactly the price is enough: at cost 100 and multiplier 3, 300 coins give Coin and 299
  // give Rewarded.
  SetMode(static_cast<int64_t>(total) < price ? Mode::Rewarded : Mode::Coin);
}

void MultiplierButton::OnButtonClick() {
  UIButton::OnButtonClick();
  if (_mode == Mode::Rewarded) {
    RewardedClick.Invoke(this);
  } else {
    CoinClick.Invoke(this);
  }
}

}  // namespace Korvo::Blockhaul
