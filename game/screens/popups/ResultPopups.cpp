/*
 * Backs the pause, failure and success popups, above all the success popup's run from the earned
 * coins to the end of the level. Awake hides the needle and the buttons; Initialize shows the
 * coins, then either sends stones to the treasure bar or brings the needle at once. A stopped
 * needle raises Claimed, which is answered by ClaimExtra, flying the coins into the balance, or by
 * CancelClaim. SetElements has to run before Awake, which skips elements that are not set. _total
 * and _current serve the stone flight first and the coin payout later.
 */
#include "game/screens/popups/ResultPopups.h"

#include <string>

#include "framework/audio/AudioService.h"
#include "game/shared/AudioType.h"
#include "game/data/CollectedPrefsData.h"
#include "game/data/PlayerData.h"
#include "game/screens/ScreenKit.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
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
  _treasurePicture = e.treasurePicture;
  _barEnd = e.barEnd;
  _levelCompletedImage = e.levelCompletedImage;
  _unlockedImage = e.unlockedImage;
}

void SuccessPopupView::Awake() {
  PopupView::Awake();
  SetUpTreasure();
  if (ChanceBar* chance = _chanceBar.Get()) {
    chance->GetGameObject()->SetActive(false);
    // A lambda cannot be removed by naming a method, so the token is kept for OnDestroy.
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
  // A DelayedReveal still waiting no longer matches the generation and ends without touching its
  // button.
  ++_revealGeneration;
  _punch.Kill();
  if (ChanceBar* chance = _chanceBar.Get()) chance->Click.Remove(_chanceToken);
  if (RewardedButton* take = _treasureButton.Get()) take->Click.Remove(this, &SuccessPopupView::OnTreasureClick);
  PopupView::OnDestroy();
}

void SuccessPopupView::Initialize(int32_t coins, int32_t stones) {
  _coins = coins;
  _stones = stones;
  if (Engine::UI::Text* text = _coinsText.Get()) text->SetText("+" + std::to_string(coins) + " <sprite index=0>");
  // True means stones are in flight, and the last one to land brings the needle or the treasure
  // offer.
  if (StartTreasure(stones)) return;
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
  // The button is held as a Ref because it may be gone by the time the wait ends.
  StartCoroutine(DelayedReveal(Engine::Ref<UIButton>(button)));
}

Engine::Routine SuccessPopupView::DelayedReveal(Engine::Ref<UIButton> button) {
  // Only the newest reveal may land; claiming cancels the one pending.
  const uint64_t generation = ++_revealGeneration;
  co_await Engine::Wait::Seconds(kRevealDelay);
  // If this reveal took generation 1 and a click on the needle raised the counter to 2 during the
  // wait, 1 no longer matches and the button stays hidden.
  if (generation != _revealGeneration) co_return;
  if (UIButton* b = button.Get()) Reveal(b);
}

void SuccessPopupView::OnChanceClick(int32_t multiplier) {
  // Keeps the next button from popping up while the claim is being settled. With 40 coins, a
  // multiplier of 3 offers 120.
  ++_revealGeneration;
  Claimed.Invoke(multiplier * _coins);
}

void SuccessPopupView::ClaimExtra(int32_t coins) {
  // Only a landing coin starts FinishPayOut, so with nothing to fly ClaimedExtra has to be raised
  // here.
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
  // The balance the payout must reach: 200 coins and an amount of 120 give 320. OnCoinArrived
  // credits each icon's share as it lands and compares the stored balance with this.
  _total = _current + amount;
  Engine::Vector3 start = GetTransform()->Position();
  if (ChanceBar* chance = _chanceBar.Get()) start = chance->GetTransform()->Position();
  Engine::Vector3 end = start;
  if (auto* target = Engine::FindObjectOfType<CoinCollectorTarget>()) end = target->GetTransform()->Position();
  // The icons fly over the popup and go with it.
  Engine::Transform* parent = GetTransform();
  // Positions here are in world space, so the canvas distance is scaled to match: at a scale of
  // 0.5, 140 becomes 70.
  const float spread = kIconSpread * parent->LossyScale().x;
  auto make = [parent, spread]() -> CollectedBehaviour* {
    Engine::GameObject* go = ScreenKit::Centred("CoinIcon", parent, {0, 0}, {96, 96});
    ScreenKit::Icon(go, Engine::UI::SpriteId::Coin);
    auto* icon = go->AddComponent<CoinCollectedBehaviour>();
    icon->SetRadius(spread);
    return icon;
  };
  co_await _collect.Collect(make, start, end, amount, [this](CollectedBehaviour* icon) { OnCoinArrived(icon); });
}

void SuccessPopupView::OnCoinArrived(CollectedBehaviour* icon) {
  CollectedPrefsData& collected = PlayerData::Collected();
  _current += icon->Amount();
  collected.AddCoin(icon->Amount());
  Media::AudioService::PlayOneShot(AudioType::Coin);
  if (collected.Coin() >= _total) StartCoroutine(FinishPayOut());
}

Engine::Routine SuccessPopupView::FinishPayOut() {
  co_await Engine::Wait::Seconds(0.5f);
  ClaimedExtra.Invoke();
}

void SuccessPopupView::CancelClaim() {
  if (ChanceBar* chance = _chanceBar.Get()) chance->GetGameObject()->SetActive(false);
  // Back to zero first: the button may already stand at full size if the needle was stopped late,
  // and Reveal would then have nothing to grow.
  Shrink(_next.Get());
  Reveal(_next.Get());
}

}  // namespace Korvo::Blockhaul
