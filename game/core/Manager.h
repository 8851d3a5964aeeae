#pragma once
#include <any>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "framework/BaseBehaviour.h"
#include "framework/TypeName.h"
#include "framework/messaging/ISubscriber.h"
#include "game/core/ElapsedTimer.h"
#include "game/core/IBoosterManager.h"
#include "game/core/ITreasureCreator.h"
#include "game/shared/LevelEventArgs.h"
#include "game/shared/LevelStatus.h"
#include "game/shared/Messages.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace Korvo::Blockhaul {

class GameMode;
class SettingsPrefsData;
struct PropertyChangedEventArgs;

// The level lifecycle controller: owns the current attempt (its game mode), turns the game
// mode's progress into lifecycle events for the screens, analytics and rewards, keeps the
// level status in the player's level record (saved at every change), measures the
// attempt, hosts the booster machinery and carries out the screens' commands.
//
// Each overridable On… step raises its event in the base; a subclass extends a step by
// overriding it and calling the base.
class Manager : public BaseBehaviour, public Messaging::ISubscriber<AdminModeMessage> {
 public:
  Engine::Event<> LevelInitializing;
  Engine::Event<> LevelInitialized;
  Engine::Event<> LevelStarted;
  // true when pausing, false when resuming.
  Engine::Event<bool> LevelPaused;
  Engine::Event<> LevelSkipped;
  Engine::Event<LevelRestartEventArgs&> LevelRestarted;
  Engine::Event<LevelCompletingEventArgs&> LevelCompleting;
  Engine::Event<LevelCompletedEventArgs&> LevelCompleted;
  Engine::Event<BoosterExecutedEventArgs&> BoosterExecuted;

  ~Manager() override;

  // --- the screens' commands ---
  // Starts the attempt; false (and nothing raised) when the game mode refuses.
  bool Play();
  // Refused unless the level status is None and the game mode is interactable and not
  // completing.
  bool Pause();
  void Resume();
  bool Restart();
  // A fresh attempt at the current level.
  void Prepare();
  // After a finished attempt: the next level number, and the game mode goes. With status
  // None only the shown reward object is cleared. The caller then calls Prepare().
  void NextLevelLoad();
  void SkipLevel();
  // Admin: plays level `level` from now on and prepares it.
  void LoadLevel(int level);
  // (the player's count of that kind afterwards, whether it ran); without a booster
  // runner nothing runs and the count is 0.
  std::pair<int32_t, bool> ExecuteBooster(Korvo::Type type, const std::vector<std::any>& parameters = {});

  void CustomizationActivate(bool activate);
  void CustomizationChange(ITreasureCreator* creator);
  void DeserveTreasureActivate(ITreasureCreator* creator);
  void ClaimDeserveTreasure();
  void LostDeserveTreasure();
  void ClearDeserveTreasure();

  bool AdminMode() const;
  // A different value switches the game's log, is stored in the settings record and
  // announced with an alert; the same value again does nothing.
  void SetAdminMode(bool value);
  // The booster classes offered in the level in play.
  std::vector<Korvo::Type> Boosters() const;

  GameMode* CurrentGameMode() const { return _gameMode.Get(); }
  IBoosterManager* BoosterManager() const { return _boosterManager.get(); }
  const ElapsedTimer* GetElapsedTimer() const { return _elapsedTimer.get(); }
  const LevelCompletedData& CompletedData() const { return _levelCompletedData; }
  ITreasureCreator* CurrentTreasureCreator() const { return _currentTreasureCreator.Get(); }
  // Where claimed and lost treasures are reset; none in a scene without treasures.
  // A scene object; held weakly, so it may go first.
  void SetDeserveTreasures(IDeserveTreasures* treasures) { _deserveTreasures = treasures; }

  void OnReceiveMessage(const AdminModeMessage& message) override;

 protected:
  Manager() = default;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // The booster runner made once with the controller; none until boosters exist.
  virtual std::unique_ptr<IBoosterManager> CreateBoosterManager() { return nullptr; }
  // The game mode for a new attempt (the factory's, for the level in play).
  virtual GameMode* CreateGameMode();

  virtual void OnPrepare() {}
  virtual void OnRestarting() {}
  virtual bool OnRestarted() { return true; }
  virtual void OnPaused(bool value);
  // Applies the settings record to the audio and vibration services.
  virtual void OnGameDataPropertyChanged();
  virtual void OnLevelInitialized();
  virtual void OnLevelInitializing();
  // Makes the game mode, parents it at this object's origin and hooks its events.
  virtual void OnCreatedGameMode();
  virtual void DestroyGameMode();
  virtual void OnDestructGameMode(GameMode* gameMode);
  virtual void OnLevelCompleting(LevelCompletingEventArgs& args);
  virtual void OnLevelCompleted(LevelCompletedEventArgs& args);
  virtual void OnDeserveTreasureActivate(ITreasureCreator* creator) { (void)creator; }
  virtual void OnClearDeserveTreasure() {}
  virtual void OnClaimDeserveTreasure() {}
  virtual void OnLostDeserveTreasure() {}
  virtual void OnCustomizationChanged(ITreasureCreator* creator) { (void)creator; }
  virtual void OnCustomizationActivated(bool activate) { (void)activate; }
  // The first step of Play: the booster runner learns the game mode, which begins.
  virtual bool OnPlay();

  static LevelStatus Status();
  static void SetStatus(LevelStatus status);

  Engine::Ref<GameMode> _gameMode;
  std::unique_ptr<IBoosterManager> _boosterManager;
  LevelRestartEventArgs _restartArgs;
  LevelCompletedData _levelCompletedData;
  std::unique_ptr<ElapsedTimer> _elapsedTimer;
  // Scene objects (a model on a stand, the progress view) that may go before this does.
  Engine::Ref<ITreasureCreator> _currentTreasureCreator;
  Engine::Ref<IDeserveTreasures> _deserveTreasures;

 private:
  bool LevelStart();
  void OnSettingsPropertyChanged(SettingsPrefsData& sender, const PropertyChangedEventArgs& args);
  void OnBoosterCompleted(Booster* booster);
  void OnBoosterExecuted(BoosterExecutedEventArgs& args);
  void OnGameModeInitializing();
  void OnGameModeInitialized();
  void OnGameModeBegan();
  void OnGameModeCompleting(GameCompletingEventArgs& args);
  void OnGameModeCompleted(GameCompletedEventArgs& args);
  static void InitializeDebugConsole();

  SettingsPrefsData* _settings = nullptr;
};

}  // namespace Korvo::Blockhaul
