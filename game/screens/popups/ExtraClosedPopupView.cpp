/*
 * Stores the offer's elements and exposes its three labels as plain strings. The getters and
 * setters go through two helpers that tolerate a label that is absent or gone: reading gives an
 * empty string and writing does nothing.
 */
#include "game/screens/popups/ExtraClosedPopupView.h"

#include "game/screens/widgets/RewardedButton.h"
#include "game/screens/widgets/UIButton.h"
#include "platform/ui/Text.h"

namespace Korvo::Blockhaul {

namespace {
// An empty result can mean an empty label or none at all.
std::string Read(const Engine::Ref<Engine::UI::Text>& text) { return text ? text->GetText() : std::string(); }
void Write(const Engine::Ref<Engine::UI::Text>& text, const std::string& value) {
  if (Engine::UI::Text* t = text.Get()) t->SetText(value);
}
}  // namespace

// Only keeps references and hooks no clicks. The close button is set separately through
// SetCloseButton, and callers of RewardButton and ShopButton must be ready for null.
void ExtraClosedPopupView::SetElements(Engine::UI::Text* description, RewardedButton* rewardButton,
                                       Engine::UI::Text* rewardedText, UIButton* shopButton,
                                       Engine::UI::Text* shopButtonText) {
  _description = description;
  _rewardButton = rewardButton;
  _rewardedText = rewardedText;
  _shopButton = shopButton;
  _shopButtonText = shopButtonText;
}

std::string ExtraClosedPopupView::Description() const { return Read(_description); }
void ExtraClosedPopupView::SetDescription(const std::string& text) { Write(_description, text); }
std::string ExtraClosedPopupView::RewardedText() const { return Read(_rewardedText); }
void ExtraClosedPopupView::SetRewardedText(const std::string& text) { Write(_rewardedText, text); }
std::string ExtraClosedPopupView::ShopButtonText() const { return Read(_shopButtonText); }
void ExtraClosedPopupView::SetShopButtonText(const std::string& text) { Write(_shopButtonText, text); }

}  // namespace Korvo::Blockhaul
