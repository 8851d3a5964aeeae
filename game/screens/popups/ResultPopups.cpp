#include "game/screens/popups/ResultPopups.h"

#include <string>

#include "framework/audio/AudioService.h"
#include "game/shared/AudioType.h"
#include "game/data/CollectedPrefsData.h"
#include "game/data/PlayerData.h"
#include "game/screens/widgets/ChanceBar.h"
#include "game/screens/widgets/ImageProgress.h"
#include "game/screens/widgets/RewardedButton.h"
#include "game/screens/widgets/StarBurst.h"
#include "game/screens/widgets/UIButton.h"
#include "platform/core/GameObject.h"
#include "platform/routine/Routine.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

namespace Korvo::Blockhaul {

void PausePopupView::SetButtons(UIButton* resume, UIButton* retry) {
  _resume = resume;
  _retry = retry;
}

void GameOverPopupView::Start() {
  PopupView::Start();
  Media::AudioService::PlayOneShot(AudioType::Failure);
}

void SuccessPopupView::SetElements(const Elements& e) {
  _starBurst = e.starBurst;
  _next = e.nextButton;
  _lostIt = e.lostItButton;
  _treasureButton = e.treasureButton;
  _treasureBar = e.treasureBar;
  _chanceBar = e.chanceBar;
  _coinsText = e.coinsText;
}

void SuccessPopupView::Awake() {
  PopupView::Awake();
  // No treasure is being earned in this game yet, so the bar and the treasure's
  // buttons stay away and the needle follows the coins at once.
  if (ImageProgress* bar = _treasureBar.Get()) bar->GetGameObject()->SetActive(false);
  if (ChanceBar* chance = _chanceBar.Get()) {
    chance->GetGameObject()->SetActive(false);
    _chanceToken = chance->Click.Add([this](int32_t multiplier) { OnChanceClick(multiplier); });
  }
  Shrink(_next.Get());
  Shrink(_lostIt.Get());
  Shrink(_treasureButton.Get());
}

void SuccessPopupView::Start() {
  PopupView::Start();
  if (StarBurst* burst = _starBurst.Get()) burst->Play();
  Media::AudioService::PlayOneShot(AudioType::Success);
}

void SuccessPopupView::OnDestroy() {
  ++_revealGeneration;
  if (ChanceBar* chance = _chanceBar.Get()) chance->Click.Remove(_chanceToken);
  PopupView::OnDestroy();
}

void SuccessPopupView::Initialize(int32_t coins, int32_t stones) {
  _coins = coins;
  _stones = stones;
  if (Engine::UI::Text* text = _coinsText.Get()) text->SetText("+" + std::to_string(coins) + " <sprite index=0>");
  ShowChanceBar();
}

void SuccessPopupView::ShowChanceBar() {
  if (ChanceBar* chance = _chanceBar.Get()) {
    chance->Initialize(_coins);
    chance->GetGameObject()->SetActive(true);
  }
  RevealLater(_next.Get());
}

void SuccessPopupView::Shrink(UIButton* button) {
  if (button) button->GetTransform()->SetLocalScale({0, 0, 0});
}

void SuccessPopupView::Reveal(UIButton* button) {
  if (!button) return;
  Engine::Tweens::Scale(button->GetTransform(), 1.0f, 0.35f).SetEase(Engine::Ease::OutBack);
}

void SuccessPopupView::RevealLater(UIButton* button) {
  if (!button) return;
  StartCoroutine(DelayedReveal(Engine::Ref<UIButton>(button)));
}

Engine::Routine SuccessPopupView::DelayedReveal(Engine::Ref<UIButton> button) {
  // Only the newest reveal may land; claiming cancels the one pending.
  const uint64_t generation = ++_revealGeneration;
  co_await Engine::Wait::Seconds(kRevealDelay);
  if (generation != _revealGeneration) co_return;
  if (UIButton* b = button.Get()) Reveal(b);
}

void SuccessPopupView::OnChanceClick(int32_t multiplier) {
  ++_revealGeneration;
  Claimed.Invoke(multiplier * _coins);
}

void SuccessPopupView::ClaimExtra(int32_t coins) {
  if (coins <= 0) {
    ClaimedExtra.Invoke();
    return;
  }
  if (ChanceBar* chance = _chanceBar.Get()) chance->Completed();
  Shrink(_next.Get());
  StartCoroutine(PayOut(coins));
}

Engine::Routine SuccessPopupView::PayOut(int32_t amount) {
  CollectedPrefsData& collected = PlayerData::Collected();
  _current = collected.Coin();
  _total = _current + amount;
  // Paid in a few parts so the counter visibly climbs.
  constexpr int kParts = 5;
  for (int i = 0; i < kParts; ++i) {
    const int32_t part = amount / kParts + (i < amount % kParts ? 1 : 0);
    co_await Engine::Wait::Seconds(0.12f);
    if (part == 0) continue;
    _current += part;
    collected.AddCoin(part);
    Media::AudioService::PlayOneShot(AudioType::Coin);
  }
  co_await Engine::Wait::Seconds(0.5f);
  ClaimedExtra.Invoke();
}

void SuccessPopupView::CancelClaim() {
  if (ChanceBar* chance = _chanceBar.Get()) chance->GetGameObject()->SetActive(false);
  Shrink(_next.Get());
  Reveal(_next.Get());
}

}  // namespace Korvo::Blockhaul
