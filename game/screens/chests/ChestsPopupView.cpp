/*
 * Runs the popup's rounds of spending keys on chests. Awake fills the key count, deals the
 * shuffled prizes and starts listening; each press then opens a chest, pays the prize at the same
 * index and takes a key. When keys or chests run out, the presses are disconnected and a delayed
 * routine either closes the popup or reveals the two buttons. A granted video refills the keys and
 * starts another round with the same prizes and the chests already opened. The generation counter
 * ties the routine to its round, so a stale one stops after its wait.
 */
#include "game/screens/chests/ChestsPopupView.h"

#include <memory>

#include "framework/advertisement/AdvertService.h"
#include "game/level/ListExtensions.h"
#include "game/level/RandomGenerator.h"
#include "game/rewards/RewardData.h"
#include "game/rewards/VehiclesDataManager.h"
#include "game/screens/chests/ChestItem.h"
#include "game/screens/widgets/UIButton.h"
#include "game/shared/GameConfiguration.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/routine/Routine.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

namespace Korvo::Blockhaul {

namespace {
const Engine::Color kKeyLit = Engine::Color::White();
// A spent key is tinted black at a tenth of full opacity, so its place in the row stays faintly
// visible.
const Engine::Color kKeyDark{0, 0, 0, 0.1f};
}  // namespace

void ChestsPopupView::SetElements(const Elements& e) {
  _bestPrizeImage = e.bestPrizeImage;
  _chests.clear();
  for (ChestItem* chest : e.chests) _chests.emplace_back(chest);
  _keyImages.clear();
  for (Engine::UI::Image* image : e.keyImages) _keyImages.emplace_back(image);
  _moreKeys = e.moreKeysButton;
  _loseIt = e.loseItButton;
}

// Destroyed chests are left out, so an index into this list need not match one into _chests or
// _prizes.
std::vector<ChestItem*> ChestsPopupView::Chests() const {
  std::vector<ChestItem*> out;
  for (const auto& chest : _chests)
    if (ChestItem* c = chest.Get()) out.push_back(c);
  return out;
}

int ChestsPopupView::OpenCount() const {
  int open = 0;
  for (ChestItem* chest : Chests()) open += chest->IsOpen() ? 1 : 0;
  return open;
}

void ChestsPopupView::Awake() {
  PopupView::Awake();
  _keyCount = GameConfiguration::Instance().KeyTotalCount();
  if (UIButton* more = _moreKeys.Get()) more->Click.Add(this, &ChestsPopupView::OnMoreKeysClick);
  Shrink(_moreKeys.Get(), _moreKeysPopIn);
  Shrink(_loseIt.Get(), _loseItPopIn);
  // Prizes are dealt before the chests are connected, so no press can meet an empty list.
  CreatePrizes();
  ConnectChests(true);
  UpdateKeys();
}

void ChestsPopupView::OnDestroy() {
  // Outdates a routine that is still waiting, so it reveals nothing if it resumes.
  ++_revealGeneration;
  _moreKeysPopIn.Kill();
  _loseItPopIn.Kill();
  if (UIButton* more = _moreKeys.Get()) more->Click.Remove(this, &ChestsPopupView::OnMoreKeysClick);
  ConnectChests(false);
  PopupView::OnDestroy();
}

// Eight coin prizes and one best prize make nine, one for each chest the popup is built with.
void ChestsPopupView::CreatePrizes() {
  _prizes.clear();
  for (int32_t amount : kCoinPrizes) _prizes.push_back({CurrencyKeyPrizeItem::kTemplateName, amount});
  // The best prize: a vehicle the player does not own yet, else the biggest coin prize.
  std::vector<VehicleItemData*> locked =
      VehiclesDataManager::Instance().GetItems([](const ItemData& item) { return !item.Enabled(); });
  if (locked.empty()) {
    _prizes.push_back({CurrencyKeyPrizeItem::kTemplateName, kBestCoinPrize});
  } else {
    VehicleItemData* best = locked[static_cast<size_t>(RandomGenerator::Next(0, static_cast<int32_t>(locked.size())))];
    KeyPrizeCreator prize{BestKeyPrizeItem::kTemplateName, best};
    _prizes.push_back(prize);
    if (Engine::UI::Image* image = _bestPrizeImage.Get()) {
      if (const Engine::UI::Sprite* sprite = VehiclesDataManager::Instance().GetSprite(*best)) image->SetSprite(*sprite);
      // Shown, never paid: the chest that holds it pays.
      prize.Create(image->GetTransform());
    }
  }
  // The shuffle comes last so that the best prize, added at the end, can land behind any chest.
  ListExtensions::Shuffle(_prizes);
}

void ChestsPopupView::ConnectChests(bool connect) {
  // The flag makes repeated calls harmless: connecting twice would otherwise subscribe twice, and
  // one press would run the handler twice.
  if (connect == _chestsConnected) return;
  _chestsConnected = connect;
  for (ChestItem* chest : Chests()) {
    if (connect) chest->Click.Add(this, &ChestsPopupView::OnChestClick);
    else chest->Click.Remove(this, &ChestsPopupView::OnChestClick);
  }
}

void ChestsPopupView::OnChestClick(ChestItem* chest) {
  if (!chest || chest->IsOpen() || _keyCount <= 0) return;
  int position = -1;
  // Searches _chests itself, because its index is the one that picks the prize.
  for (size_t i = 0; i < _chests.size(); ++i)
    if (_chests[i].Get() == chest) position = static_cast<int>(i);
  if (position < 0) return;
  // Marking the chest open before paying makes a further press on it return at the first check.
  chest->Open();
  if (static_cast<size_t>(position) < _prizes.size())
    if (KeyPrize* prize = _prizes[static_cast<size_t>(position)].Create(chest->GetTransform())) prize->Execute();
  --_keyCount;
  UpdateKeys();
  // Out of keys, or out of chests: what comes next waits a moment.
  if (_keyCount > 0 && OpenCount() < static_cast<int>(_chests.size())) return;
  // With three keys, the first two presses return above and the third gets here with a count of 0.
  ConnectChests(false);
  StartCoroutine(AfterLastKey());
}

Engine::Routine ChestsPopupView::AfterLastKey() {
  // Taking a new number outdates any earlier routine, and the copy shows after each wait whether
  // this one is still the newest.
  const uint64_t generation = ++_revealGeneration;
  co_await Engine::Wait::Seconds(kAfterLastKey);
  if (generation != _revealGeneration) co_return;
  if (OpenCount() >= static_cast<int>(_chests.size())) {
    Close();
    co_return;
  }
  Reveal(_moreKeys.Get(), _moreKeysPopIn);
  co_await Engine::Wait::Seconds(kLoseItDelay);
  if (generation != _revealGeneration) co_return;
  // Comes 3.5 seconds after the last key, 1.5 and then 2. A grant during the second wait changes
  // the generation, so this button stays hidden.
  Reveal(_loseIt.Get(), _loseItPopIn);
}

// Lights the first _keyCount images. If there are more keys than images, say 8 over 6, the row
// stays fully lit until the count drops below 6.
void ChestsPopupView::UpdateKeys() {
  for (size_t i = 0; i < _keyImages.size(); ++i)
    if (Engine::UI::Image* image = _keyImages[i].Get())
      image->SetColor(static_cast<int32_t>(i) < _keyCount ? kKeyLit : kKeyDark);
}

void ChestsPopupView::OnMoreKeysClick() {
  // The video can outlast the popup, so the callback holds a Ref and does nothing once the popup
  // is gone.
  Engine::Ref<ChestsPopupView> self(this);
  auto request = std::make_shared<Advertisement::RewardRequest>(std::make_shared<KeyRewardData>(), [self] {
    if (ChestsPopupView* popup = self.Get()) popup->OnMoreKeysGranted();
  });
  AdvertService::Current().ShowRewardedVideo(request);
}

void ChestsPopupView::OnMoreKeysGranted() {
  // Goes first so that a pending lose-it reveal cannot bring the button back after it is shrunk.
  ++_revealGeneration;
  Shrink(_moreKeys.Get(), _moreKeysPopIn);
  Shrink(_loseIt.Get(), _loseItPopIn);
  // The count is reset to a full set, not added to.
  _keyCount = GameConfiguration::Instance().KeyTotalCount();
  UpdateKeys();
  ConnectChests(true);
}

void ChestsPopupView::Shrink(UIButton* button, Engine::Tween& popIn) {
  popIn.Kill();
  if (button) button->GetTransform()->SetLocalScale({0, 0, 0});
}

void ChestsPopupView::Reveal(UIButton* button, Engine::Tween& popIn) {
  if (!button) return;
  // Stops an earlier pop-in so that two tweens never drive the same scale.
  popIn.Kill();
  popIn = Engine::Tweens::Scale(button->GetTransform(), 1.0f, 0.35f).SetEase(Engine::Ease::OutBack);
}

}  // namespace Korvo::Blockhaul
