#pragma once
#include <optional>
#include <string>
#include <vector>

#include "framework/messaging/ISubscriber.h"
#include "game/shared/LevelEventArgs.h"
#include "game/items/IInventoryNotify.h"
#include "game/items/PickupCollected.h"
#include "game/items/StoneInventory.h"
#include "game/shared/Messages.h"
#include "game/screens/PlayHUD.h"
#include "game/screens/State.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace Korvo::Blockhaul {

class PausePopupView;
class GameOverPopupView;
class SuccessPopupView;
class ChestsPopupView;
class TreasureCreator;
class StoneInventory;

// The screen while a level is played and while its outcome is shown: the level caption,
// the coin and stone counters, the keys and the pause button; it opens the pause,
// game-over, chests and success popups and turns their buttons into the level
// controller's commands.
class HUDPlayState : public State<PlayHUD>,
                     public Messaging::ISubscriber<CurrencyMessage>,
                     public IInventoryNotify<StoneData> {
 public:
  explicit HUDPlayState(IWrapper* manager) : State<PlayHUD>(manager) {}
  ~HUDPlayState() override;

  void OnActivated(bool activated) override;
  void RegisteredEvents() override;
  void UnregisteredEvents() override;

  void OnReceiveMessage(const CurrencyMessage& message) override;
  void OnUpdatedInventory(int count, const std::vector<StoneData>& datas) override;
  void OnAttachedInventory(int count, const std::vector<StoneData>& datas) override;
  void OnDetachedInventory() override;

  PausePopupView* PausePopup() const { return _pausePopup.Get(); }
  GameOverPopupView* GameOverPopup() const { return _gameOverPopup.Get(); }
  SuccessPopupView* SuccessPopup() const { return _successPopup.Get(); }
  ChestsPopupView* ChestsPopup() const { return _chestsPopup.Get(); }
  // The id of the treasure whose bar filled in the success popup; empty otherwise.
  const std::string& TreasureID() const { return _treasureID; }

 protected:
  void OnPauseClicked();
  void OnLevelCompleted(LevelCompletedEventArgs& args);
  void OpenSuccess();
  void OnClaimed(int32_t amount);
  // The rewards around the success popup, in their own source file.
  void OpenChests();
  void OnChestsClosed();
  void ConnectTreasure(SuccessPopupView* popup);
  void OnFillCompleted(TreasureCreator* creator);
  void OnTreasureTaken();
  void OnLostIt();
  void GoToNextLevel();
  void ToLoading();
  void ForgetPopups();
  // The stone counter at the count less what is still flying to it; the same figure for
  // the truck's counter.
  void ShowStones(int count, bool animated);
  // The coin counter at the balance less what is still flying to it.
  void ShowCoins(int32_t balance);
  void OnFlightArrived(PickupCollectedEventArgs::Kind kind, int32_t amount);
  // While a result popup is up there is nothing to pause.
  void HidePause();

  std::optional<LevelCompletedEventArgs> _completedArgs;
  Engine::Ref<PausePopupView> _pausePopup;
  Engine::Ref<GameOverPopupView> _gameOverPopup;
  Engine::Ref<SuccessPopupView> _successPopup;
  Engine::Ref<ChestsPopupView> _chestsPopup;
  std::string _treasureID;
  Engine::Ref<StoneInventory> _stones;
  // The view as found on activation; at shutdown it may already be gone.
  Engine::Ref<PlayHUD> _hud;
  // The stone inventory's count as last told; the counter shows it less the stones still
  // flying to it.
  int _stoneCount = 0;
  bool _registered = false;
  bool _leaving = false;
};

// The tutorial level's screen: the play screen without the pause button.
class HUDTutorialState : public HUDPlayState {
 public:
  using HUDPlayState::HUDPlayState;
  void OnActivated(bool activated) override;
};

}  // namespace Korvo::Blockhaul
