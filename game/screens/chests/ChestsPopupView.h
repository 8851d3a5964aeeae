#pragma once
#include <cstdint>
#include <vector>

#include "framework/ui/PopupView.h"
#include "game/screens/chests/KeyPrize.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"
#include "platform/tween/Tween.h"

namespace Engine::UI {
class Image;
}

namespace Korvo::Blockhaul {

class ChestItem;
class UIButton;

// Nine chests and the player's full set of keys: each key opens one chest and pays its
// prize (coins, or the best prize, a vehicle the player does not own). With the keys used
// up, more keys are offered for a video, and a little later the lose-it button (handled
// by the play screen) gives up the rest. Once every chest is open the popup closes itself.
class ChestsPopupView : public UI::PopupView {
 public:
  static constexpr int kChestCount = 9;
  // After the last key: until the popup closes, or the more-keys offer shows.
  static constexpr float kAfterLastKey = 1.5f;
  // After the more-keys offer: until the lose-it button shows.
  static constexpr float kLoseItDelay = 2.0f;
  // Coins of the eight coin chests; with every vehicle owned the best chest holds the last
  // amount too.
  static constexpr int32_t kCoinPrizes[] = {50, 50, 100, 100, 250, 250, 500, 1000};
  static constexpr int32_t kBestCoinPrize = 1000;

  struct Elements {
    Engine::UI::Image* bestPrizeImage = nullptr;
    std::vector<ChestItem*> chests;
    std::vector<Engine::UI::Image*> keyImages;
    UIButton* moreKeysButton = nullptr;
    UIButton* loseItButton = nullptr;
  };
  void SetElements(const Elements& elements);

  UIButton* MoreKeysButton() const { return _moreKeys.Get(); }
  UIButton* LoseItButton() const { return _loseIt.Get(); }
  int32_t KeyCount() const { return _keyCount; }
  const std::vector<KeyPrizeCreator>& Prizes() const { return _prizes; }
  std::vector<ChestItem*> Chests() const;
  int OpenCount() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void CreatePrizes();
  void ConnectChests(bool connect);
  void OnChestClick(ChestItem* chest);
  void UpdateKeys();
  void OnMoreKeysClick();
  void OnMoreKeysGranted();
  // A shrunk button stops the pop-in it may be in the middle of.
  void Shrink(UIButton* button, Engine::Tween& popIn);
  void Reveal(UIButton* button, Engine::Tween& popIn);
  Engine::Routine AfterLastKey();

  Engine::Ref<Engine::UI::Image> _bestPrizeImage;
  std::vector<Engine::Ref<ChestItem>> _chests;
  std::vector<Engine::Ref<Engine::UI::Image>> _keyImages;
  Engine::Ref<UIButton> _moreKeys;
  Engine::Ref<UIButton> _loseIt;
  Engine::Tween _moreKeysPopIn;
  Engine::Tween _loseItPopIn;
  int32_t _keyCount = 0;
  std::vector<KeyPrizeCreator> _prizes;
  // Only the newest pending reveal may land.
  uint64_t _revealGeneration = 0;
  bool _chestsConnected = false;
};

}  // namespace Korvo::Blockhaul
