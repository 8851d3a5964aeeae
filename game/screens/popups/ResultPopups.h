#pragma once
#include <cstdint>

#include "framework/ui/PopupView.h"
#include "game/screens/collect/CollectFlights.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"

namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI

namespace Korvo::Blockhaul {

class UIButton;
class RewardedButton;
class ChanceBar;
class StarBurst;
class ImageProgress;

// The pause popup: resume the run or start the level again.
class PausePopupView : public UI::PopupView {
 public:
  void SetButtons(UIButton* resume, UIButton* retry);
  UIButton* ResumeButton() const { return _resume.Get(); }
  UIButton* RetryButton() const { return _retry.Get(); }

 private:
  Engine::Ref<UIButton> _resume;
  Engine::Ref<UIButton> _retry;
};

// The lost level's popup: one button to try again. Opening it plays the failure sound.
class GameOverPopupView : public UI::PopupView {
 public:
  void SetRetryButton(UIButton* retry) { _retry = retry; }
  UIButton* RetryButton() const { return _retry.Get(); }

 protected:
  void Start() override;

 private:
  Engine::Ref<UIButton> _retry;
};

// The won level's popup: the coins the level earned, the multiplier needle that offers
// them again two to five times for a video, the treasure bar filled by the carried stones
// when a treasure is being earned, and the next button, revealed after a short wait.
class SuccessPopupView : public UI::PopupView {
 public:
  static constexpr float kRevealDelay = 2.0f;
  // How far paid-out coins drift apart before they fly, in canvas units.
  static constexpr float kIconSpread = 140.0f;

  // The player stopped the needle: the multiplied coins on offer.
  Engine::Event<int32_t> Claimed;
  // Paid out, or nothing to pay: the level is done.
  Engine::Event<> ClaimedExtra;
  Engine::Event<> TreasureTaken;

  struct Elements {
    StarBurst* starBurst = nullptr;
    UIButton* nextButton = nullptr;
    UIButton* lostItButton = nullptr;
    RewardedButton* treasureButton = nullptr;
    ImageProgress* treasureBar = nullptr;
    ChanceBar* chanceBar = nullptr;
    Engine::UI::Text* coinsText = nullptr;
  };
  void SetElements(const Elements& elements);

  // Starts the sequence with the level's collected coins and carried stones.
  void Initialize(int32_t coins, int32_t stones);
  // Pays out the multiplied coins after the video succeeded.
  void ClaimExtra(int32_t coins);
  // The video failed: the needle goes, the next button comes at once.
  void CancelClaim();

  UIButton* NextButton() const { return _next.Get(); }
  UIButton* LostItButton() const { return _lostIt.Get(); }
  ChanceBar* GetChanceBar() const { return _chanceBar.Get(); }
  ImageProgress* TreasureBar() const { return _treasureBar.Get(); }
  int32_t Coins() const { return _coins; }
  int32_t Stones() const { return _stones; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void ShowChanceBar();
  void Reveal(UIButton* button);
  void RevealLater(UIButton* button);
  void Shrink(UIButton* button);
  void OnChanceClick(int32_t multiplier);
  Engine::Routine PayOut(int32_t amount);
  void OnCoinArrived(CollectedBehaviour* icon);
  Engine::Routine FinishPayOut();
  Engine::Routine DelayedReveal(Engine::Ref<UIButton> button);

  Engine::Ref<StarBurst> _starBurst;
  Engine::Ref<UIButton> _next;
  Engine::Ref<UIButton> _lostIt;
  Engine::Ref<RewardedButton> _treasureButton;
  Engine::Ref<ImageProgress> _treasureBar;
  Engine::Ref<ChanceBar> _chanceBar;
  Engine::Ref<Engine::UI::Text> _coinsText;
  Engine::Event<int32_t>::Token _chanceToken = 0;
  uint64_t _revealGeneration = 0;
  int32_t _coins = 0;
  int32_t _stones = 0;
  int32_t _total = 0;
  int32_t _current = 0;
  CollectManager _collect;
};

}  // namespace Korvo::Blockhaul
