// The success popup's treasure: the carried stones fly into the treasure's bar, and a
// full bar offers the treasure itself instead of the needle.
#include <algorithm>

#include "framework/audio/AudioService.h"
#include "game/screens/ScreenConfetti.h"
#include "game/screens/ScreenKit.h"
#include "game/screens/popups/ResultPopups.h"
#include "game/screens/widgets/ChanceBar.h"
#include "game/screens/widgets/ImageProgress.h"
#include "game/screens/widgets/RewardedButton.h"
#include "game/screens/widgets/StarBurst.h"
#include "game/screens/widgets/UIButton.h"
#include "game/shared/AudioType.h"
#include "game/shared/GameConfiguration.h"
#include "game/treasures/DeserveTreasureManager.h"
#include "game/treasures/TreasureCreator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

namespace Korvo::Blockhaul {

namespace {
// The bar's punch at each landing stone.
constexpr float kPunch = 0.05f;
constexpr float kPunchDuration = 0.1f;
// Between the last stone and the needle.
constexpr float kNeedleDelay = 0.5f;
}  // namespace

// Decides once, on Awake, whether a treasure is being earned. Without an item the bar stays hidden
// and StartTreasure returns false, so the popup goes straight to the needle.
void SuccessPopupView::SetUpTreasure() {
  DeserveTreasureManager* treasures = DeserveTreasureManager::Instance();
  _treasureItem = treasures ? treasures->GetTreasureData() : nullptr;
  // An item can only have come from the manager, so the manager is known to exist on this branch.
  _creator = _treasureItem ? treasures->GetTreasureCreator() : nullptr;
  if (ImageProgress* bar = _treasureBar.Get()) {
    bar->GetGameObject()->SetActive(_treasureItem != nullptr);
    if (TreasureCreator* creator = _creator.Get()) {
      bar->SetSprite(creator->GetSprite(*_treasureItem), creator->GetMask(*_treasureItem));
      if (Engine::UI::Image* picture = _treasurePicture.Get())
        if (const Engine::UI::Sprite* sprite = creator->GetSprite(*_treasureItem)) picture->SetSprite(*sprite);
    }
    bar->Fill(0);
  }
  if (ChanceBar* chance = _chanceBar.Get()) chance->GetGameObject()->SetActive(false);
  if (Engine::UI::Image* picture = _treasurePicture.Get()) picture->GetGameObject()->SetActive(false);
  if (RewardedButton* take = _treasureButton.Get()) take->Click.Add(this, &SuccessPopupView::OnTreasureClick);
  SetIsUnlocked(false);
}

// The two titles exclude each other, so both are switched here together with the flag.
void SuccessPopupView::SetIsUnlocked(bool value) {
  _isUnlocked = value;
  if (Engine::GameObject* unlocked = _unlockedImage.Get()) unlocked->SetActive(value);
  if (Engine::GameObject* completed = _levelCompletedImage.Get()) completed->SetActive(!value);
}

// The share is computed in floats and held between 0 and 1: 20 of 50 fills 0.4, and 60 of 50 fills
// 1. A total of zero or less counts as full, which also avoids dividing by zero.
void SuccessPopupView::FillBar(int32_t current) {
  if (ImageProgress* bar = _treasureBar.Get())
    bar->Fill(_total > 0 ? std::clamp(static_cast<float>(current) / static_cast<float>(_total), 0.0f, 1.0f) : 1.0f);
}

bool SuccessPopupView::StartTreasure(int32_t stones) {
  DeserveTreasureManager* treasures = DeserveTreasureManager::Instance();
  if (!_treasureItem || !treasures) return false;
  stones = std::max(stones, 0);
  _total = GameConfiguration::Instance().SuccessTreasureProgress();
  // The stones are stored before any icon flies, so the animation only catches up with a count
  // already kept. With 12 stored and 5 carried, count is 17, and the bar starts at 12.
  const int32_t count = treasures->AddStones(stones);
  _current = count - stones;
  FillBar(_current);
  // The bar still shows the earlier progress, but no stone would land to bring the needle, so the
  // caller must do it.
  if (stones <= 0) return false;
  StartCoroutine(FlyStones(stones));
  return true;
}

Engine::Routine SuccessPopupView::FlyStones(int32_t stones) {
  Engine::Transform* parent = GetTransform();
  Engine::Vector3 end = parent->Position();
  if (Engine::Transform* barEnd = _barEnd.Get()) end = barEnd->Position();
  Engine::Vector3 start = end;
  // With no source in the scene the stones start where they land, at the bar's end, or at the
  // popup's own position when that is missing too.
  if (auto* source = Engine::FindObjectOfType<StoneCollectorTarget>()) start = source->GetTransform()->Position();
  const float spread = kIconSpread * parent->LossyScale().x;
  auto make = [parent, spread]() -> CollectedBehaviour* {
    Engine::GameObject* go = ScreenKit::Centred("StoneIcon", parent, {0, 0}, {84, 84});
    ScreenKit::Icon(go, Engine::UI::SpriteId::Stone, Engine::Color::FromBytes(0xC9, 0x8B, 0x4E));
    auto* icon = go->AddComponent<StoneCollectedBehaviour>();
    icon->SetRadius(spread);
    return icon;
  };
  co_await _collect.Collect(make, start, end, stones, [this](CollectedBehaviour* icon) { OnStoneArrived(icon); });
}

void SuccessPopupView::OnStoneArrived(CollectedBehaviour* icon) {
  _current += icon->Amount();
  FillBar(_current);
  Media::AudioService::PlayOneShot(AudioType::Coin);
  // A stone that lands during a running punch starts no second one, which would begin from a scale
  // already off 1. The completion sets the scale back to exactly 1, so repeated punches leave no
  // drift.
  if (ImageProgress* bar = _treasureBar.Get(); bar && !_punch.IsActive()) {
    Engine::Transform* t = bar->GetTransform();
    _punch = Engine::Tweens::PunchScale(t, {kPunch, kPunch, kPunch}, kPunchDuration, 10, 1.0f).OnComplete([t] {
      t->SetLocalScale({1, 1, 1});
    });
  }
  DeserveTreasureManager* treasures = DeserveTreasureManager::Instance();
  // The stored count tells which stone is the last: going from 12 to 17, a _current of 13 to 16
  // returns below and 17 goes on. Without a manager _current is compared with itself, so this
  // landing counts as the last.
  const int32_t stored = treasures ? treasures->Count() : _current;
  if (_current < stored) return;
  // The last stone has landed.
  if (stored < _total) {
    StartCoroutine(ShowChanceBarLater(kNeedleDelay));
    return;
  }
  // The popup switches over before the event, so listeners of FillCompleted already find
  // IsUnlocked true.
  Unlock();
  FillCompleted.Invoke(_creator.Get());
}

Engine::Routine SuccessPopupView::ShowChanceBarLater(float seconds) {
  co_await Engine::Wait::Seconds(seconds);
  ShowChanceBar();
}

void SuccessPopupView::Unlock() {
  Media::AudioService::PlayOneShot(AudioType::Treasure);
  if (ChanceBar* chance = _chanceBar.Get()) chance->GetGameObject()->SetActive(false);
  Shrink(_next.Get());
  Shrink(_lostIt.Get());
  Shrink(_treasureButton.Get());
  PlayScreenConfetti(static_cast<int>(ConfettiType::Star));
  Reveal(_treasureButton.Get());
  // The take button grows at once and the lose-it button only after kRevealDelay. This also starts
  // a new generation, so an older reveal still waiting is dropped.
  RevealLater(_lostIt.Get());
  if (ImageProgress* bar = _treasureBar.Get()) bar->GetGameObject()->SetActive(false);
  if (Engine::UI::Image* picture = _treasurePicture.Get()) picture->GetGameObject()->SetActive(true);
  SetIsUnlocked(true);
}

void SuccessPopupView::OnTreasureClick() {
  // Taking the treasure within the delay cancels the lose-it button's pending reveal, so it does
  // not appear while the video is being settled.
  ++_revealGeneration;
  TreasureTaken.Invoke();
}

void SuccessPopupView::CancelTreasure() {
  Shrink(_treasureButton.Get());
  // The click that led here cancelled any pending reveal, and the take and next buttons are at
  // zero scale, so without this line the popup could be left with no button to press.
  Reveal(_lostIt.Get());
}

}  // namespace Korvo::Blockhaul
