/*
 * Assembles the menu, the play screen and the popups in code, object by object. Small helpers make
 * the repeated parts (pills, panels, buttons), and each builder places them, adds the behaviour
 * component and hands it pointers to the parts it will drive. Popup builders create a root without
 * a parent and are registered as templates by name, while the two screen builders hang their tree
 * under the given HUD transform at once. Layout depends on sibling order, since later siblings
 * draw over earlier ones, and some components are found again by child name or by parent.
 */
#include "game/screens/ScreenBuilders.h"

#include "framework/ui/PopupManager.h"
#include "framework/ui/accessory/CounterText.h"
#include "game/screens/MenuHUD.h"
#include "game/screens/PlayHUD.h"
#include "game/screens/chests/ChestsBuilders.h"
#include "game/screens/collect/CollectFlights.h"
#include "game/screens/collect/PickupFlights.h"
#include "game/screens/popups/RewardedShopPopupView.h"
#include "game/screens/widgets/MultiplierButton.h"
#include "platform/ui/CanvasGroup.h"
#include "game/screens/ScreenKit.h"
#include "game/screens/popups/ResultPopups.h"
#include "game/screens/widgets/ChanceBar.h"
#include "game/screens/widgets/ImageProgress.h"
#include "game/screens/widgets/RewardedButton.h"
#include "game/screens/widgets/StarBurst.h"
#include "game/screens/widgets/UIButton.h"
#include "platform/core/Templates.h"
#include "platform/ui/Canvas.h"

namespace Korvo::Blockhaul {

using namespace ScreenKit;
using Engine::Color;
using Engine::GameObject;
using Engine::Transform;
using Engine::Vector2;
using Engine::UI::TextAnchor;

namespace {

// A counter pill: the icon on the left, the counting number on the right.
UI::Accessory::CounterText* CounterPill(const char* name, Transform* parent, Vector2 anchor, Vector2 offset,
                                        Engine::UI::SpriteId sprite) {
  GameObject* pill = Widget(name, parent, anchor, offset, {300, 110});
  // The pill lets taps through by default; the menu turns this back on for the coin pill, which
  // acts as a button.
  Panel(pill, Palette::Pill())->SetRaycastTarget(false);
  Icon(Widget("Icon", pill->GetTransform(), {0.0f, 0.5f}, {18, 0}, {84, 84}), sprite);
  GameObject* amount = Widget("Amount", pill->GetTransform(), {1.0f, 0.5f}, {-24, 0}, {180, 100});
  Label(amount, "0", 64, TextAnchor::MiddleRight);
  // The counter sits on the same object as its Text, one level below the pill. The screen builders
  // rely on both facts: they fetch the Text beside the counter and reach the pill through
  // Parent().
  auto* counter = amount->AddComponent<UI::Accessory::CounterText>();
  // The pill shakes whenever its number moves.
  pill->AddComponent<UICollector>()->SetText(counter);
  return counter;
}

GameObject* PopupPanel(const char* name, Vector2 size, const char* title, Color titleColor) {
  // No parent yet: the root is a template, and whoever opens the popup decides where it hangs.
  GameObject* root = Widget(name, nullptr, {0.5f, 0.5f}, {0, 0}, size);
  Panel(root, Palette::Cream());
  Transform* t = root->GetTransform();
  // The strip and its text are sized from the panel: a width of 860 gives a strip of 780 and a
  // text box of 760. They are siblings, so the text must come second to be drawn over the strip.
  Panel(Widget("Title", t, {0.5f, 1.0f}, {0, -40}, {size.x - 80, 160}), titleColor);
  Engine::UI::Text* text = Label(Widget("TitleText", t, {0.5f, 1.0f}, {0, -45}, {size.x - 100, 150}), title, 92);
  text->SetBold(true);
  text->SetBestFit(true);
  // Titles start at size 92 and may shrink to 50, so a longer one such as "LEVEL COMPLETE!" can
  // still fit its box.
  text->SetBestFitRange(50, 92);
  return root;
}

UIButton* PopupButton(const char* name, Transform* parent, Vector2 offset, Vector2 size, Color color,
                      const char* text) {
  GameObject* go = ChunkyButton(name, parent, {0.5f, 0.5f}, offset, size, color, text, 84);
  // Returns the UIButton added here, so callers can pass it straight to their view; the object
  // itself is reached through it.
  return go->AddComponent<UIButton>();
}

GameObject* BuildPausePopup() {
  GameObject* root = PopupPanel("PausePopupView", {860, 880}, "PAUSED", Palette::DeepBlue());
  Transform* t = root->GetTransform();
  UIButton* resume = PopupButton("ResumeButton", t, {0, 80}, {640, 190}, Palette::Green(), "RESUME");
  UIButton* retry = PopupButton("RetryButton", t, {0, -180}, {640, 190}, Palette::Orange(), "RETRY");
  // The argument order matters: both buttons have the same type, so swapping them would compile
  // and exchange resume with retry.
  root->AddComponent<PausePopupView>()->SetButtons(resume, retry);
  return root;
}

GameObject* BuildGameOverPopup() {
  GameObject* root = PopupPanel("GameOverPopupView", {860, 900}, "LEVEL FAILED", Palette::Red());
  Transform* t = root->GetTransform();
  Label(Centred("Message", t, {0, 90}, {760, 220}), "The load did not make it.\nTry again!", 62, TextAnchor::MiddleCenter,
        Palette::Ink())
      ->SetOutline(Color::Black(), 0);
  // The colour differs from the pause popup's retry: here it is the one action offered, so it
  // takes the green that marks the main choice elsewhere.
  UIButton* retry = PopupButton("RetryButton", t, {0, -230}, {640, 190}, Palette::Green(), "RETRY");
  root->AddComponent<GameOverPopupView>()->SetRetryButton(retry);
  return root;
}

// The needle's bar: seven zones, ×2 at the ends to ×5 in the middle, each as wide as
// the thresholds make it at 200 canvas units per needle unit.
ChanceBar* BuildChanceBar(Transform* parent, Vector2 offset) {
  // Needle units are turned into canvas units with this one factor, which the bar also receives
  // through SetZoneUnit, so the drawn zones and the needle's scale stay in step.
  constexpr float kUnit = 200;
  GameObject* go = Centred("ChanceBar", parent, offset, {700, 330});
  Transform* t = go->GetTransform();
  struct Zone {
    float from, to;
    int multiplier;
    Color color;
  };
  const Color c2 = Color::FromBytes(0x5B, 0x9B, 0xE8), c3 = Color::FromBytes(0x6C, 0xC9, 0x5E),
              c4 = Color::FromBytes(0xFF, 0xC8, 0x3A), c5 = Color::FromBytes(0xF0, 0x6C, 0x3A);
  // The zones touch without gaps: each one starts where the one before ends, and they mirror
  // around 0. From -1.6 to 1.6 they span 640 canvas units, which fits the 700 wide bar. A changed
  // threshold must be edited in both neighbours and on both sides.
  const Zone zones[] = {{-1.6f, -1.2f, 2, c2}, {-1.2f, -0.7f, 3, c3}, {-0.7f, -0.3f, 4, c4}, {-0.3f, 0.3f, 5, c5},
                        {0.3f, 0.7f, 4, c4},   {0.7f, 1.2f, 3, c3},   {1.2f, 1.6f, 2, c2}};
  for (const Zone& z : zones) {
    // For the left x3 zone, -1.2 to -0.7, the width is 0.5 * 200 = 100 and the centre -0.95 * 200
    // = -190. The cell is drawn 96 wide, which leaves a gap of 4 units between neighbours.
    const float width = (z.to - z.from) * kUnit;
    const float centre = (z.from + z.to) * 0.5f * kUnit;
    GameObject* cell = Centred("Zone", t, {centre, 70}, {width - 4, 90});
    auto* image = cell->AddComponent<Engine::UI::Image>();
    image->SetSprite(Engine::UI::SpriteId::White);
    image->SetColor(z.color);
    image->SetRaycastTarget(false);
    const std::string label = "x" + std::to_string(z.multiplier);
    Label(Stretched("Label", cell->GetTransform()), label.c_str(), 46)->SetBold(true);
  }
  // Origin marks needle value 0 and First marks -1.5, which is x = -300, inside the left x2 zone.
  // The needle starts exactly on First. All three share one parent, so their local positions can
  // be compared directly.
  GameObject* origin = Centred("Origin", t, {0, 70}, {4, 4});
  GameObject* first = Centred("First", t, {-1.5f * kUnit, 140}, {4, 4});
  GameObject* handle = Centred("Needle", t, {-1.5f * kUnit, 140}, {80, 80});
  // The arrow points down at the zones.
  Icon(Stretched("Arrow", handle->GetTransform()), Engine::UI::SpriteId::Arrow, Color::FromBytes(0xE8, 0x4A, 0x4A))
      ->GetTransform()
      ->SetLocalEulerAngles({0, 0, -90});

  GameObject* claimGo = ChunkyButton("ClaimButton", t, {0.5f, 0.5f}, {0, -90}, {520, 170}, Palette::Green(), "", 72);
  Engine::UI::Image* lock = Icon(Widget("Lock", claimGo->GetTransform(), {0.0f, 0.5f}, {24, 0}, {80, 80}),
                                 Engine::UI::SpriteId::Lock);
  Engine::UI::Text* time = Label(Widget("Time", claimGo->GetTransform(), {1.0f, 0.5f}, {-20, 0}, {90, 80}), "", 44);
  // The button's caption is built empty. The lock on its left edge and the time on its right are
  // handed to RewardedButton, which drives them.
  auto* claim = claimGo->AddComponent<RewardedButton>();
  claim->SetTimeText(time);
  claim->SetLockImage(lock);

  // Same centre and size as the claim button, so the result can stand in its place without moving
  // the layout.
  GameObject* winGo = Centred("Win", t, {0, -90}, {520, 170});
  Engine::UI::Image* winImage = Panel(winGo, Palette::Green());
  Engine::UI::Text* winText = Label(Stretched("Text", winGo->GetTransform()), "", 72);

  auto* bar = go->AddComponent<ChanceBar>();
  bar->SetZoneUnit(kUnit);
  bar->SetAmplitude(30);
  bar->SetElements(handle->GetTransform(), origin->GetTransform(), first->GetTransform(), claim, winText, winImage);
  return bar;
}

GameObject* BuildSuccessPopup() {
  GameObject* root = PopupPanel("SuccessPopupView", {940, 1320}, "LEVEL COMPLETE!", Palette::Green());
  Transform* t = root->GetTransform();

  // Added before the coin so that the coin is drawn over the star; the 0.55 alpha keeps the star a
  // glow in the background.
  GameObject* burstGo = Centred("StarBurst", t, {0, 300}, {520, 520});
  Icon(burstGo, Engine::UI::SpriteId::Star, Color(1.0f, 0.85f, 0.2f, 0.55f));
  auto* burst = burstGo->AddComponent<StarBurst>();
  Icon(Centred("Coin", t, {0, 330}, {200, 200}), Engine::UI::SpriteId::Coin);
  Engine::UI::Text* coins = Label(Centred("Coins", t, {0, 150}, {800, 120}), "+0", 96);
  coins->SetBold(true);
  coins->SetColor(Color::FromBytes(0xFF, 0xD7, 0x24));

  // The treasure bar: the vehicle being earned beside a track that fills with the
  // carried stones; a dark cover over the track gives way from the left.
  GameObject* barGo = Centred("TreasureBar", t, {0, 25}, {800, 120});
  Panel(barGo, Palette::Pill());
  Transform* barT = barGo->GetTransform();
  GameObject* track = Widget("Track", barT, {0.0f, 0.5f}, {190, 0}, {580, 70});
  Panel(track, Palette::Green())->SetRaycastTarget(false);
  // The cover is 14 units smaller than the track both ways, so a green rim of 7 units stays
  // visible around it even at 0%.
  GameObject* coverGo = Centred("Cover", track->GetTransform(), {0, 0}, {566, 56});
  auto* cover = Icon(coverGo, Engine::UI::SpriteId::White, Color::FromBytes(0x1C, 0x24, 0x3C));
  cover->SetType(Engine::UI::ImageType::Filled);
  cover->SetFillMethod(Engine::UI::FillMethod::Horizontal);
  // The cover's filled part is anchored at the right, so lowering its fill uncovers the track from
  // the left. At a quarter of progress a fill of 0.75 keeps the right three quarters dark.
  cover->SetFillOrigin(Engine::UI::FillOrigin::Right);
  // Created after the cover and stretched over the whole track, so the number stays readable above
  // both.
  Engine::UI::Text* percent = Label(Stretched("Percent", track->GetTransform()), "0%", 50);
  percent->SetBold(true);
  GameObject* pictureGo = Widget("Picture", barT, {0.0f, 0.5f}, {14, 6}, {150, 150});
  auto* picture = Icon(pictureGo, Engine::UI::SpriteId::Chest);
  auto* progress = barGo->AddComponent<ImageProgress>();
  progress->SetElements(picture, cover, percent);

  // Once the bar is full: the treasure itself, big, over the star burst's glow.
  GameObject* treasurePictureGo = Centred("TreasurePicture", t, {0, -50}, {340, 340});
  auto* treasurePicture = Icon(treasurePictureGo, Engine::UI::SpriteId::Chest);
  // Takes the exact place of the panel's own title: same anchor and offset, and 940 - 100 = 840
  // wide. Both are passed to the view below, as unlockedImage and levelCompletedImage. If the
  // title's geometry in PopupPanel changes, this must follow.
  GameObject* unlockedTitle = Widget("UnlockedText", t, {0.5f, 1.0f}, {0, -45}, {840, 150});
  Engine::UI::Text* unlockedText = Label(unlockedTitle, "NEW VEHICLE!", 92);
  unlockedText->SetBold(true);
  unlockedText->SetBestFit(true);
  unlockedText->SetBestFitRange(50, 92);

  ChanceBar* chance = BuildChanceBar(t, {0, -220});

  UIButton* next = PopupButton("NextButton", t, {0, -530}, {560, 170}, Palette::Blue(), "NEXT");
  // NEXT and LOSE IT occupy the same rectangle, so showing both would stack them, with this one on
  // top. The treasure button likewise overlaps the chance bar's claim button, which sits at -220 -
  // 90 = -310.
  UIButton* lostIt = PopupButton("LostItButton", t, {0, -530}, {560, 170}, Palette::Orange(), "LOSE IT");
  GameObject* treasureGo =
      ChunkyButton("TreasureButton", t, {0.5f, 0.5f}, {0, -300}, {560, 170}, Palette::Green(), "TAKE", 84);
  // Locked (padlock and countdown) until a video can pay for it.
  Engine::UI::Image* treasureLock =
      Icon(Widget("Lock", treasureGo->GetTransform(), {0.0f, 0.5f}, {24, 0}, {80, 80}), Engine::UI::SpriteId::Lock);
  Engine::UI::Text* treasureTime =
      Label(Widget("Time", treasureGo->GetTransform(), {1.0f, 0.5f}, {-20, 0}, {90, 80}), "", 44);
  auto* treasure = treasureGo->AddComponent<RewardedButton>();
  treasure->SetTimeText(treasureTime);
  treasure->SetLockImage(treasureLock);

  SuccessPopupView::Elements e;
  e.starBurst = burst;
  e.nextButton = next;
  e.lostItButton = lostIt;
  e.treasureButton = treasure;
  e.treasureBar = progress;
  e.chanceBar = chance;
  e.coinsText = coins;
  e.treasurePicture = treasurePicture;
  e.barEnd = pictureGo->GetTransform();
  // PopupPanel must keep a direct child with this exact name: the result is dereferenced without a
  // check, so a renamed title would break the popup as it is built.
  e.levelCompletedImage = t->Find("TitleText")->GetGameObject();
  e.unlockedImage = unlockedTitle;
  root->AddComponent<SuccessPopupView>()->SetElements(e);
  return root;
}

// An upgrade: its icon and name, the level ("X2") in a corner, and below either the
// price in coins with an up arrow, or, when the player cannot pay, the video offer.
MultiplierButton* UpgradeButton(const char* name, Transform* parent, Vector2 offset, Engine::UI::SpriteId sprite,
                                const char* title) {
  GameObject* go = Widget(name, parent, {0.5f, 0.0f}, offset, {450, 300});
  Engine::UI::Image* face = Panel(go, Palette::DeepBlue());
  // The face is the button's target graphic, and the two look panels on top of it have their
  // raycasts off, so they do not take the tap from it.
  go->AddComponent<Engine::UI::Button>()->SetTargetGraphic(face);
  Transform* t = go->GetTransform();
  Icon(Centred("Icon", t, {-140, 55}, {120, 120}), sprite);
  Label(Centred("Title", t, {60, 80}, {270, 80}), title, 50)->SetBold(true);
  Engine::UI::Text* level = Label(Centred("Level", t, {60, 20}, {270, 70}), "X1", 48, TextAnchor::MiddleCenter,
                                  Color::FromBytes(0xFF, 0xD7, 0x24));

  GameObject* coinLook = Centred("CoinLook", t, {0, -80}, {410, 110});
  Panel(coinLook, Palette::Green())->SetRaycastTarget(false);
  Icon(Widget("Coin", coinLook->GetTransform(), {0.0f, 0.5f}, {20, 0}, {80, 80}), Engine::UI::SpriteId::Coin);
  Engine::UI::Text* price =
      Label(Centred("Price", coinLook->GetTransform(), {20, 0}, {220, 100}), "0", 64);
  price->SetBold(true);
  GameObject* upgrade = Widget("Upgrade", coinLook->GetTransform(), {1.0f, 0.5f}, {-16, 0}, {70, 70});
  Icon(upgrade, Engine::UI::SpriteId::Arrow)->GetTransform()->SetLocalEulerAngles({0, 0, 90});
  // The coin look and the rewarded look lie at the same spot with the same size. Each has a canvas
  // group of its own, so MultiplierButton can switch a whole look, icon and text included, through
  // a single component.
  auto* coinGroup = coinLook->AddComponent<Engine::UI::CanvasGroup>();

  GameObject* rewardedLook = Centred("RewardedLook", t, {0, -80}, {410, 110});
  Panel(rewardedLook, Palette::Orange())->SetRaycastTarget(false);
  Icon(Widget("Lock", rewardedLook->GetTransform(), {0.0f, 0.5f}, {20, 0}, {76, 76}), Engine::UI::SpriteId::Lock);
  Label(Centred("Free", rewardedLook->GetTransform(), {30, 0}, {300, 100}), "FREE", 64)->SetBold(true);
  auto* rewardedGroup = rewardedLook->AddComponent<Engine::UI::CanvasGroup>();

  auto* button = go->AddComponent<MultiplierButton>();
  button->SetElements(nullptr, price, level, rewardedGroup, coinGroup, upgrade);
  return button;
}

// A small pill-shaped entry button of the menu's top-left corner.
UIButton* EntryButton(const char* name, Transform* parent, Vector2 offset, const char* text) {
  GameObject* go = ChunkyButton(name, parent, {0.0f, 1.0f}, offset, {300, 110}, Palette::DeepBlue(), text, 48);
  // ChunkyButton names its caption child "Label"; this lookup and the one in the rewarded shop
  // popup depend on it. Here the caption stays on one line and may shrink from 48 to 28 so that a
  // word like "SETTINGS" fits the pill.
  if (auto* label = go->GetTransform()->Find("Label")->GetGameObject()->GetComponent<Engine::UI::Text>()) {
    label->SetWordWrap(false);
    label->SetBestFit(true);
    label->SetBestFitRange(28, 48);
  }
  return go->AddComponent<UIButton>();
}

GameObject* BuildRewardedShopPopup() {
  GameObject* root = PopupPanel("RewardedShopPopupView", {860, 900}, "FREE COINS", Palette::DeepBlue());
  Transform* t = root->GetTransform();
  Icon(Centred("Coin", t, {0, 170}, {220, 220}), Engine::UI::SpriteId::Coin);
  Engine::UI::Text* description = Label(Centred("Description", t, {0, -20}, {760, 120}),
                                        "Watch a video for coins", 56, TextAnchor::MiddleCenter, Palette::Ink());
  description->SetOutline(Color::Black(), 0);
  GameObject* buttonGo = ChunkyButton("RewardButton", t, {0.5f, 0.5f}, {0, -240}, {560, 170}, Palette::Green(), "", 72);
  // The caption starts empty and is handed to the view, which needs it to fill in the text later.
  Engine::UI::Text* buttonText = buttonGo->GetTransform()->Find("Label")->GetGameObject()->GetComponent<Engine::UI::Text>();
  Engine::UI::Image* lock = Icon(Widget("Lock", buttonGo->GetTransform(), {0.0f, 0.5f}, {24, 0}, {80, 80}),
                                 Engine::UI::SpriteId::Lock);
  Engine::UI::Text* time = Label(Widget("Time", buttonGo->GetTransform(), {1.0f, 0.5f}, {-20, 0}, {90, 80}), "", 44);
  auto* rewarded = buttonGo->AddComponent<RewardedButton>();
  rewarded->SetTimeText(time);
  rewarded->SetLockImage(lock);
  // The panel's half size is 430 by 450, so an offset of 390 by 410 puts the button on the top
  // right corner.
  GameObject* close = ChunkyButton("CloseButton", t, {0.5f, 0.5f}, {390, 410}, {130, 130}, Palette::Red(), "X", 76);
  auto* view = root->AddComponent<RewardedShopPopupView>();
  view->SetCloseButton(close->GetComponent<Engine::UI::Button>());
  view->SetElements(rewarded, description, buttonText);
  return root;
}

GameObject* BuildNoticePopup() {
  GameObject* root = PopupPanel("NoticePopupView", {860, 700}, "COMING SOON", Palette::DeepBlue());
  Transform* t = root->GetTransform();
  Label(Centred("Message", t, {0, 40}, {760, 200}), "This part of the game\nis on its way.", 58,
        TextAnchor::MiddleCenter, Palette::Ink())
      ->SetOutline(Color::Black(), 0);
  GameObject* close = ChunkyButton("CloseButton", t, {0.5f, 0.5f}, {0, -210}, {480, 160}, Palette::Green(), "OK", 80);
  // ChunkyButton already carries an engine Button, which is what SetCloseButton takes, so no
  // UIButton is added here or on the shop popup's close button.
  root->AddComponent<NoticePopupView>()->SetCloseButton(close->GetComponent<Engine::UI::Button>());
  return root;
}

}  // namespace

// Over the view of the road's start.
MenuHUD* MenuHUD::Build(Transform* hud) {
  GameObject* screen = Stretched("MenuHUD", hud);
  // The screen gets its own canvas, and with it a raycaster so that the controls on that canvas
  // can receive taps.
  screen->AddComponent<Engine::UI::Canvas>();
  screen->AddComponent<Engine::UI::GraphicRaycaster>();
  auto* view = screen->AddComponent<MenuHUD>();
  Transform* root = screen->GetTransform();
  MenuHUD::Controls c;

  c.level = Label(Widget("Level", root, {0.5f, 1.0f}, {0, -330}, {900, 160}), "LEVEL", 110);
  c.level->SetBold(true);

  // The coin pill is a button: a tap offers free coins.
  c.coinCollector = CounterPill("CoinCollector", root, {1.0f, 1.0f}, {-30, -50}, Engine::UI::SpriteId::Coin);
  // The counter is on the pill's "Amount" child, so its parent is the pill itself, the object that
  // has to become the button.
  GameObject* coinPill = c.coinCollector->GetTransform()->Parent()->GetGameObject();
  auto* coinButton = coinPill->AddComponent<Engine::UI::Button>();
  coinButton->SetTargetGraphic(coinPill->GetComponent<Engine::UI::Image>());
  // Undoes what CounterPill set: without a raycast target the pill's image would never be hit and
  // the button would stay silent.
  coinPill->GetComponent<Engine::UI::Image>()->SetRaycastTarget(true);
  c.coinButton = coinPill->AddComponent<UIButton>();
  c.coins = c.coinCollector->GetGameObject()->GetComponent<Engine::UI::Text>();
  // Pills are 110 tall and placed 130 apart, which leaves 20 units between the coin and stone
  // counters.
  c.stoneCollector = CounterPill("StoneCollector", root, {1.0f, 1.0f}, {-30, -180}, Engine::UI::SpriteId::Stone);

  c.settingsButton = EntryButton("SettingsButton", root, {30, -50}, "SETTINGS");
  // The panel stretches over the whole screen, so anchors and offsets inside it work as they do
  // directly under the root, and the group can be shown or hidden without touching its children.
  GameObject* storePanel = Stretched("StorePanelButtons", root);
  c.storePanelButtons = storePanel->AddComponent<MenuPanelButtons>();
  c.storeButton = EntryButton("StoreButton", storePanel->GetTransform(), {30, -180}, "GARAGE");

  GameObject* multiplierPanel = Stretched("MultiplierPanelButtons", root);
  c.multiplierPanelButtons = multiplierPanel->AddComponent<MenuPanelButtons>();
  // The upgrades are 450 wide and centred 245 to either side of the middle, which leaves 40 units
  // between them.
  c.stoneButton = UpgradeButton("StoneButton", multiplierPanel->GetTransform(), {-245, 540},
                                Engine::UI::SpriteId::Stone, "STONES");
  c.incomeButton = UpgradeButton("IncomeButton", multiplierPanel->GetTransform(), {245, 540},
                                 Engine::UI::SpriteId::Coin, "INCOME");

  GameObject* playGo = Widget("PlayButton", root, {0.5f, 0.0f}, {0, 260}, {680, 210});
  Engine::UI::Image* playImage = Panel(playGo, Palette::Green());
  c.play = playGo->AddComponent<Engine::UI::Button>();
  c.play->SetTargetGraphic(playImage);
  Label(Widget("Label", playGo->GetTransform(), {0.5f, 0.5f}, {0, 6}, {640, 190}), "PLAY", 112)->SetBold(true);
  Label(Widget("Hint", root, {0.5f, 1.0f}, {0, -480}, {1000, 90}), "Drag left and right to steer", 52);

  // Handed over last, when every field of the struct has been filled.
  view->SetControls(c);
  return view;
}

PlayHUD* PlayHUD::Build(Transform* hud) {
  GameObject* screen = Stretched("PlayHUD", hud);
  screen->AddComponent<Engine::UI::Canvas>();
  screen->AddComponent<Engine::UI::GraphicRaycaster>();
  auto* view = screen->AddComponent<PlayHUD>();
  Transform* root = screen->GetTransform();

  // Between the pause button on the left and the counters on the right.
  Engine::UI::Text* level = Label(Widget("Level", root, {0.5f, 1.0f}, {-40, -60}, {420, 130}), "LEVEL", 84);
  level->SetBold(true);
  level->SetWordWrap(false);
  level->SetBestFit(true);
  level->SetBestFitRange(48, 84);
  UI::Accessory::CounterText* coins = CounterPill("CoinCollector", root, {1.0f, 1.0f}, {-30, -50}, Engine::UI::SpriteId::Coin);
  UI::Accessory::CounterText* stones =
      CounterPill("StoneCollector", root, {1.0f, 1.0f}, {-30, -180}, Engine::UI::SpriteId::Stone);
  // Payouts over the run's result land on these counters.
  coins->GetTransform()->Parent()->GetGameObject()->AddComponent<CoinCollectorTarget>();
  stones->GetTransform()->Parent()->GetGameObject()->AddComponent<StoneCollectorTarget>();

  // The keys held towards the chests, under the counters.
  BuildKeyRow(root);

  GameObject* pauseGo = ChunkyButton("PauseButton", root, {0.0f, 1.0f}, {40, -50}, {140, 140}, Palette::DeepBlue(),
                                     "II", 80);
  auto* pause = pauseGo->AddComponent<UIButton>();
  view->SetControls(level, coins, stones, pause);
  // Last, so that the icons fly over the counters they land on.
  auto* flights = Stretched("PickupFlights", root)->AddComponent<PickupFlights>();
  // The flights aim at the same pills, again reached as the counters' parents.
  flights->SetTargets(coins->GetTransform()->Parent(), stones->GetTransform()->Parent());
  view->SetFlights(flights);
  return view;
}

void BuildPopupLayer() {
  GameObject* canvas = GameObject::CreateWith<Engine::UI::RectTransform>("PopupCanvas");
  // Popups have a root canvas of their own; order 100 draws it above canvases with a lower order,
  // and its raycaster lets popups take the taps.
  canvas->AddComponent<Engine::UI::Canvas>()->SetSortingOrder(100);
  canvas->AddComponent<Engine::UI::GraphicRaycaster>();
  Stretched("PopupManager", canvas->GetTransform())->AddComponent<UI::PopupManager>();
}

void RegisterResultPopups() {
  // The builder functions are registered, not finished objects. Each key repeats the name its
  // builder gives the root object, so a rename has to be made in both places.
  Engine::Templates::Register("PausePopupView", BuildPausePopup);
  Engine::Templates::Register("GameOverPopupView", BuildGameOverPopup);
  Engine::Templates::Register("SuccessPopupView", BuildSuccessPopup);
  Engine::Templates::Register("RewardedShopPopupView", BuildRewardedShopPopup);
  Engine::Templates::Register("NoticePopupView", BuildNoticePopup);
}

}  // namespace Korvo::Blockhaul
