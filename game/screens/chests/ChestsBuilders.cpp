/*
 * Assembles the chests popup, its prizes and the play screen's key row from ScreenKit shapes. Each
 * builder creates the object tree first, then adds the behaviour component and hands it pointers
 * to the parts it will drive. The popup and prize builders make parentless roots and are
 * registered as templates, while BuildKeyRow builds straight into the screen it is given. Both key
 * rows share KeyRow, so they show the same number of keys.
 */
#include "game/screens/chests/ChestsBuilders.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/screens/ScreenKit.h"
#include "game/screens/chests/ChestItem.h"
#include "game/screens/chests/ChestsPopupView.h"
#include "game/screens/chests/KeyCollector.h"
#include "game/screens/chests/KeyPrize.h"
#include "game/screens/widgets/UIButton.h"
#include "game/shared/GameConfiguration.h"
#include "platform/core/Templates.h"

namespace Korvo::Blockhaul {

using namespace ScreenKit;
using Engine::Color;
using Engine::GameObject;
using Engine::Transform;
using Engine::Vector2;

namespace {

// Keys drawn in a row: as many as the chests need, never more than fit.
constexpr int kMaxKeyImages = 6;

// The lower bound keeps a row from being empty: a configured total of 0 still draws one key, and a
// total of 9 draws six.
int KeyImageCount() { return std::clamp(GameConfiguration::Instance().KeyTotalCount(), 1, kMaxKeyImages); }

// Lays the keys out left to right as one block that is aligned to the anchor as a whole. Three
// keys of 110 with gaps of 40 are 410 wide, so with a centre anchor and no offset they land at x =
// -150, 0 and 150.
std::vector<Engine::UI::Image*> KeyRow(Transform* parent, Vector2 anchor, Vector2 offset, float size, float gap) {
  std::vector<Engine::UI::Image*> keys;
  const int count = KeyImageCount();
  const float width = static_cast<float>(count) * size + static_cast<float>(count - 1) * gap;
  for (int i = 0; i < count; ++i) {
    // x is the key's centre measured from the anchor point; the block's left edge lies width *
    // anchor.x to the left of the offset.
    const float x = offset.x - width * anchor.x + size * 0.5f + static_cast<float>(i) * (size + gap);
    // Widget uses the anchor as pivot too, so the centre is converted to the pivot's position:
    // unchanged for anchor 0.5, half a key further left for anchor 0.
    GameObject* key = Widget("Key", parent, anchor, {x - size * 0.5f + size * anchor.x, offset.y}, {size, size});
    keys.push_back(Icon(key, Engine::UI::SpriteId::Key));
  }
  return keys;
}

// The button and the faded face sit on the outer object, the chest picture on a child. Opening can
// therefore hide the picture while the outer object stays active to hold the prize.
ChestItem* BuildChest(Transform* parent, Vector2 offset) {
  GameObject* go = Centred("Chest", parent, offset, {270, 235});
  Engine::UI::Image* face = Panel(go, Palette::DeepBlue());
  auto* button = go->AddComponent<Engine::UI::Button>();
  button->SetTargetGraphic(face);
  GameObject* chest = Centred("ChestGraphic", go->GetTransform(), {0, 0}, {190, 190});
  Icon(chest, Engine::UI::SpriteId::Chest);
  auto* item = go->AddComponent<ChestItem>();
  item->SetElements(button, face, chest);
  return item;
}

// A button whose label stays on one line, shrinking to fit.
UIButton* Button(const char* name, Transform* parent, Vector2 offset, Vector2 size, Color color, const char* text,
                 float fontSize) {
  GameObject* go = ChunkyButton(name, parent, {0.5f, 0.5f}, offset, size, color, text, fontSize);
  // The label is found by the child name ChunkyButton gives it. The result of Find is used
  // unchecked, so the two names must stay equal.
  if (auto* label = go->GetTransform()->Find("Label")->GetGameObject()->GetComponent<Engine::UI::Text>()) {
    label->SetWordWrap(false);
    label->SetBestFit(true);
    // The requested size is the upper limit, so a short text keeps it and a long one shrinks no
    // further than 36.
    label->SetBestFitRange(36, fontSize);
  }
  return go->AddComponent<UIButton>();
}

// Positions are measured from the centre of the 1000 by 1640 root, whose top edge is at y = 820.
// Downwards, the title covers 780 to 620, the key pill 595 to 465, the best prize 460 to 264, the
// chest grid 250 to -510 and the buttons -585 to -745. Moving one band means checking its
// neighbours.
GameObject* BuildChestsPopup() {
  const Vector2 size{1000, 1640};
  GameObject* root = Widget("ChestsPopupView", nullptr, {0.5f, 0.5f}, {0, 0}, size);
  Panel(root, Palette::Cream());
  Transform* t = root->GetTransform();
  Panel(Widget("Title", t, {0.5f, 1.0f}, {0, -40}, {size.x - 80, 160}), Palette::Orange());
  Engine::UI::Text* title = Label(Widget("TitleText", t, {0.5f, 1.0f}, {0, -45}, {size.x - 100, 150}), "OPEN THE CHESTS", 88);
  title->SetBold(true);
  title->SetBestFit(true);
  title->SetBestFitRange(50, 88);

  // The keys left, under the title.
  GameObject* keyPill = Centred("Keys", t, {0, 530}, {560, 130});
  Panel(keyPill, Palette::Ink())->SetRaycastTarget(false);
  std::vector<Engine::UI::Image*> keys = KeyRow(keyPill->GetTransform(), {0.5f, 0.5f}, {0, 0}, 110, 40);

  // The best prize on show.
  GameObject* best = Centred("BestPrize", t, {0, 362}, {760, 196});
  Panel(best, Palette::DeepBlue())->SetRaycastTarget(false);
  Label(Widget("BestText", best->GetTransform(), {1.0f, 0.5f}, {-30, 0}, {420, 170}), "BEST\nPRIZE", 66)->SetBold(true);
  // The picture covers 40 to 270 from the left edge and the text starts at 310, which leaves 40
  // units between them.
  GameObject* bestImageGo = Widget("BestPrizeImage", best->GetTransform(), {0.0f, 0.5f}, {40, 0}, {230, 180});
  Engine::UI::Image* bestImage = Icon(bestImageGo, Engine::UI::SpriteId::Star, Color::White());

  // Three rows of three chests.
  std::vector<ChestItem*> chests;
  // Chests are 270 by 235 on a pitch of 290 by 255, so 20 units separate neighbours both ways.
  // They are collected row by row from the top left, the first at {-290, 255}, and the view pairs
  // them with prizes by that index.
  GameObject* grid = Centred("Chests", t, {0, -130}, {870, 760});
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      chests.push_back(BuildChest(grid->GetTransform(),
                                  {static_cast<float>(column - 1) * 290.0f, static_cast<float>(1 - row) * 255.0f}));

  // Two buttons 430 wide at x = -220 and 220 leave a gap of 10 in the middle.
  UIButton* more = Button("MoreKeysButton", t, {-220, -665}, {430, 160}, Palette::Green(), "MORE KEYS", 60);
  UIButton* loseIt = Button("LoseItButton", t, {220, -665}, {430, 160}, Palette::Red(), "LOSE IT", 60);

  ChestsPopupView::Elements e;
  e.bestPrizeImage = bestImage;
  e.chests = chests;
  e.keyImages = keys;
  e.moreKeysButton = more;
  e.loseItButton = loseIt;
  root->AddComponent<ChestsPopupView>()->SetElements(e);
  return root;
}

// At 250 by 215 the prize leaves a 10 unit border inside a 270 by 235 chest. The coin ends at y =
// -30 and the amount begins at -25, so they do not overlap.
GameObject* BuildCurrencyPrize() {
  GameObject* root = Widget(CurrencyKeyPrizeItem::kTemplateName, nullptr, {0.5f, 0.5f}, {0, 0}, {250, 215});
  Icon(Centred("Coin", root->GetTransform(), {0, 30}, {120, 120}), Engine::UI::SpriteId::Coin);
  Engine::UI::Text* amount = Label(Centred("Amount", root->GetTransform(), {0, -65}, {250, 80}), "0", 64, Engine::UI::TextAnchor::MiddleCenter,
                                   Color::FromBytes(0xFF, 0xD7, 0x24));
  amount->SetBold(true);
  root->AddComponent<CurrencyKeyPrizeItem>()->SetAmountText(amount);
  return root;
}

GameObject* BuildBestPrize() {
  GameObject* root = Widget(BestKeyPrizeItem::kTemplateName, nullptr, {0.5f, 0.5f}, {0, 0}, {240, 200});
  Engine::UI::Image* image = Icon(Stretched("Picture", root->GetTransform()), Engine::UI::SpriteId::Star);
  root->AddComponent<BestKeyPrizeItem>()->SetImage(image);
  return root;
}

}  // namespace

// The prize templates go under the same constants that ChestsPopupView stores in its prize list,
// so both sides change together.
void RegisterChestsTemplates() {
  Engine::Templates::Register("ChestsPopupView", BuildChestsPopup);
  Engine::Templates::Register(CurrencyKeyPrizeItem::kTemplateName, BuildCurrencyPrize);
  Engine::Templates::Register(BestKeyPrizeItem::kTemplateName, BuildBestPrize);
}

KeyCollector* BuildKeyRow(Transform* screen) {
  // The row is pinned by its top right corner. Three keys of 76 with gaps of 16 take 260 of its
  // 300 units.
  GameObject* row = Widget("KeyCollector", screen, {1.0f, 1.0f}, {-30, -305}, {300, 100});
  Panel(row, Palette::Pill())->SetRaycastTarget(false);
  std::vector<Engine::UI::Image*> keys = KeyRow(row->GetTransform(), {0.5f, 0.5f}, {0, 0}, 76, 16);
  auto* collector = row->AddComponent<KeyCollector>();
  collector->SetElements(keys, nullptr);
  return collector;
}

}  // namespace Korvo::Blockhaul
