// A popup over the menu, drawn through the real renderer and written as a PNG file for
// people to look at: the glass dims the menu, the popup's panel, texts and buttons sit
// above it, and a tap on the close button takes it all away again.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../../../platform/render/gl/GLRenderFixture.h"
#include "framework/ui/PopupManager.h"
#include "game/core/Wrapper.h"
#include "game/screens/HUDMenuState.h"
#include "game/shared/IHUDManager.h"
#include "game/screens/popups/ExtraClosedPopupView.h"
#include "game/screens/widgets/RewardedButton.h"
#include "game/screens/widgets/UIButton.h"
#include "platform/core/Templates.h"
#include "platform/render/ImageFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIScreen.h"
#include "support/game/GameWorld.h"

using namespace Engine;
using namespace Korvo::Blockhaul;

namespace {

// Builds an offer popup from plain UI objects and checks it by pixels over the running menu. The
// fixture registers the builder as a template under the view class's name, which must stay in step
// with the class. The test boots to the menu, adds a canvas with a popup manager, and draws once
// before and once after showing the popup. Comparing the two pictures proves the dimming, and a
// simulated press on the close button must then leave the manager empty.
class OfferPopupView : public ExtraClosedPopupView {};

// Creating the object with a RectTransform from the start is what makes the static_cast valid. A
// null parent gives a root object, as BuildOffer needs for the popup itself.
GameObject* Box(const char* name, Transform* parent, Vector2 position, Vector2 size) {
  GameObject* go = GameObject::CreateWith<UI::RectTransform>(name, parent);
  auto* rect = static_cast<UI::RectTransform*>(go->GetTransform());
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(position);
  return go;
}
// Sliced drawing lets one sprite serve the 900 by 1100 panel and the 380 by 170 buttons without
// stretching its corners. The image is returned so that a button can take it as its target
// graphic.
UI::Image* Rounded(GameObject* go, Color color) {
  auto* image = go->AddComponent<UI::Image>();
  image->SetSprite(UI::SpriteId::RoundedPanel);
  image->SetType(UI::ImageType::Sliced);
  image->SetColor(color);
  return image;
}
UI::Text* Words(GameObject* go, const char* text, float size, Color color = Color::White()) {
  auto* label = go->AddComponent<UI::Text>();
  label->SetText(text);
  label->SetFontSize(size);
  label->SetAlignment(UI::TextAnchor::MiddleCenter);
  label->SetColor(color);
  label->SetOutline(Color(0.08f, 0.12f, 0.25f, 0.85f), 4);
  // Labels lie over the buttons, so they must not catch the tap meant for the button beneath.
  label->SetRaycastTarget(false);
  return label;
}

// An offer in the game's look: a cream panel with a blue title strip, the offer's words,
// a green video button with its padlock and countdown, a blue coin button and a round
// red close button on the panel's corner.
GameObject* BuildOffer() {
  GameObject* root = Box("OfferPopupView", nullptr, {0, 0}, {900, 1100});
  Rounded(root, Color::FromBytes(0xFF, 0xF4, 0xDC));
  Transform* t = root->GetTransform();
  Rounded(Box("Title", t, {0, 460}, {820, 150}), Color::FromBytes(0x2B, 0x6C, 0xB0));
  Words(Box("TitleText", t, {0, 466}, {800, 140}), "FREEZE", 96)->SetBold(true);
  auto* icon = Box("Icon", t, {0, 200}, {260, 260})->AddComponent<UI::Image>();
  icon->SetSprite(UI::SpriteId::Gem);
  UI::Text* description = Words(Box("Description", t, {0, -20}, {800, 160}), "", 56, Color::FromBytes(0x33, 0x3A, 0x55));
  // A width of 0 takes off the outline that Words has just set, as this text is dark on cream.
  description->SetOutline(Color::Black(), 0);

  GameObject* reward = Box("RewardButton", t, {-200, -330}, {380, 170});
  reward->AddComponent<UI::Button>()->SetTargetGraphic(Rounded(reward, Color::FromBytes(0x3C, 0xC8, 0x5A)));
  // The label is shifted right to leave the left side to the padlock and the countdown. Those two
  // share x -150 and stack: the lock covers y 0 to 80, the time -70 to -10.
  UI::Text* rewardLabel = Words(Box("Label", reward->GetTransform(), {20, 0}, {300, 150}), "", 64);
  auto* lock = Box("Lock", reward->GetTransform(), {-150, 40}, {80, 80})->AddComponent<UI::Image>();
  lock->SetSprite(UI::SpriteId::Lock);
  UI::Text* time = Words(Box("Time", reward->GetTransform(), {-150, -40}, {90, 60}), "", 44);
  auto* rewarded = reward->AddComponent<RewardedButton>();
  rewarded->SetTimeText(time);
  rewarded->SetLockImage(lock);

  GameObject* shop = Box("ShopButton", t, {200, -330}, {380, 170});
  shop->AddComponent<UI::Button>()->SetTargetGraphic(Rounded(shop, Color::FromBytes(0x3A, 0x8E, 0xE6)));
  UI::Text* shopLabel = Words(Box("Label", shop->GetTransform(), {0, 0}, {360, 150}), "", 64);
  auto* shopButton = shop->AddComponent<UIButton>();

  // Reaches 420 + 65 = 485 across and 520 + 65 = 585 up, past the panel's half size of 450 by 550,
  // so the circle overhangs the corner by 35 each way.
  GameObject* close = Box("CloseButton", t, {420, 520}, {130, 130});
  auto* closeImage = close->AddComponent<UI::Image>();
  closeImage->SetSprite(UI::SpriteId::Circle);
  closeImage->SetColor(Color::FromBytes(0xE8, 0x4A, 0x4A));
  auto* closeButton = close->AddComponent<UI::Button>();
  closeButton->SetTargetGraphic(closeImage);
  Words(Box("X", close->GetTransform(), {0, 4}, {120, 120}), "X", 76)->SetBold(true);

  // The view comes last because it is handed pointers to parts that must already exist. The test
  // later reaches the texts and the close button through it alone.
  auto* view = root->AddComponent<OfferPopupView>();
  view->SetCloseButton(closeButton);
  view->SetElements(description, rewarded, rewardLabel, shopButton, shopLabel);
  return root;
}

class PopupPicture : public RenderTesting::GLRenderTest {
 protected:
  void SetUp() override {
    RenderTesting::GLRenderTest::SetUp();
    // A skip in the base SetUp returns only from that function, so this one has to stop by itself.
    if (IsSkipped()) return;
    Templates::Register("OfferPopupView", BuildOffer);
  }
  void TearDown() override {
    // GoogleTest runs TearDown after a skipped SetUp too, so this can be called for a name that
    // was never registered.
    Templates::Unregister("OfferPopupView");
    RenderTesting::GLRenderTest::TearDown();
  }
  static std::string Save(const Engine::Image& img, const char* name) {
    // An unset and an empty TMPDIR both fall back to /tmp.
    const char* dir = std::getenv("TMPDIR");
    std::string path = (std::filesystem::path(dir && *dir ? dir : "/tmp") / name).string();
    std::string error;
    EXPECT_TRUE(ImageFile::SavePng(img, path, error)) << error;
    std::printf("popup picture: %s\n", path.c_str());
    return path;
  }
  // As a member it is in force before SetUp and until after TearDown. Its size must match the one
  // passed to Draw, or the sampled points and the press would miss their targets.
  UI::UIScreen::ScopedSize screen{540, 960};
};

TEST_F(PopupPicture, AnOfferOverTheMenuBehindTheGlass) {
  Wrapper* wrapper = ::Testing::BootToMenu(World());
  ASSERT_NE(wrapper, nullptr);
  ASSERT_NE(dynamic_cast<HUDMenuState*>(wrapper->HUD()->State()), nullptr);
  World().Step(0.5f);

  // The popups' canvas above every screen.
  GameObject* canvas = GameObject::CreateWith<UI::RectTransform>("PopupCanvas");
  canvas->AddComponent<UI::Canvas>()->SetSortingOrder(100);
  canvas->AddComponent<UI::GraphicRaycaster>();
  GameObject* managerGo = GameObject::CreateWith<UI::RectTransform>("PopupManager", canvas->GetTransform());
  auto* rect = static_cast<UI::RectTransform*>(managerGo->GetTransform());
  // Anchors at opposite corners with a zero size delta stretch the manager over its whole parent,
  // whatever the canvas size.
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  rect->SetSizeDelta({0, 0});
  auto* manager = managerGo->AddComponent<Korvo::UI::PopupManager>();
  World().StepFrames(1);
  // Taken with the manager in place but no popup shown, so that the popup and its glass account
  // for the difference from the second picture.
  Engine::Image before = Draw(540, 960);

  auto* offer = manager->Show<OfferPopupView>(true);
  ASSERT_NE(offer, nullptr);
  offer->SetDescription("Stops the moving blocks for 10 seconds");
  offer->SetRewardedText("FREE");
  offer->SetShopButtonText("<sprite index=0>150");
  World().Step(0.3f);
  Engine::Image shown = Draw(540, 960);
  Save(shown, "blockhaul-popup-over-menu.png");

  // The glass dims the menu at the corners; the cream panel sits in the middle.
  for (Vector2 p : {Vector2{20, 20}, Vector2{520, 940}, Vector2{20, 700}}) {
    // Sums are compared, so a point of 600 must end between 330 and 483. The extra 3 leaves room
    // for rounding on dark points. A fully black point would fail the lower check, so the points
    // have to lie on lit parts of the menu.
    auto a = At(before, p.x, p.y), b = At(shown, p.x, p.y);
    EXPECT_LT(b.Sum(), a.Sum() * 0.8f + 3) << "dimmed at " << p.x << "," << p.y;
    EXPECT_GT(b.Sum(), a.Sum() * 0.55f) << "dimmed, not blacked out, at " << p.x << "," << p.y;
  }
  auto panel = At(shown, 270, 330);
  // The cream colour sums to 255 + 244 + 220 = 719, above the limit of 645. Dimmed to 80 percent
  // it would be about 575, so this also proves that the panel is above the glass.
  EXPECT_GT(panel.Sum(), 3 * 215) << "the popup's cream panel";

  // The close button closes it; the glass goes with it.
  auto* closeRect = static_cast<UI::RectTransform*>(offer->CloseButton()->GetTransform());
  // Taken from the laid-out rectangle, so the press follows the button if the layout changes, and
  // read before the press because the popup is not touched once it closes.
  Vector2 at = UI::ScreenCenterOf(closeRect);
  World().Press(at);
  // The frame between press and release lets the UI see them as two separate events.
  World().StepFrames(1);
  World().Release(at);
  World().StepFrames(2);
  EXPECT_TRUE(manager->GetPopups().empty());
  EXPECT_FALSE(manager->Glass()->Enabled());
}

}  // namespace
