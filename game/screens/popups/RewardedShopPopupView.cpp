/*
 * Holds the elements of the free-coins popup and writes the configured amount with a coin sprite
 * on the button when it wakes, so SetElements must run before Awake or the label keeps its earlier
 * text.
 */
#include "game/screens/popups/RewardedShopPopupView.h"

#include <string>

#include "game/shared/GameConfiguration.h"
#include "game/screens/widgets/RewardedButton.h"
#include "platform/ui/Text.h"

namespace Korvo::Blockhaul {

void RewardedShopPopupView::SetElements(RewardedButton* button, Engine::UI::Text* description,
                                        Engine::UI::Text* buttonText) {
  _button = button;
  _description = description;
  _buttonText = buttonText;
}

void RewardedShopPopupView::Awake() {
  ClosedPopupView::Awake();
  if (Engine::UI::Text* text = _buttonText.Get())
    text->SetText(std::to_string(GameConfiguration::Instance().ExtraCoin()) + " <sprite index=0>");
}

}  // namespace Korvo::Blockhaul
