#pragma once
#include <cstdint>

#include "framework/ui/PopupView.h"
#include "game/screens/collect/CollectFlights.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"
#include "platform/tween/Tween.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine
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
class ItemData;
class TreasureCreator;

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
// When the stones fill the bar, the treasure itself is offered instead of the needle:
// take it for a video, or lose it.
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
  // The stones filled the treasure bar: the creator of the treasure now on offer.
  Engine::Event<TreasureCreator*> FillCompleted;

  struct Elements {
    StarBurst* starBurst = nullptr;
    UIButton* nextButton = nullptr;
    UIButton* lostItButton = nullptr;
    RewardedButton* treasureButton = nullptr;
    ImageProgress* treasureBar = nullptr;
    ChanceBar* chanceBar = nullptr;
    Engine::UI::Text* coinsText = nullptr;
    // The treasure's picture, shown once its bar is full.
    Engine::UI::Image* treasurePicture = nullptr;
    // Where the stones land on the bar.
    Engine::Transform* barEnd = nullptr;
    // The title while the level is celebrated, and while the treasure is offered.
    Engine::GameObject* levelCompletedImage = nullptr;
    Engine::GameObject* unlockedImage = nullptr;
  };
  void SetElements(const Elements& elements);

  // Starts the sequence with the level's collected coins and carried stones.
  void Initialize(int32_t coins, int32_t stones);
  // Pays out the multiplied coins after the video succeeded.
  void ClaimExtra(int32_t coins);
  // The video failed: the needle goes, the next button comes at once.
  void CancelClaim();
  // The treasure's video failed: the take button goes, the lose-it button comes at once.
  void CancelTreasure();

  bool IsUnlocked() const { return _isUnlocked; }
  void SetIsUnlocked(bool value);
  // The item whose bar shows, or null when no treasure is being earned.
  ItemData* TreasureItem() const { return _treasureItem; }
  RewardedButton* TreasureButton() const { return _treasureButton.Get(); }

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
  Engine::Routine ShowChanceBarLater(float seconds);
  // The treasure part, in its own source file.
  void SetUpTreasure();
  // Starts the stones' flight to the bar; false when the needle follows at once instead.
  bool StartTreasure(int32_t stones);
  Engine::Routine FlyStones(int32_t stones);
  void OnStoneArrived(CollectedBehaviour* icon);
  void FillBar(int32_t current);
  void Unlock();
  void OnTreasureClick();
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
  Engine::Ref<Engine::UI::Image> _treasurePicture;
  Engine::Ref<Engine::Transform> _barEnd;
  Engine::Ref<Engine::GameObject> _levelCompletedImage;
  Engine::Ref<Engine::GameObject> _unlockedImage;
  Engine::Ref<TreasureCreator> _creator;
  ItemData* _treasureItem = nullptr;
  Engine::Tween _punch;
  bool _isUnlocked = false;
  Engine::Event<int32_t>::Token _chanceToken = 0;
  uint64_t _revealGeneration = 0;
  int32_t _coins = 0;
  int32_t _stones = 0;
  int32_t _total = 0;
  int32_t _current = 0;
  CollectManager _collect;
};

}  // namespace Korvo::Blockhaul
