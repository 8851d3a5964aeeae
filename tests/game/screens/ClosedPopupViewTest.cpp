/*
 * Builds one popup by hand and follows it from being shown to being gone. A builder function is
 * registered as a template, PopupManager shows the popup under a canvas, and the test sets its
 * three texts and reads them back. Pressing the popup's own close button must then raise the
 * closed event once, empty the manager's stack and switch the glass off. The object itself is
 * looked for only after one more frame.
 */
#include <gtest/gtest.h>

#include "framework/ui/PopupManager.h"
#include "game/screens/popups/ExtraClosedPopupView.h"
#include "game/screens/widgets/RewardedButton.h"
#include "game/screens/widgets/UIButton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

using namespace Korvo::Blockhaul;

namespace {

// Adds no behaviour, so what the test sees is the base popup's own. A separate type lets the
// searches by type find this popup alone.
class BoosterOfferPopupView : public ExtraClosedPopupView {};

Engine::GameObject* Rect(const char* name, Engine::Transform* parent = nullptr) {
  return Engine::GameObject::CreateWith<Engine::UI::RectTransform>(name, parent);
}

// Each component is added before the view is handed a pointer to it, so the two Set calls come
// last. Both labels are children of their buttons; the test later reads the shop text through the
// shop button's Label().
Engine::GameObject* BuildOffer() {
  Engine::GameObject* root = Rect("BoosterOfferPopupView");
  Engine::GameObject* close = Rect("Close", root->GetTransform());
  auto* closeButton = close->AddComponent<Engine::UI::Button>();
  auto* description = Rect("Description", root->GetTransform())->AddComponent<Engine::UI::Text>();
  Engine::GameObject* reward = Rect("Reward", root->GetTransform());
  reward->AddComponent<Engine::UI::Button>();
  auto* rewardLabel = Rect("Label", reward->GetTransform())->AddComponent<Engine::UI::Text>();
  auto* rewarded = reward->AddComponent<RewardedButton>();
  Engine::GameObject* shop = Rect("Shop", root->GetTransform());
  shop->AddComponent<Engine::UI::Button>();
  auto* shopLabel = Rect("Label", shop->GetTransform())->AddComponent<Engine::UI::Text>();
  auto* shopButton = shop->AddComponent<UIButton>();
  auto* view = root->AddComponent<BoosterOfferPopupView>();
  view->SetCloseButton(closeButton);
  view->SetElements(description, rewarded, rewardLabel, shopButton, shopLabel);
  return root;
}

TEST(ClosedPopupView, TheCloseButtonTakesTheOfferOffTheStack) {
  Testing::TestWorld world;
  // The builder is registered before Show asks for the popup and unregistered at the end, so that
  // the name does not stay behind for other tests.
  Engine::Templates::Register("BoosterOfferPopupView", BuildOffer);
  Engine::GameObject* canvas = Rect("Popups");
  canvas->AddComponent<Engine::UI::Canvas>();
  auto* manager = Rect("PopupManager", canvas->GetTransform())->AddComponent<Korvo::UI::PopupManager>();

  auto* offer = manager->Show<BoosterOfferPopupView>(true);
  ASSERT_NE(offer, nullptr);
  offer->SetDescription("Freeze the blocks");
  offer->SetRewardedText("FREE");
  offer->SetShopButtonText("150");
  EXPECT_EQ(offer->Description(), "Freeze the blocks");
  EXPECT_EQ(offer->RewardedText(), "FREE");
  EXPECT_EQ(offer->ShopButtonText(), "150");
  EXPECT_EQ(offer->ShopButton()->Label()->GetText(), "150") << "the shop label is the shop button's own";
  EXPECT_TRUE(offer->RewardButton()->IsLocked()) << "no video until one is ready";

  int closed = 0;
  offer->AddClosed([&](Korvo::IPopupView*) { ++closed; });
  offer->CloseButton()->Press();
  // Exactly one call is expected: a second one would mean that closing ran twice.
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(manager->GetPopups().empty());
  EXPECT_FALSE(manager->Glass()->Enabled());
  world.StepFrames(1);
  EXPECT_EQ(Engine::FindObjectOfType<BoosterOfferPopupView>(true), nullptr);
  Engine::Templates::Unregister("BoosterOfferPopupView");
}

}  // namespace
